// From a changed field to a repainted headline in Vellmar Studio, for the window's default
// case with the accurate solution: the flow rate typed alternately as 2.5 and 2.6 cm³/s
// into a window on Qt's offscreen platform, timed until the headline has repainted the new
// answer. The first change after a quiet spell is solved at once, so no settling time is
// part of it.
//
//   QT_QPA_PLATFORM=offscreen build/bench/studio/bench_studio_headline

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "studio/HeadlinePanel.h"
#include "studio/StudioWindow.h"

namespace {

void ChangedFieldToRepaintedHeadline(benchmark::State& state) {
    using vellmar::studio::StudioWindow;
    StudioWindow window;
    window.show();
    vellmar::studio::HeadlinePanel* headline = window.Headline();
    if (!QTest::qWaitFor([&] { return headline->Answer() && !headline->IsStale(); }, 60000)) {
        state.SkipWithError("the default case gave no answer");
        return;
    }
    QLineEdit* flow = window.findChild<QLineEdit*>(QStringLiteral("flow_rate"));
    bool shown = false;
    QObject::connect(headline, &vellmar::studio::HeadlinePanel::Shown, [&] { shown = true; });
    bool high = false;
    for (auto _ : state) {
        // Outside the settling time, so that the change is solved at once, as a single edit.
        state.PauseTiming();
        QTest::qWait(StudioWindow::SettleMilliseconds + 20);
        shown = false;
        high = !high;
        state.ResumeTiming();
        flow->setText(high ? QStringLiteral("2.6") : QStringLiteral("2.5"));
        while (!shown) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    state.SetLabel("default case, accurate solution, tolerance 1e-05");
}
BENCHMARK(ChangedFieldToRepaintedHeadline)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
