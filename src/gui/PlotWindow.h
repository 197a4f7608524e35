#pragma once
// The window that shows the plots of one result file, or of several overlaid, with the
// commands that save them as pictures and the tables as CSV or copy the tables to the
// clipboard. The main window opens one when a result file in its file list is
// double-clicked; more files can be added to compare runs.

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <string>

#include "report/ResultReader.h"

class QScrollArea;

namespace vellmar {

class ResultPlots;
struct SummaryLoad;

class PlotWindow : public QMainWindow {
    Q_OBJECT
  public:
    //! A window of its own (with a parent, it closes and goes with the parent). Numbers are
    //! shown with `separator` as the decimal separator, the user's locale's.
    explicit PlotWindow(QWidget* parent = nullptr, char separator = '.');

    //! The window's size where the screen has room for it [px, client area].
    static QSize PreferredSize() { return {1200, 860}; }

    //! Shows `result`, read from the file at `path`, alone.
    void SetResult(const ResultData& result, const QString& path);
    //! Shows `result`, read from the file at `path`, over the results shown; a file shown
    //! already is brought up to date in its place.
    void AddResult(const ResultData& result, const QString& path);
    //! Reads the result files at `paths` and adds each; a file that is no result file is
    //! reported in a message box naming its line at fault. A run summary (.json) among
    //! them goes with the result file before it; a summary beside a result file (same
    //! name, extension .json) is read with it. A summary of another run is not shown: one
    //! opened here is reported in a message box, one found beside its file noted above the
    //! plots and in the status bar. Returns the number of result files added.
    int AddResultFiles(const QStringList& paths);
    //! The result files shown, in the order added.
    QStringList Paths() const { return paths_; }
    //! The first result file shown.
    QString Path() const { return paths_.value(0); }
    ResultPlots* Plots() const { return plots_; }
    //! The scrolled area that holds the plots: on a small screen the plots keep a readable
    //! size and the area scrolls.
    QScrollArea* PlotArea() const { return area_; }

    // The commands of the File and Edit menus once a name is chosen. A file that cannot be
    // written is reported in a message box, and the command gives false.
    bool SavePng(const QString& path);
    bool SavePdf(const QString& path);
    //! With several results, one table per result file: "stations.csv" becomes
    //! "stations-a.csv" and "stations-b.csv" for "a.txt" and "b.txt".
    bool SaveStationTable(const QString& path);
    bool SaveExitProfile(const QString& path);
    //! With several results, the tables one below the other, each under its file's name.
    void CopyStationTable();
    void CopyExitProfile();

    enum class Export { Png, Pdf, StationTable, ExitProfile };
    //! The name typed into a save dialog settled: the export's extension added to a name
    //! without one; a name with another kind's extension ("plots.jpg" for a PNG picture)
    //! asks whether to save under the right extension instead; a name that the settling
    //! changed asks before replacing an existing file. "" when the user declines.
    QString SettleExportName(Export what, const QString& typed);
    //! Settles `typed` and saves there; false when nothing was saved.
    bool SaveAs(Export what, const QString& typed);

  private:
    void ChooseAndSave(Export what);
    void ChooseAndAdd();
    //! Tells what became of a summary: `opened` by the user, or found beside its file.
    void ReportSummary(const SummaryLoad& load, bool opened);
    bool SaveTables(const QString& path, std::string (*table)(const ResultData&));
    QString TablesText(std::string (*table)(const ResultData&)) const;
    bool SaveText(const QString& path, const std::string& text);
    void CannotWrite(const QString& path, const QString& reason = QString());

    ResultPlots* plots_ = nullptr;
    QScrollArea* area_ = nullptr;
    QStringList paths_;
    char separator_;
};

//! A table of the CSV export as a spreadsheet takes it from the clipboard: tabs between
//! the columns, and the numbers with `separator` as the decimal separator.
QString TabSeparated(const std::string& csv, char separator);

//! Reads the result file at `path` and shows its plots in a window belonging to `owner`;
//! a window already showing that file is brought up to date and to the front. A file that
//! is no result file, or that cannot be read, is reported in a message box (the reader's
//! message names the line at fault) and gives nullptr.
PlotWindow* OpenResultPlots(QWidget* owner, const QString& path, char separator = '.');

}  // namespace vellmar
