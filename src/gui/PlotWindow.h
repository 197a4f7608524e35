#pragma once
// The window that shows the plots of one result file, with the commands that save them as
// pictures and the tables as CSV or copy the tables to the clipboard. The main window opens
// one when a result file in its file list is double-clicked.

#include <QMainWindow>
#include <QString>

#include "report/ResultReader.h"

namespace vellmar {

class ResultPlots;

class PlotWindow : public QMainWindow {
    Q_OBJECT
  public:
    //! A window of its own (with a parent, it closes and goes with the parent).
    explicit PlotWindow(QWidget* parent = nullptr);

    //! Shows `result`, read from the file at `path`.
    void SetResult(const ResultData& result, const QString& path);
    //! The result file shown.
    QString Path() const { return path_; }
    ResultPlots* Plots() const { return plots_; }

    // The commands of the File and Edit menus once a name is chosen. A file that cannot be
    // written is reported in a message box, and the command gives false.
    bool SavePng(const QString& path);
    bool SavePdf(const QString& path);
    bool SaveStationTable(const QString& path);
    bool SaveExitProfile(const QString& path);
    void CopyStationTable();
    void CopyExitProfile();

  private:
    enum class Export { Png, Pdf, StationTable, ExitProfile };
    void ChooseAndSave(Export what);
    bool SaveText(const QString& path, const std::string& text);
    void CannotWrite(const QString& path, const QString& reason = QString());

    ResultPlots* plots_ = nullptr;
    QString path_;
};

//! Reads the result file at `path` and shows its plots in a window belonging to `owner`;
//! a window already showing that file is brought up to date and to the front. A file that
//! is no result file, or that cannot be read, is reported in a message box (the reader's
//! message names the line at fault) and gives nullptr.
PlotWindow* OpenResultPlots(QWidget* owner, const QString& path);

}  // namespace vellmar
