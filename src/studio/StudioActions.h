#pragma once
// What the studio's window does with files and keys: the File menu (open and save case
// files, recent files, save the answer's result file, JSON summary and PDF report, quit),
// the Edit menu (undo and redo of input changes), the Help menu (the README's sections and
// the About box); case, material and result files dropped on the window; the window's
// title with the case file's name and a modified mark; the question before unsaved changes
// are lost; the window's size and place kept for the next start.
//
// Every file is written through files/OutputFile.h's ReplacedFile, so that a write that
// fails leaves the earlier file as it was; the failure is said in a message box.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMessageBox;

namespace vellmar::studio {

class CaseDocument;
class StudioWindow;

//! What the user decides about unsaved changes.
enum class UnsavedChoice { Save, Discard, Cancel };

class StudioActions : public QObject {
    Q_OBJECT

  public:
    StudioActions(StudioWindow* window, CaseDocument* document);

    //! Opens `path` by what it holds: a case file becomes the case; a material file
    //! becomes the case's material; a result file is opened in vellmar-plot. Says in a
    //! message box why a file cannot be used. Returns whether it was used.
    bool OpenFile(const QString& path);

    //! Save: to the document's file, or by Save As when it has none.
    bool Save();
    bool SaveCaseAs(const QString& path);
    //! The current answer's result file (the standard format, as vellmar-run writes it),
    //! JSON summary and PDF report. Refused while the answer shown is not the case's.
    bool SaveResultFile(const QString& path);
    bool SaveSummary(const QString& path);
    bool SaveReport(const QString& path);

    //! Whether the window may close: asks about unsaved changes.
    bool MayDiscardChanges();

    //! The most recent case files, newest first.
    QStringList RecentFiles() const;
    //! The text of the last message box shown; empty when none.
    const QString& LastMessage() const { return lastMessage_; }

    //! Replaces the question about unsaved changes (tests answer it themselves).
    void SetUnsavedQuestion(std::function<UnsavedChoice()> ask) { ask_ = std::move(ask); }
    //! Replaces the opening of a result file in vellmar-plot; returns whether it started.
    void SetResultOpener(std::function<bool(const QString&)> open) {
        openResult_ = std::move(open);
    }

    static constexpr int MaxRecentFiles = 8;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void UpdateTitle();
    void AddRecent(const QString& path);
    void FillRecentMenu();
    void ShowMessage(const QString& text);
    bool Ready(QString* why) const;
    QString ChooseSavePath(const QString& title, const QString& filter, const QString& suffix);
    void ShowHelp();
    void ShowAbout();

    StudioWindow* window_;
    CaseDocument* document_;
    QMenu* recent_ = nullptr;
    QMessageBox* message_ = nullptr;
    QString lastMessage_;
    std::function<UnsavedChoice()> ask_;
    std::function<bool(const QString&)> openResult_;
};

//! What a file holds, judged by its first bytes: a TOML file with a top-level "law" key is
//! a material file, another TOML file a case file, a file that opens as a result file of
//! the standard format a result file.
enum class FileKind { Case, Material, Result, Unknown };
FileKind KindOfFile(const QString& path);

}  // namespace vellmar::studio
