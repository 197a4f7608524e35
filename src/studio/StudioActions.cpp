/*
 * Builds the window's File, Edit and Help menus and carries out their commands against the case
 * document, the case panel and the answer on show. Control arrives in two ways: by menu actions,
 * and through the event filter, which sees the window's close and drop events and the entry
 * fields' undo keys. Files to open are sorted by KindOfFile and then go to the document, the
 * material group or vellmar-plot, while the three saves of an answer first pass Ready. Whatever
 * could lose the case's changes goes through MayDiscardChanges. The recent files and the window's
 * geometry live in QSettings between runs.
 */
#include "studio/StudioActions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/CaseRunner.h"
#include "app/Locale.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "report/JsonWriter.h"
#include "report/ResultReader.h"
#include "studio/CaseDocument.h"
#include "studio/CasePanel.h"
#include "studio/HeadlinePanel.h"
#include "studio/RunReport.h"
#include "studio/StudioWindow.h"

#ifndef VELLMAR_VERSION
// Must be a string literal, because ShowAbout wraps it in QStringLiteral.
#define VELLMAR_VERSION "unknown"
#endif

namespace vellmar::studio {

namespace {

// Values stored by earlier runs are found by these keys; renaming one makes the studio start as if
// nothing had been kept under it.
const QString kRecentKey = QStringLiteral("files/recent");
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kStateKey = QStringLiteral("window/state");

//! Writes `text` to `path` in place of any file there, once it is whole.
void WriteReplaced(const QString& path, const std::string& text) {
    // Commit comes last, so an exception from Open or Write leaves before the replacement takes
    // place. Nothing is caught here: SaveResultFile and SaveSummary turn a VellmarError into a
    // message.
    ReplacedFile file;
    file.Open(path.toStdString());
    file.Write(text);
    file.Commit();
}

//! Whether an answer solved for `a` is the answer of `b`.
bool SameRun(const Case& a, const Case& b) {
    // The values are compared exactly, so even a change in a last digit makes another run. Output
    // names are not compared: renaming an output file does not outdate an answer.
    const RunParameters p = ParametersOf(a);
    const RunParameters q = ParametersOf(b);
    // The tolerance counts only when the kind is not Standard: two Standard cases with different
    // tolerances are still the same run. A new input that influences the answer has to be added to
    // this list, or Ready would accept an answer solved for its old value.
    return p.TubeDiameter == q.TubeDiameter && p.TubeLength == q.TubeLength &&
           p.FlowRate == q.FlowRate && p.NumLayers == q.NumLayers &&
           p.NumLengthDivisions == q.NumLengthDivisions && p.Eta0 == q.Eta0 &&
           p.SutterbyA == q.SutterbyA && p.SutterbyB == q.SutterbyB && p.ShiftAA == q.ShiftAA &&
           p.ShiftBB == q.ShiftBB && p.Density == q.Density && p.SpecificHeat == q.SpecificHeat &&
           p.ThermalConductivity == q.ThermalConductivity &&
           p.WallTemperature == q.WallTemperature && p.InitialTemperature == q.InitialTemperature &&
           a.material.material == b.material.material && a.solution.kind == b.solution.kind &&
           (a.solution.kind == SolutionKind::Standard ||
            a.solution.tolerance == b.solution.tolerance);
}

// The menu owns the action it returns. The object name is for finding the action and is not
// translated, unlike the text and the tip.
QAction* AddAction(QMenu* menu, const QString& text, const char* name, const QString& tip) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(tip);
    action->setToolTip(tip);
    return action;
}

}  // namespace

// The suffix picks the test: .toml in any letter case gives Material or Case, and everything else
// must parse as a result. A file that cannot be read is Unknown whatever its suffix.
FileKind KindOfFile(const QString& path) {
    std::string text;
    try {
        text = ReadInputFile(path.toStdString(), 64u << 20);
    } catch (const VellmarError&) {
        return FileKind::Unknown;
    }
    // At most the first 65,536 bytes are looked at for a law key, which also keeps the cast to int
    // in range. The result test below uses the whole text.
    const QString start = QString::fromUtf8(
        text.data(), static_cast<int>(std::min<std::size_t>(text.size(), 1u << 16)));
    if (path.endsWith(QStringLiteral(".toml"), Qt::CaseInsensitive)) {
        // A key of the top-level table before the first [table]: a material names its law.
        const int table = start.indexOf(
            QRegularExpression(QStringLiteral("^\\s*\\["), QRegularExpression::MultilineOption));
        // With no table the index is -1 and the whole start counts as top level. So "law = 1"
        // above the first "[wall]" line makes a material file, while the same line below it leaves
        // a case file.
        const QString top = table >= 0 ? start.left(table) : start;
        // The pattern is anchored to the line's start and needs the equals sign right after the
        // word, spaces aside: "outlaw =" and "law_x =" do not match. Being static, it is compiled
        // once.
        static const QRegularExpression law(QStringLiteral("^\\s*law\\s*="),
                                            QRegularExpression::MultilineOption);
        return top.contains(law) ? FileKind::Material : FileKind::Case;
    }
    try {
        // Called only to learn whether it throws; what it parsed is dropped.
        ParseResultText(text, path.toStdString());
        return FileKind::Result;
    } catch (const VellmarError&) {
        return FileKind::Unknown;
    }
}

// The window's panels and the document must exist already, since the fields and the document's
// path are used here. StudioWindow also calls its own resize first, so that the geometry restored
// at the end has the last word.
StudioActions::StudioActions(StudioWindow* window, CaseDocument* document)
    : QObject(window), window_(window), document_(document) {
    setObjectName(QStringLiteral("studio_actions"));
    // Any answer other than Save or Discard counts as Cancel, so dismissing the box keeps the
    // case.
    ask_ = [this] {
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            window_, tr("Unsaved changes"),
            tr("The case has changes that are not saved. Save them before closing?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        return answer == QMessageBox::Save      ? UnsavedChoice::Save
               : answer == QMessageBox::Discard ? UnsavedChoice::Discard
                                                : UnsavedChoice::Cancel;
    };
    // A vellmar-plot beside the studio is preferred to the one the system finds by name. The
    // process is detached and outlives the studio; true means only that it started, not that it
    // could show the file.
    openResult_ = [](const QString& path) {
        const QString beside =
            QCoreApplication::applicationDirPath() + QStringLiteral("/vellmar-plot");
        const QString program =
            QFileInfo(beside).isExecutable() ? beside : QStringLiteral("vellmar-plot");
        return QProcess::startDetached(program, {path});
    };

    // Has to come before PathChanged is connected: AddRecent refills the recent menu, which
    // BuildMenus creates.
    BuildMenus();
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
    // The cast relies on the EntryField values running from 0 to EntryFieldCount - 1.
    for (int f = 0; f < EntryFieldCount; ++f) {
        window_->Case()->Field(static_cast<EntryField>(f))->Edit()->installEventFilter(this);
    }
    // An empty path is a case without a file: it changes the title but does not enter the recent
    // list.
    connect(document_, &CaseDocument::PathChanged, this, [this](const QString& path) {
        UpdateTitle();
        if (!path.isEmpty()) {
            AddRecent(path);
        }
    });
    connect(document_, &CaseDocument::ModifiedChanged, window_, &QWidget::setWindowModified);
    UpdateTitle();

    // On a first start both values are empty byte arrays, which Qt refuses to restore, so the
    // window keeps the size it was given.
    const QSettings settings;
    window_->restoreGeometry(settings.value(kGeometryKey).toByteArray());
    window_->restoreState(settings.value(kStateKey).toByteArray());
}

void StudioActions::BuildMenus() {
    QMenuBar* bar = window_->menuBar();
    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menu_file"));
    QAction* open =
        AddAction(file, tr("&Open…"), "action_open",
                  tr("Open a case file; a material or result file dropped here works too"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            window_, tr("Open a case, material or result file"),
            QFileInfo(document_->Path()).path(),
            tr("Case and material files (*.toml);;Result files (*.txt);;All files (*)"));
        if (!path.isEmpty()) {
            OpenFile(path);
        }
    });
    recent_ = file->addMenu(tr("Open &Recent"));
    recent_->setObjectName(QStringLiteral("menu_recent"));
    // Refilled at each showing, because another running studio may have changed the stored list.
    connect(recent_, &QMenu::aboutToShow, this, &StudioActions::FillRecentMenu);
    // This first fill cannot wait for aboutToShow: it also sets whether the submenu is enabled,
    // and a disabled one is never opened.
    FillRecentMenu();
    file->addSeparator();
    QAction* save = AddAction(file, tr("&Save"), "action_save", tr("Save the case file"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &StudioActions::Save);
    QAction* saveAs =
        AddAction(file, tr("Save &As…"), "action_save_as", tr("Save the case in another file"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, [this] {
        const QString path = ChooseSavePath(tr("Save the case as"), tr("Case files (*.toml)"),
                                            QStringLiteral("toml"));
        if (!path.isEmpty()) {
            SaveCaseAs(path);
        }
    });
    file->addSeparator();
    QAction* result = AddAction(file, tr("Save Result &File…"), "action_save_result",
                                tr("Save the answer's result file, as vellmar-run writes it"));
    connect(result, &QAction::triggered, this, [this] {
        const QString path = ChooseSavePath(tr("Save the result file"), tr("Result files (*.txt)"),
                                            QStringLiteral("txt"));
        if (!path.isEmpty()) {
            SaveResultFile(path);
        }
    });
    QAction* summary =
        AddAction(file, tr("Save JSON S&ummary…"), "action_save_summary",
                  tr("Save the answer's JSON summary, as vellmar-run --summary writes it"));
    connect(summary, &QAction::triggered, this, [this] {
        const QString path = ChooseSavePath(tr("Save the JSON summary"), tr("JSON files (*.json)"),
                                            QStringLiteral("json"));
        if (!path.isEmpty()) {
            SaveSummary(path);
        }
    });
    QAction* report = AddAction(file, tr("Save Run &Report (PDF)…"), "action_save_report",
                                tr("Save a printable report of the case and its answer"));
    report->setShortcut(QKeySequence::Print);
    connect(report, &QAction::triggered, this, [this] {
        const QString path = ChooseSavePath(tr("Save the run report"), tr("PDF files (*.pdf)"),
                                            QStringLiteral("pdf"));
        if (!path.isEmpty()) {
            SaveReport(path);
        }
    });
    file->addSeparator();
    QAction* quit = AddAction(file, tr("&Quit"), "action_quit", tr("Close the studio"));
    quit->setShortcut(QKeySequence::Quit);
    // Quit closes the window instead of ending the application, so that the event filter can ask
    // about unsaved changes and store the geometry.
    connect(quit, &QAction::triggered, window_, &QWidget::close);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("menu_edit"));
    QAction* undo = AddAction(edit, tr("&Undo"), "action_undo", tr("Undo the last input change"));
    undo->setShortcut(QKeySequence::Undo);
    connect(undo, &QAction::triggered, document_, &CaseDocument::Undo);
    QAction* redo = AddAction(edit, tr("&Redo"), "action_redo", tr("Redo the input change undone"));
    // The platform's own redo keys stay, and Ctrl+Shift+Z goes in front when it is missing; the
    // first key is the one the menu shows. A platform with only Ctrl+Y ends up with Ctrl+Shift+Z,
    // Ctrl+Y. The event filter names the same combination, so change both together.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    if (!redoKeys.contains(shiftZ)) {
        redoKeys.prepend(shiftZ);
    }
    redo->setShortcuts(redoKeys);
    connect(redo, &QAction::triggered, document_, &CaseDocument::Redo);
    QUndoStack* history = document_->History();
    // Undo is also enabled when the history has no step but the document counts as modified; its
    // text is then the plain "Undo" with no step name.
    const auto updateEdit = [this, undo, redo, history] {
        undo->setEnabled(history->canUndo() || document_->IsModified());
        undo->setText(history->canUndo() ? tr("&Undo %1").arg(history->undoText()) : tr("&Undo"));
        redo->setEnabled(history->canRedo());
        redo->setText(history->canRedo() ? tr("&Redo %1").arg(history->redoText()) : tr("&Redo"));
    };
    // The state depends on the history and on the modified flag, so both signals refresh it, and
    // one direct call sets it at the start.
    connect(history, &QUndoStack::indexChanged, this, updateEdit);
    connect(document_, &CaseDocument::ModifiedChanged, this, updateEdit);
    updateEdit();

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menu_help"));
    QAction* contents = AddAction(help, tr("&Contents"), "action_help",
                                  tr("The README's sections: what the programs do and how"));
    contents->setShortcut(QKeySequence::HelpContents);
    connect(contents, &QAction::triggered, this, &StudioActions::ShowHelp);
    QAction* about =
        AddAction(help, tr("&About Vellmar Studio"), "action_about", tr("Version and licence"));
    connect(about, &QAction::triggered, this, &StudioActions::ShowAbout);
}

void StudioActions::UpdateTitle() {
    const QString path = document_->Path();
    const QString name = path.isEmpty() ? tr("untitled") : QFileInfo(path).fileName();
    // Qt shows its modified mark where "[*]" stands and removes the placeholder otherwise, so the
    // title must keep it for setWindowModified to work. A case in /runs/tube.toml gives
    // "tube.toml[*] - Vellmar Studio".
    window_->setWindowTitle(tr("%1[*] - Vellmar Studio").arg(name));
    window_->setWindowModified(document_->IsModified());
}

QStringList StudioActions::RecentFiles() const {
    // Read from the settings each time, with no copy held in this object; a missing key gives an
    // empty list.
    return QSettings().value(kRecentKey).toStringList();
}

void StudioActions::AddRecent(const QString& path) {
    // The absolute path makes a file opened by a relative name the same entry as before.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    // Removing before prepending moves a known file to the front without a duplicate. With eight
    // files stored, reopening the third keeps all eight, while a new one makes nine and the oldest
    // falls off.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > MaxRecentFiles) {
        files.removeLast();
    }
    QSettings().setValue(kRecentKey, files);
    FillRecentMenu();
}

void StudioActions::FillRecentMenu() {
    // Deletes the menu's old actions together with their connections, so no entry opens a path
    // twice.
    recent_->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        // Copied because the action's lambda captures it by value and runs long after the list is
        // gone.
        const QString path = files[i];
        // The number comes first as the entry's access key, 1 for the newest. The file name is
        // filled in last, so that a "%1" inside a name stays as it is.
        QAction* action =
            recent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
    recent_->setEnabled(!files.isEmpty());
}

void StudioActions::ShowMessage(const QString& text) {
    lastMessage_ = text;
    // One box, owned by the window, serves all messages: a message that comes while it is open
    // replaces the text on show. LastMessage keeps only the latest as well.
    if (message_ == nullptr) {
        message_ = new QMessageBox(QMessageBox::Warning, tr("Vellmar Studio"), QString(),
                                   QMessageBox::Ok, window_);
        message_->setObjectName(QStringLiteral("file_message"));
    }
    message_->setText(text);
    message_->open();  // window-modal, without blocking the caller
}

bool StudioActions::OpenFile(const QString& path) {
    // Only the case branch asks about unsaved changes: a material alters the present case instead
    // of replacing it, and a result does not touch it.
    switch (KindOfFile(path)) {
        case FileKind::Material:
            // The material group shows beside the file why one cannot be used.
            document_->Commit();
            // No message box here, whatever the outcome; the return value is the material group's.
            return window_->Case()->Material()->LoadFile(path);
        case FileKind::Result:
            if (!openResult_(path)) {
                ShowMessage(tr("%1 is a result file; vellmar-plot, which shows result files, "
                               "could not be started.")
                                .arg(path));
                return false;
            }
            return true;
        case FileKind::Case:
        // An unrecognised file is still tried as a case, so that the document's own error tells
        // the user what is wrong with it.
        case FileKind::Unknown:
            break;
    }
    // Cancel, or a Save that is abandoned or fails, leaves the present case in place and the new
    // file unopened.
    if (document_->IsModified() && !MayDiscardChanges()) {
        return false;
    }
    QString error;
    if (!document_->Open(path, &error)) {
        ShowMessage(tr("The case file cannot be opened:\n%1").arg(error));
        return false;
    }
    return true;
}

bool StudioActions::Save() {
    if (document_->Path().isEmpty()) {
        const QString path = ChooseSavePath(tr("Save the case as"), tr("Case files (*.toml)"),
                                            QStringLiteral("toml"));
        // A cancelled dialog gives an empty path and so false, which MayDiscardChanges takes as
        // not saved: the window then stays open.
        return !path.isEmpty() && SaveCaseAs(path);
    }
    return SaveCaseAs(document_->Path());
}

bool StudioActions::SaveCaseAs(const QString& path) {
    QString error;
    // The title and the recent list are not touched here; they follow the document's PathChanged
    // signal.
    if (!document_->SaveAs(path, &error)) {
        ShowMessage(tr("The case is not saved:\n%1").arg(error));
        return false;
    }
    return true;
}

// The gate of SaveResultFile, SaveSummary and SaveReport, which dereference the answer without a
// test of their own once this returns true. `why` must not be null and is written only when the
// result is false.
bool StudioActions::Ready(QString* why) const {
    const HeadlinePanel* headline = window_->Headline();
    const std::optional<Case> current = window_->Case()->CurrentCase();
    // The order matters: the first two tests guard the dereferences in SameRun. That last test
    // compares the inputs the answer was solved from with the fields as they stand, and so does
    // not depend on the panel's stale mark.
    if (!current || !headline->Answer() || headline->IsStale() ||
        !headline->FailureText().isEmpty() ||
        !SameRun(headline->Answer()->result->inputs, *current)) {
        *why =
            tr("There is no answer for the case as it stands yet (it is being solved, a "
               "field is wrong or the case cannot be solved).");
        return false;
    }
    return true;
}

bool StudioActions::SaveResultFile(const QString& path) {
    QString why;
    if (!Ready(&why)) {
        ShowMessage(why);
        return false;
    }
    try {
        // The text is complete before WriteReplaced is entered, so an error while composing it
        // never reaches the target file.
        WriteReplaced(
            path, ResultFileText(*window_->Headline()->Answer()->result, LocaleDecimalSeparator()));
    } catch (const VellmarError& e) {
        ShowMessage(tr("The result file is not saved:\n%1").arg(QString::fromStdString(e.what())));
        return false;
    }
    return true;
}

bool StudioActions::SaveSummary(const QString& path) {
    QString why;
    if (!Ready(&why)) {
        ShowMessage(why);
        return false;
    }
    try {
        // The summary names the outputs the case names.
        CaseResult result = *window_->Headline()->Answer()->result;
        // Works on a copy, so the answer on show keeps its inputs. The names are taken afresh
        // because SameRun ignores them: an answer may have been solved under earlier output names.
        result.inputs = document_->WithOutputNames(result.inputs);
        // The parameters carry the result file's name a second time, and both have to agree in the
        // summary.
        result.parameters.SaveFileName = result.inputs.output.resultFile;
        WriteReplaced(path, JsonText(CaseSummary(result)));
    } catch (const VellmarError& e) {
        ShowMessage(tr("The summary is not saved:\n%1").arg(QString::fromStdString(e.what())));
        return false;
    }
    return true;
}

bool StudioActions::SaveReport(const QString& path) {
    QString why;
    if (!Ready(&why)) {
        ShowMessage(why);
        return false;
    }
    // Every view of the answer, as it is drawn now.
    QList<ReportFigure> figures;
    // grab renders a widget even when its tab is not in front, so the views need not be switched.
    // With no views the report simply gets no figures.
    QTabWidget* views = window_->Views();
    for (int i = 0; i < views->count(); ++i) {
        figures.append({views->tabText(i), views->widget(i)->grab().toImage()});
    }
    const QString name =
        document_->Path().isEmpty() ? tr("Unsaved case") : QFileInfo(document_->Path()).fileName();
    QString error;
    // Failure comes back as false with the text in `error`, not as an exception as in the other
    // two saves.
    if (!WriteRunReport(path, *window_->Headline()->Answer(), window_->Headline()->Units(), name,
                        figures, &error)) {
        ShowMessage(tr("The report is not saved:\n%1").arg(error));
        return false;
    }
    return true;
}

QString StudioActions::ChooseSavePath(const QString& title, const QString& filter,
                                      const QString& suffix) {
    // Starts in the folder of the case file, or in the current directory for a case without one.
    const QString base =
        document_->Path().isEmpty() ? QDir::currentPath() : QFileInfo(document_->Path()).path();
    QFileDialog dialog(window_, title, base, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the typed name has no suffix: "run" becomes "run.txt" for a result file.
    dialog.setDefaultSuffix(suffix);
    // An empty string stands for a cancelled dialog; each caller tests for it before saving.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

bool StudioActions::MayDiscardChanges() {
    // Typing that is not yet a step of the history is committed first, so that the modified test
    // and a following Save take it into account.
    document_->Commit();
    if (!document_->IsModified()) {
        return true;
    }
    switch (ask_()) {
        case UnsavedChoice::Save:
            // Permission depends on the save succeeding: a failed or cancelled one returns false
            // and nothing is discarded.
            return Save();
        case UnsavedChoice::Discard:
            return true;
        case UnsavedChoice::Cancel:
            break;
    }
    return false;
}

// Returning true keeps an event from its receiver. Only the window and the entry fields' edits
// have this filter installed, and every window event returns inside the switch, so the key test
// below it concerns the fields alone.
bool StudioActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Close:
                if (!MayDiscardChanges()) {
                    // Both steps are needed: a close event starts out accepted, so ignore() is
                    // what refuses the close, and true keeps the window's own handler from seeing
                    // it.
                    event->ignore();
                    return true;
                }
                {
                    // Stored only once the close is certain, while the window still has its size
                    // and layout.
                    QSettings settings;
                    settings.setValue(kGeometryKey, window_->saveGeometry());
                    settings.setValue(kStateKey, window_->saveState());
                }
                return false;
            case QEvent::DragEnter: {
                auto* drag = static_cast<QDragEnterEvent*>(event);
                // One local file among the URLs is enough to accept the drag; Qt sends a Drop only
                // after an accepted DragEnter. Links to web pages alone are left to the default
                // handling.
                if (drag->mimeData()->hasUrls()) {
                    for (const QUrl& url : drag->mimeData()->urls()) {
                        if (url.isLocalFile()) {
                            drag->acceptProposedAction();
                            return true;
                        }
                    }
                }
                return false;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                // Each local file goes through OpenFile separately, in the order of the list, with
                // its own question and message; other URLs are skipped.
                for (const QUrl& url : drop->mimeData()->urls()) {
                    if (url.isLocalFile()) {
                        OpenFile(url.toLocalFile());
                    }
                }
                drop->acceptProposedAction();
                return true;
            }
            default:
                return false;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // A field's own undo would take Ctrl+Z from the case's: the case's wins, and the
        // field's typing so far is one of its steps.
        auto* key = static_cast<QKeyEvent*>(event);
        // The event is stopped without being accepted, which makes Qt treat the key as a shortcut
        // and trigger the menu's Undo or Redo. The explicit Ctrl+Shift+Z covers platforms where it
        // is not among the standard redo keys.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)) {
            return true;
        }
    }
    return false;
}

void StudioActions::ShowHelp() {
    QFile file(QStringLiteral(":/help/README.md"));
    // The fallback text takes the same path as the README and ends up as the single Introduction
    // page.
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                  : tr("# Help\n\nThe README is not built in.");
    // One page per "## " section; what stands before the first is the introduction.
    QStringList titles{tr("Introduction")};
    // Both lists start with one entry and grow together, so a row of the section list is also the
    // index of its page, and pages.last() is valid from the first line.
    QStringList pages{QString()};
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The space in "## " leaves "### " headings inside their section. For "## Units" the title
        // is "Units", and the heading line itself also opens the new page.
        if (line.startsWith(QStringLiteral("## "))) {
            titles << line.mid(3).trimmed();
            pages << QString();
        }
        pages.last() += line + QLatin1Char('\n');
    }
    auto* dialog = new QDialog(window_);
    dialog->setObjectName(QStringLiteral("help"));
    // The dialog is not modal and deletes itself on closing; each call builds a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Vellmar Studio Help"));
    auto* list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("help_sections"));
    list->setAccessibleName(tr("Help sections"));
    list->addItems(titles);
    list->setMaximumWidth(240);
    auto* browser = new QTextBrowser(dialog);
    browser->setObjectName(QStringLiteral("help_text"));
    browser->setAccessibleName(tr("Help text"));
    browser->setOpenExternalLinks(true);
    // The pages are captured by value because the dialog lives on after this function returns. The
    // range test covers row -1, which the list reports when nothing is selected.
    connect(list, &QListWidget::currentRowChanged, browser, [browser, pages](int row) {
        if (row >= 0 && row < pages.size()) {
            browser->setMarkdown(pages[row]);
        }
    });
    // Must follow the connection: this change of row is what fills the browser with the first
    // page.
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // A Close button has the reject role, so it arrives as rejected and not as accepted.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* row = new QHBoxLayout;
    row->addWidget(list);
    row->addWidget(browser, 1);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    dialog->resize(960, 680);
    dialog->show();
}

void StudioActions::ShowAbout() {
    QMessageBox::about(
        window_, tr("About Vellmar Studio"),
        tr("<h3>Vellmar Studio %1</h3>"
           "<p>The non-isothermal laminar flow of a shear-thinning polymer melt in a heated "
           "tube, solved as you type.</p>"
           "<p>Vellmar is free software under the GNU General Public License, version 3 or "
           "later (GPL-3.0-or-later).</p>")
            .arg(QStringLiteral(VELLMAR_VERSION)));
}

}  // namespace vellmar::studio
