#include "gui/PlotWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QToolBar>
#include <exception>

#include "gui/ResultPlots.h"
#include "gui/VclDialogs.h"
#include "report/ResultCsv.h"

namespace vellmar {

PlotWindow::PlotWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("PlotWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1200, 860);
    plots_ = new ResultPlots(this);
    setCentralWidget(plots_);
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
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys,
                            auto handler) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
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
    add(file, QStringLiteral("&Close"), QKeySequence::Close, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    tools->addSeparator();
    tools->addAction(add(edit, QStringLiteral("&Copy Station Table"), QKeySequence::Copy,
                         [this] { CopyStationTable(); }));
    tools->addAction(add(edit, QStringLiteral("Copy E&xit Profile"), QKeySequence(),
                         [this] { CopyExitProfile(); }));
    statusBar()->showMessage(QStringLiteral("Point at a curve to see its values."));
}

void PlotWindow::SetResult(const ResultData& result, const QString& path) {
    path_ = path;
    const QString name = QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral("%1 - Vellmar plots").arg(name));
    plots_->SetResult(result, name);
}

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
    return SaveText(path, StationTableCsv(plots_->Result()));
}

bool PlotWindow::SaveExitProfile(const QString& path) {
    return SaveText(path, ExitProfileCsv(plots_->Result()));
}

void PlotWindow::CopyStationTable() {
    QApplication::clipboard()->setText(QString::fromStdString(StationTableCsv(plots_->Result())));
    statusBar()->showMessage(QStringLiteral("The station table is on the clipboard."));
}

void PlotWindow::CopyExitProfile() {
    QApplication::clipboard()->setText(QString::fromStdString(ExitProfileCsv(plots_->Result())));
    statusBar()->showMessage(QStringLiteral("The exit profile is on the clipboard."));
}

void PlotWindow::ChooseAndSave(Export what) {
    struct Choice {
        const char* caption;
        const char* suffix;
        const char* filter;
    };
    static constexpr Choice choices[] = {
        {"Save Plots as PNG", "-plots.png", "PNG pictures (*.png)"},
        {"Save Plots as PDF", "-plots.pdf", "PDF documents (*.pdf)"},
        {"Save Station Table as CSV", "-stations.csv", "CSV files (*.csv)"},
        {"Save Exit Profile as CSV", "-exit.csv", "CSV files (*.csv)"},
    };
    const Choice& choice = choices[static_cast<int>(what)];
    const QFileInfo result(path_);
    const QString suggested =
        result.dir().filePath(result.completeBaseName() + QLatin1String(choice.suffix));
    const QString path = QFileDialog::getSaveFileName(this, QLatin1String(choice.caption),
                                                      suggested, QLatin1String(choice.filter));
    if (path.isEmpty()) {
        return;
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
}

bool PlotWindow::SaveText(const QString& path, const std::string& text) {
    // Written aside and renamed into place, so that a failed write leaves an existing file
    // as it was.
    QSaveFile file(path);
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

PlotWindow* OpenResultPlots(QWidget* owner, const QString& path) {
    ResultData result;
    try {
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
            if (open->Path() == absolute) {
                window = open;
            }
        }
    }
    if (window == nullptr) {
        window = new PlotWindow(owner);
    }
    window->SetResult(result, absolute);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace vellmar
