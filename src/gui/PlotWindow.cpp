/*
 * Shows the plots of one or more result files in a scrollable window and exports them as pictures,
 * as CSV files or as tab-separated text on the clipboard. Results enter through AddResult, which
 * keeps paths_ in the same order as the results inside plots_, so that one index means the same
 * file in both; titles, refreshes and summaries rely on that. A save chosen in the menu or toolbar
 * runs from ChooseAndSave through SaveAs, which settles the final name with the user before a save
 * method writes it. Copying goes through TablesText and asks nothing. Failures to read or write
 * end in a message box and leave the window usable.
 */
#include "gui/PlotWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QSaveFile>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <exception>

#include "gui/DesignSummary.h"
#include "gui/ExportNames.h"
#include "gui/ResultPlots.h"
#include "gui/ScreenPlacement.h"
#include "gui/VclDialogs.h"
#include "report/ResultCsv.h"

namespace vellmar {

namespace {

struct Choice {
    const char* caption;
    const char* suffix;  // of the suggested name
    // Without its dot, unlike the suffix above. It is the dialog's default suffix and also the
    // kind SettleExportName checks a typed name against.
    const char* extension;
    const char* filter;
};

// ChoiceFor uses the value of an Export as the index here, so the rows must stand in the order of
// that enumeration, starting from zero. A new kind of export needs its row at the matching place
// as well as a case in SaveAs.
constexpr Choice kChoices[] = {
    {"Save Plots as PNG", "-plots.png", "png", "PNG pictures (*.png)"},
    {"Save Plots as PDF", "-plots.pdf", "pdf", "PDF documents (*.pdf)"},
    {"Save Station Table as CSV", "-stations.csv", "csv", "CSV files (*.csv)"},
    {"Save Exit Profile as CSV", "-exit.csv", "csv", "CSV files (*.csv)"},
};

const Choice& ChoiceFor(PlotWindow::Export what) {
    return kChoices[static_cast<int>(what)];
}

}  // namespace

// Turns a CSV table into text that a spreadsheet in the user's locale can take from the clipboard.
// With ',' as the separator the row "0.5,1.25" becomes "0,5" and "1,25" with a tab between them. A
// line break at the end of the CSV survives, as the split yields a last empty line that the join
// puts back.
QString TabSeparated(const std::string& csv, char separator) {
    // The CSV's fields hold no commas of their own: its numbers have a full stop as the
    // decimal separator and its header names none.
    QString text = QString::fromStdString(csv);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Split before the full stops are replaced: with a decimal comma put in first, the commas
        // inside numbers could no longer be told from those between fields.
        QStringList fields = lines[i].split(QLatin1Char(','));
        if (i > 0 && separator != '.') {
            for (QString& field : fields) {
                field.replace(QLatin1Char('.'), QLatin1Char(separator));
            }
        }
        lines[i] = fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

PlotWindow::PlotWindow(QWidget* parent, char separator)
    : QMainWindow(parent, Qt::Window), separator_(separator) {
    setObjectName(QStringLiteral("PlotWindow"));
    // Closing deletes the window, so it has to be created with new. An owner that keeps it on the
    // stack must switch this attribute off first, as the program's main function does.
    setAttribute(Qt::WA_DeleteOnClose);
    plots_ = new ResultPlots(this);
    plots_->SetDecimalSeparator(separator_);
    // The plots keep the size at which every title and legend entry reads; a window
    // smaller than that scrolls them.
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("PlotArea"));
    // The plots grow with the window but are not squeezed below their minimum size; past that
    // point the scroll bars appear.
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::NoFrame);
    // The scroll area takes over ownership of the plots here; plots_ remains a plain pointer to
    // them.
    area_->setWidget(plots_);
    setCentralWidget(area_);
    setMinimumSize(480, 360);
    // As large as the screen allows, up to the preferred size, and centred.
    new ScreenPlacement(this, true, PreferredSize());
    // An empty text means that no point is shown any more, and clears whatever message the status
    // bar holds.
    connect(plots_, &ResultPlots::PointShown, this, [this](const QString& text) {
        if (text.isEmpty()) {
            statusBar()->clearMessage();
        } else {
            statusBar()->showMessage(text);
        }
    });

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QToolBar* tools = addToolBar(QStringLiteral("Export"));
    tools->setObjectName(QStringLiteral("ExportToolBar"));
    tools->setMovable(false);
    // Makes a menu entry with its shortcut and handler, and returns the action so that the same
    // one can also go on the toolbar; menu and button then share their text, shortcut and state.
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys,
                            auto handler) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QAction* more = add(file, QStringLiteral("&Add Result Files..."), QKeySequence::Open,
                        [this] { ChooseAndAdd(); });
    more->setObjectName(QStringLiteral("AddResultFiles"));
    more->setToolTip(QStringLiteral("Draw more result files over these, to compare runs"));
    tools->addAction(more);
    file->addSeparator();
    tools->addSeparator();
    tools->addAction(add(file, QStringLiteral("Save Plots as &PNG..."), QKeySequence::Save,
                         [this] { ChooseAndSave(Export::Png); }));
    tools->addAction(add(file, QStringLiteral("Save Plots as P&DF..."), QKeySequence(),
                         [this] { ChooseAndSave(Export::Pdf); }));
    file->addSeparator();
    tools->addSeparator();
    tools->addAction(add(file, QStringLiteral("Save &Station Table as CSV..."), QKeySequence(),
                         [this] { ChooseAndSave(Export::StationTable); }));
    tools->addAction(add(file, QStringLiteral("Save &Exit Profile as CSV..."), QKeySequence(),
                         [this] { ChooseAndSave(Export::ExitProfile); }));
    file->addSeparator();
    QAction* closing = add(file, QStringLiteral("&Close"), QKeySequence(), [this] { close(); });
    // Every key the platform closes a window with: Ctrl+W as well as Ctrl+F4.
    closing->setShortcuts(QKeySequence::Close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    tools->addSeparator();
    tools->addAction(add(edit, QStringLiteral("&Copy Station Table"), QKeySequence::Copy,
                         [this] { CopyStationTable(); }));
    tools->addAction(add(edit, QStringLiteral("Copy E&xit Profile"), QKeySequence(),
                         [this] { CopyExitProfile(); }));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    tools->addSeparator();
    QAction* reset = add(view, QStringLiteral("&Reset Zoom"), QKeySequence(Qt::CTRL | Qt::Key_0),
                         [this] { plots_->ResetView(); });
    reset->setObjectName(QStringLiteral("ResetZoom"));
    reset->setToolTip(
        QStringLiteral("Show the whole of every curve again (or double-click a "
                       "plot). Drag a plot to pan it, Ctrl+wheel to zoom."));
    tools->addAction(reset);
    // No timeout is given, so this hint stays until another message replaces or clears it, such as
    // the first point shown.
    statusBar()->showMessage(
        QStringLiteral("Point at a curve to see its values; drag to pan, Ctrl+wheel to zoom, "
                       "double-click to reset."));
}

// Replaces the whole overlay by one result. With paths_ empty, AddResult finds no earlier entry
// and takes its first-file branch, which calls SetResult on the plots instead of adding to them.
void PlotWindow::SetResult(const ResultData& result, const QString& path) {
    paths_.clear();
    AddResult(result, path);
}

// Adds a result to the overlay, or refreshes it if its path is shown already. Paths are compared
// as text, so callers pass absolute ones; otherwise the same file could appear twice under two
// spellings.
void PlotWindow::AddResult(const ResultData& result, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype shown = paths_.indexOf(path);
    if (shown < 0) {
        paths_.append(path);
        if (paths_.size() == 1) {
            plots_->SetResult(result, name);
        } else {
            plots_->AddResult(result, name);
        }
        ReportSummary(plots_->LoadSummaryBeside(plots_->ResultCount() - 1, path), false);
    } else {
        // A file shown already is brought up to date where it stands in the overlay.
        std::vector<ResultData> results;
        // With a, b and c shown and b read again, shown is 1 and the list becomes old a, new b,
        // old c. The results are copied out before the plots are refilled, since SetResult below
        // replaces what the plots hold.
        for (int i = 0; i < plots_->ResultCount(); ++i) {
            results.push_back(i == shown ? result : plots_->Result(i));
        }
        for (int i = 0; i < static_cast<int>(results.size()); ++i) {
            const QString each = QFileInfo(paths_[i]).fileName();
            // The first result starts the overlay afresh and the rest are added in their old
            // order, so paths_ needs no change and its indices still fit.
            if (i == 0) {
                plots_->SetResult(results[0], each);
            } else {
                plots_->AddResult(results[static_cast<std::size_t>(i)], each);
            }
            ReportSummary(plots_->LoadSummaryBeside(i, paths_[i]), false);
        }
    }
    QStringList names;
    for (const QString& each : paths_) {
        names << QFileInfo(each).fileName();
    }
    setWindowTitle(QStringLiteral("%1 - Vellmar plots").arg(names.join(QStringLiteral(" + "))));
}

// Tells the user about a summary that was not taken. `opened` says that the user named the
// summary: one of another run then gets a message box, not just a line in the status bar. An
// unreadable summary gets the box either way, and any other outcome passes silently.
void PlotWindow::ReportSummary(const SummaryLoad& load, bool opened) {
    // The plots of the result file show all the same. A summary of another run lying
    // beside the result file is only noted (above the plots and in the status bar): it
    // was not asked for.
    if (load.outcome == SummaryLoad::Outcome::Unreadable ||
        (opened && load.outcome == SummaryLoad::Outcome::LeftOut)) {
        MessageBox::ShowMessage(this, load.message);
    } else if (load.outcome == SummaryLoad::Outcome::LeftOut) {
        statusBar()->showMessage(load.message);
    }
}

// Opens the files in the order given and returns how many result files were read. A result file
// that was already shown and is now refreshed counts too; summaries do not. Order matters for
// summaries: in the list a.txt, s.json, b.txt the summary goes to a.txt.
int PlotWindow::AddResultFiles(const QStringList& paths) {
    int added = 0;
    for (const QString& path : paths) {
        if (IsSummaryPath(path)) {
            // A summary goes with the result file opened last.
            if (plots_->ResultCount() == 0) {
                MessageBox::ShowMessage(
                    this, QStringLiteral("%1: a summary is shown with its result file; open the "
                                         "result file first")
                              .arg(QFileInfo(path).fileName()));
            } else {
                ReportSummary(plots_->LoadSummary(plots_->ResultCount() - 1, path), true);
            }
            continue;
        }
        try {
            const ResultData result = ReadResultFile(QFile::encodeName(path).toStdString(),
                                                     QFileInfo(path).fileName().toStdString());
            AddResult(result, QFileInfo(path).absoluteFilePath());
            ++added;
        } catch (const std::exception& error) {
            // The reader's message names the file and the line at fault; the other files
            // are shown all the same.
            MessageBox::ShowMessage(this, QString::fromUtf8(error.what()));
        }
    }
    return added;
}

void PlotWindow::ChooseAndAdd() {
    // Starts in the directory of the file added last. Cancelling yields an empty list, for which
    // AddResultFiles does nothing.
    const QString start = paths_.isEmpty() ? QDir::currentPath() : QFileInfo(paths_.back()).path();
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Add Result Files"), start,
        QStringLiteral("Result files and run summaries (*.txt *.json);;All files (*)"));
    AddResultFiles(chosen);
}

// Writes to `path` without asking about a file already there; SaveAs has settled that beforehand.
// The plots report only success or failure, so the message carries no reason, here and in SavePdf.
bool PlotWindow::SavePng(const QString& path) {
    if (!plots_->SavePng(path)) {
        CannotWrite(path);
        return false;
    }
    return true;
}

bool PlotWindow::SavePdf(const QString& path) {
    if (!plots_->SavePdf(path)) {
        CannotWrite(path);
        return false;
    }
    return true;
}

bool PlotWindow::SaveStationTable(const QString& path) {
    return SaveTables(path, StationTableCsv);
}

bool PlotWindow::SaveExitProfile(const QString& path) {
    return SaveTables(path, ExitProfileCsv);
}

// Writes the tables as the CSV functions give them, with full stops as decimal separators whatever
// the locale, unlike the clipboard text. The first file that cannot be written ends the loop;
// those written before it stay in place.
bool PlotWindow::SaveTables(const QString& path, std::string (*table)(const ResultData&)) {
    // One table per result file: with several, each goes into a file of its own named
    // after the result file.
    const int count = plots_->ResultCount();
    QStringList targets;
    for (int i = 0; i < count; ++i) {
        QString target = count == 1 ? path : PerResultFileName(path, plots_->ResultName(i));
        // If the first and second results are both called a.txt, the second finds its target taken
        // and is named after "a-2" instead, from its position in the overlay. Without this its
        // table would overwrite the first one.
        if (targets.contains(target)) {
            // Two result files of the same name from different directories.
            target = PerResultFileName(path,
                                       QStringLiteral("%1-%2")
                                           .arg(QFileInfo(plots_->ResultName(i)).completeBaseName())
                                           .arg(i + 1));
        }
        targets << target;
        if (!SaveText(target, table(plots_->Result(i)))) {
            return false;
        }
    }
    return true;
}

// The clipboard text for one kind of table. A single result gives the bare table, ready to paste;
// the file names appear only when there are several to tell apart.
QString PlotWindow::TablesText(std::string (*table)(const ResultData&)) const {
    if (plots_->ResultCount() == 1) {
        return TabSeparated(table(plots_->Result()), separator_);
    }
    // Several tables one below the other, each under its file's name.
    QStringList parts;
    for (int i = 0; i < plots_->ResultCount(); ++i) {
        parts << plots_->ResultName(i) + QLatin1Char('\n') +
                     TabSeparated(table(plots_->Result(i)), separator_);
    }
    return parts.join(QLatin1Char('\n'));
}

void PlotWindow::CopyStationTable() {
    QApplication::clipboard()->setText(TablesText(StationTableCsv));
    statusBar()->showMessage(QStringLiteral("The station table is on the clipboard."));
}

void PlotWindow::CopyExitProfile() {
    QApplication::clipboard()->setText(TablesText(ExitProfileCsv));
    statusBar()->showMessage(QStringLiteral("The exit profile is on the clipboard."));
}

void PlotWindow::ChooseAndSave(Export what) {
    const Choice& choice = ChoiceFor(what);
    // The suggested name lies beside the result file and drops only its last extension: run.v2.txt
    // leads to run.v2-plots.png for a picture.
    const QFileInfo result(Path());
    QFileDialog dialog(
        this, QLatin1String(choice.caption),
        result.dir().filePath(result.completeBaseName() + QLatin1String(choice.suffix)),
        QLatin1String(choice.filter));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension to a name without one, and asks before replacing the
    // file so named.
    dialog.setDefaultSuffix(QLatin1String(choice.extension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    SaveAs(what, dialog.selectedFiles().constFirst());
}

// Returns the path to write, or an empty string if the user declines. A name accepted as typed
// needs no further question, because the dialog has already asked about replacing that very file.
// A changed name may hit a different existing file, so it goes on to the check at the end.
QString PlotWindow::SettleExportName(Export what, const QString& typed) {
    const QString extension = QLatin1String(ChoiceFor(what).extension);
    const ExportName name = CheckExportName(typed, extension);
    const QString shown = QFileInfo(name.path).fileName();
    switch (name.verdict) {
        case ExportName::Verdict::AsTyped:
            return name.path;
        case ExportName::Verdict::OtherKind:
            // All four texts go into one arg call, which fills the places in a single pass; with
            // chained calls, a file name containing "%2" would itself be filled in.
            if (!MessageBox::Ask(this,
                                 QStringLiteral("“%1” is the name of a %2, but "
                                                "this saves a %3. Save it as “%4” "
                                                "instead?")
                                     .arg(QFileInfo(typed).fileName(), KindOfFile(name.typedSuffix),
                                          KindOfFile(extension), shown))) {
                return {};
            }
            break;
        case ExportName::Verdict::SuffixAdded:
            break;
    }
    // The dialog asked about the name as typed; the name now differs.
    if (QFileInfo::exists(name.path) &&
        !MessageBox::Ask(this, QStringLiteral("“%1” already exists. Replace it?").arg(shown))) {
        return {};
    }
    return name.path;
}

// Returns false both when the user declines the name and when writing fails. Nothing is reported
// here in either case: the user made the first choice, and the save methods have already shown a
// message for the second.
bool PlotWindow::SaveAs(Export what, const QString& typed) {
    const QString path = SettleExportName(what, typed);
    if (path.isEmpty()) {
        return false;
    }
    bool saved = false;
    switch (what) {
        case Export::Png:
            saved = SavePng(path);
            break;
        case Export::Pdf:
            saved = SavePdf(path);
            break;
        case Export::StationTable:
            saved = SaveStationTable(path);
            break;
        case Export::ExitProfile:
            saved = SaveExitProfile(path);
            break;
    }
    if (saved) {
        statusBar()->showMessage(QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(path)));
    }
    return saved;
}

bool PlotWindow::SaveText(const QString& path, const std::string& text) {
    // Written aside and renamed into place, so that a failed write leaves an existing file
    // as it was.
    QSaveFile file(path);
    // The checks run in this order and stop at the first failure. A short write counts as one, and
    // since commit is then not reached, QSaveFile discards its temporary file. The file is opened
    // without the Text flag, so line breaks are written as they stand on any platform.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        CannotWrite(path, file.errorString());
        return false;
    }
    return true;
}

void PlotWindow::CannotWrite(const QString& path, const QString& reason) {
    QString text = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty()) {
        text += QStringLiteral(": ") + reason;
    }
    MessageBox::ShowMessage(this, text);
}

// Shows the result file at `path` in a plot window, reusing one of the owner's if it fits, and
// returns that window, or null if the file cannot be read. The window deletes itself when closed,
// so the pointer must not be used after that.
PlotWindow* OpenResultPlots(QWidget* owner, const QString& path, char separator) {
    ResultData result;
    try {
        // Read before a window is looked for or created, so that a failure leaves open windows as
        // they were and no empty one appears.
        result = ReadResultFile(QFile::encodeName(path).toStdString(),
                                QFileInfo(path).fileName().toStdString());
    } catch (const std::exception& error) {
        // Not a result file, one cut short, or one that cannot be read: the reader's
        // message says which and where.
        MessageBox::ShowMessage(owner, QString::fromUtf8(error.what()));
        return nullptr;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    PlotWindow* window = nullptr;
    if (owner != nullptr) {
        for (PlotWindow* open : owner->findChildren<PlotWindow*>(Qt::FindDirectChildrenOnly)) {
            // Only a window showing exactly this one file is reused. One that overlays it with
            // other runs is left alone, because SetResult would throw the comparison away. Without
            // an owner there is nothing to search and a new window is made.
            if (open->Paths() == QStringList{absolute}) {
                window = open;
            }
        }
    }
    if (window == nullptr) {
        window = new PlotWindow(owner, separator);
    }
    // Done for a reused window too, which brings its curves up to date with the file just read.
    window->SetResult(result, absolute);
    window->show();
    // A reused window may lie behind others, where show alone would not bring it forward.
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace vellmar
