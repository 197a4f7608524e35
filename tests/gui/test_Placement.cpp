// Where the windows appear, on a screen of the size VELLMAR_TEST_SCREEN gives (1280x1024
// unless set; CMake runs the test for 1024x600 too), each window framed by the platform.
// The main window and the completion dialog are centred, frame included, at every
// showing; the plot window fits the screen, is centred, and keeps every plot, legend entry
// and axis title readable.

#include <qcustomplot.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "app/RunCommand.h"
#include "gui/F_Form.h"
#include "gui/MainForm.h"
#include "gui/PlotWindow.h"
#include "gui/ResultPlots.h"

using namespace vellmar;

namespace {

//! The screen of this run of the test.
QRect TestScreen() {
    const QString size = qEnvironmentVariable("VELLMAR_TEST_SCREEN", QStringLiteral("1280x1024"));
    return QRect(0, 0, size.section('x', 0, 0).toInt(), size.section('x', 1, 1).toInt());
}

class QuietRunUi final : public RunUi {
  public:
    void ShowMessage(const std::string& text) override { QFAIL(text.c_str()); }
    void ShowFinishForm() override {}
    void RefreshFileList() override {}
};

//! The frame's centre lies on the screen's centre, to the pixel that an odd size leaves.
void CheckCentred(const QWidget& window, const QRect& area) {
    const QRect frame = window.frameGeometry();
    QVERIFY2(frame != window.geometry(), "the platform drew no frame; the test shows nothing");
    const QPoint offset = frame.center() - area.center();
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QStringLiteral("frame %1,%2 %3×%4 on a screen %5,%6 %7×%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())));
}

//! `inner`, in `outer`'s coordinates, lies wholly inside `outer`.
bool Inside(const QWidget* inner, const QWidget* outer) {
    const QRect rect(inner->mapTo(outer, QPoint(0, 0)), inner->size());
    return outer->rect().contains(rect);
}

}  // namespace

class TestPlacement : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), TestScreen());
    }

    void init() { cwd_ = std::make_unique<test::CurrentTempDir>(); }
    void cleanup() { cwd_.reset(); }

    void mainWindowIsCentred() {
        const QRect screen = TestScreen();
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        CheckCentred(form, screen);
        QCOMPARE(form.size(), QSize(686, 470));
    }

    // The completion dialog comes up centred the first time as every later time.
    void completionDialogIsCentredEveryTime() {
        const QRect screen = TestScreen();
        TFinishForm finish;
        QList<QRect> frames;
        test::ModalWatcher watcher([&frames](QWidget* dialog) {
            frames.append(dialog->frameGeometry());
            CheckCentred(*dialog, dialog->screen()->availableGeometry());
            test::ClickOk(dialog);
        });
        finish.ShowModal();
        finish.ShowModal();
        QCOMPARE(watcher.seen.size(), 2);
        QCOMPARE(watcher.stuck, 0);
        QCOMPARE(frames[0], frames[1]);
        QVERIFY(screen.contains(frames[0]));
    }

    // The plot window takes its preferred size where the screen has room, and the whole
    // screen less its frame where it has not; either way centred.
    void plotWindowFitsTheScreen() {
        const QRect screen = TestScreen();
        WriteResultFile();
        PlotWindow window;
        window.SetResult(ReadResultFile("result.txt"), cwd_->FilePath("result.txt"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();

        QVERIFY2(screen.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("the window's frame %1,%2 %3×%4 runs off the screen")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        CheckCentred(window, screen);
        const QSize border = window.frameGeometry().size() - window.size();
        QCOMPARE(window.size(), PlotWindow::PreferredSize().boundedTo(screen.size() - border));

        // Every plot can be scrolled into full view, and the status bar is always there.
        QVERIFY(window.statusBar()->isVisible());
        QVERIFY(Inside(window.statusBar(), &window));
        QScrollArea* area = window.PlotArea();
        for (int p = 0; p < ResultPlots::PlotCount; ++p) {
            QCustomPlot* plot = window.Plots()->PlotWidget(static_cast<ResultPlots::Plot>(p));
            area->ensureWidgetVisible(plot, 0, 0);
            QApplication::processEvents();
            QVERIFY2(Inside(plot, area->viewport()),
                     qPrintable(QStringLiteral("plot %1 cannot be seen whole").arg(p + 1)));
        }
    }

    // At the plots' smallest size every legend entry gets the room it needs and every axis
    // title fits along its axis.
    void plotsReadAtTheirSmallestSize() {
        WriteResultFile();
        ResultPlots plots;
        plots.SetResult(ReadResultFile("result.txt"), QStringLiteral("result.txt"));
        for (int p = 0; p < ResultPlots::PlotCount; ++p) {
            QCustomPlot* plot = plots.PlotWidget(static_cast<ResultPlots::Plot>(p));
            // The plot lays itself out in its viewport, which a hidden widget does not follow.
            plot->setGeometry(QRect(QPoint(0, 0), plot->minimumSize()));
            plot->setViewport(plot->rect());
            plot->replot();
            const QRect legend = plot->legend->outerRect();
            QVERIFY(plot->rect().contains(legend));
            const QSize needed = plot->legend->minimumOuterSizeHint();
            QVERIFY2(legend.width() >= needed.width() && legend.height() >= needed.height(),
                     qPrintable(QStringLiteral("plot %1: the legend has %2 × %3 px, needs %4 × %5")
                                    .arg(p + 1)
                                    .arg(legend.width())
                                    .arg(legend.height())
                                    .arg(needed.width())
                                    .arg(needed.height())));
            for (QCPAxis* axis : plot->axisRect()->axes()) {
                if (!axis->visible() || axis->label().isEmpty()) {
                    continue;
                }
                const int room = axis->orientation() == Qt::Horizontal ? axis->axisRect()->width()
                                                                       : axis->axisRect()->height();
                const int needed = QFontMetrics(axis->labelFont()).horizontalAdvance(axis->label());
                QVERIFY2(needed <= room, qPrintable(QStringLiteral("plot %1: \"%2\" needs %3 px, "
                                                                   "has %4")
                                                        .arg(p + 1)
                                                        .arg(axis->label())
                                                        .arg(needed)
                                                        .arg(room)));
            }
        }
    }

  private:
    void WriteResultFile() {
        InputTexts texts = DefaultInputTexts();
        texts[InputField::Edit5] = "10";
        texts[InputField::Edit6] = "20";
        RunParameters params;
        QuietRunUi ui;
        QVERIFY(RunCommand(texts, params, ui) == RunOutcome::Completed);
    }

    std::unique_ptr<test::CurrentTempDir> cwd_;
};

// The screen comes from a configuration of Qt's offscreen platform, written before the
// application starts; the platform frames every window with a border of 2 pixels.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    QJsonArray screens;
    {
        const QRect s = TestScreen();
        screens.append(QJsonObject{{"name", QStringLiteral("Screen")},
                                   {"x", s.x()},
                                   {"y", s.y()},
                                   {"width", s.width()},
                                   {"height", s.height()},
                                   {"logicalDpi", 96},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1.0}});
    }
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(QJsonObject{{"windowFrameMargins", true}, {"screens", screens}})
                       .toJson()) < 0) {
        return 1;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication application(argc, argv);
    TestPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_Placement.moc"
