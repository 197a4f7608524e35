// The material group's flow-curve plot: its curves are the law's viscosity at the case's
// inlet and wall temperatures, they move when a temperature is typed, they follow a
// material file with its valid band, and a unit choice in the headline reaches them and the
// answer's plots. The plots' legends fit a narrow plot. Expected viscosities were worked out
// independently in python3 (math.asinh, math.exp) from the laws as a datasheet writes them
// (see tests/app/test_FlowCurves.cpp); 1 gf·s/cm² = 98.0665 Pa·s and 1 gf/cm² = 98.0665 Pa.

#include <qcustomplot.h>

#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "StudioTestSupport.h"
#include "studio/CasePanel.h"
#include "studio/FlowCurveView.h"
#include "studio/PlotsPanel.h"

using namespace vellmar;
using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

bool AwaitAnswer(StudioWindow& window, const LiveAnswer* before = nullptr) {
    HeadlinePanel* headline = window.Headline();
    return QTest::qWaitFor(
        [&] {
            return headline->Answer() && headline->Answer().get() != before && !headline->IsStale();
        },
        60000);
}

FlowCurveView* Curves(StudioWindow& window) {
    return window.Case()->Material()->FlowCurves();
}

//! Awaits the answer to the case as typed, which sets the flow curves' span to its tube's,
//! and then spans a rheometer's decades, where the hand numbers lie.
bool SettleOnRheometerSpan(StudioWindow& window, const LiveAnswer* before) {
    if (!AwaitAnswer(window, before)) {
        return false;
    }
    Curves(window)->SetSpan(DefaultShearRateSpan);
    return true;
}

//! The value of `graph` at the key nearest `key`, which must lie within 1e-12 of it.
double ValueAt(QCPGraph* graph, double key) {
    double best = NAN;
    double bestKey = NAN;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
        if (std::isnan(bestKey) ||
            std::fabs(std::log(it->key / key)) < std::fabs(std::log(bestKey / key))) {
            bestKey = it->key;
            best = it->value;
        }
    }
    if (!(std::fabs(bestKey / key - 1.0) < 1e-12)) {
        qWarning("no point at %g (nearest %g)", key, bestKey);
        return NAN;
    }
    return best;
}

bool Near(double a, double b, double relative = 1e-11) {
    return std::fabs(a - b) <= relative * std::fabs(b);
}

struct Hand {
    double rate;  // [1/s]
    double eta;   // [gf·s/cm²] or [Pa·s]
};

//! The window's default Sutterby fields (η0 1.47 gf·s/cm², A 0.24, B 0.0156 s, AA 13740 K,
//! BB -24.86) in gf·s/cm².
const std::vector<Hand> kSutterby280 = {
    {1e-2, 1.4499880969550882}, {1.0, 1.4499743665093152}, {1e2, 1.3703568239044779}};
const std::vector<Hand> kSutterby300 = {
    {1e-2, 0.6091565352571202}, {1.0, 0.6091555171094017}, {1e2, 0.6003153037359802}};
const std::vector<Hand> kSutterby250 = {
    {1e-2, 6.030156118258289}, {1.0, 6.029169997612232}, {1e2, 4.837776691410985}};

bool Matches(QCPGraph* graph, const std::vector<Hand>& hand, double scale = 1.0) {
    bool all = true;
    for (const Hand& h : hand) {
        const double shown = ValueAt(graph, h.rate);
        if (!Near(shown, h.eta * scale)) {
            qWarning("%s at %g 1/s: %.17g, expected %.17g", qPrintable(graph->name()), h.rate,
                     shown, h.eta * scale);
            all = false;
        }
    }
    return all;
}

}  // namespace

class MaterialCurvesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { UseScratchSettings(settings_); }

    void curvesAreTheLawAtTheInletAndWallTemperatures() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        FlowCurveView* view = Curves(window);
        QCustomPlot* plot = view->Plot();
        // After an answer the span is the tube's: a hundredth of the smallest wall shear rate
        // to ten times the largest, as the answer's stations give them.
        double least = HUGE_VAL, most = 0.0;
        for (const StationQuantities& s : window.Headline()->Answer()->result->design->stations) {
            if (s.wallShearRate > 0.0) {
                least = std::min(least, s.wallShearRate);
                most = std::max(most, s.wallShearRate);
            }
        }
        QVERIFY(most > least);
        QVERIFY(Near(plot->xAxis->range().lower, least / 100.0, 1e-12));
        QVERIFY(Near(plot->xAxis->range().upper, most * 10.0, 1e-12));
        QCOMPARE(plot->xAxis->scaleType(), QCPAxis::stLogarithmic);
        QCOMPARE(plot->yAxis->scaleType(), QCPAxis::stLogarithmic);

        // Over a rheometer's span the decades are sampled: the hand numbers.
        view->SetSpan(DefaultShearRateSpan);
        QCOMPARE(plot->graphCount(), 2);
        QCOMPARE(plot->graph(0)->name(), QString("inlet, 280 ℃"));
        QCOMPARE(plot->graph(1)->name(), QString("wall, 300 ℃"));
        QVERIFY(Matches(plot->graph(0), kSutterby280));
        QVERIFY(Matches(plot->graph(1), kSutterby300));
        QVERIFY(plot->yAxis->label().contains("(gf·s/cm²)"));
        QVERIFY(plot->xAxis->label().contains("(1/s)"));

        // A cooler wall, typed: the wall's curve moves up to the law's value at 250 ℃ at
        // once, before any solution; the inlet's stays.
        const LiveAnswer* before = window.Headline()->Answer().get();
        Type(&window, "wall_temperature", "250");
        QCOMPARE(plot->graph(1)->name(), QString("wall, 250 ℃"));
        QVERIFY(Matches(plot->graph(1), kSutterby250));
        QVERIFY(Matches(plot->graph(0), kSutterby280));
        QVERIFY(SettleOnRheometerSpan(window, before));
        QVERIFY(Matches(plot->graph(1), kSutterby250));
        // A wall temperature typed in kelvins: 573.15 K is 300 ℃ again.
        before = window.Headline()->Answer().get();
        PickUnit(&window, "wall_temperature", "K");
        Type(&window, "wall_temperature", "573.15");
        QVERIFY(SettleOnRheometerSpan(window, before));
        QCOMPARE(plot->graph(1)->name(), QString("wall, 300 ℃"));
        QVERIFY(Matches(plot->graph(1), kSutterby300));

        // A field the curves need that is wrong keeps the last curves and says so.
        Type(&window, "eta0", "-1");
        QVERIFY(view->Note().contains("the material field eta0 is wrong"));
        QVERIFY(Matches(plot->graph(0), kSutterby280));
        // A field they do not need changes nothing in them.
        Type(&window, "eta0", "1.47");
        Type(&window, "tube_length", "-3");
        QVERIFY(view->Note().isEmpty());
        QVERIFY(Matches(plot->graph(0), kSutterby280));
    }

    void aMaterialFileDrawsItsLawAndValidBand() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        const LiveAnswer* before = window.Headline()->Answer().get();
        QVERIFY(window.Case()->Material()->LoadFile(kExamples + "/materials/hdpe-cross-wlf.toml"));
        QVERIFY(AwaitAnswer(window, before));
        FlowCurveView* view = Curves(window);
        view->SetSpan({1.0, 1e4});
        window.Headline()->findChild<QComboBox*>("display_units")->setCurrentIndex(1);  // SI
        QCustomPlot* plot = view->Plot();
        QVERIFY(plot->yAxis->label().contains("(Pa·s)"));
        QCOMPARE(plot->graphCount(), 2);
        // Cross-WLF at 280 and 300 ℃ in Pa·s.
        QVERIFY(Matches(
            plot->graph(0),
            {{1.0, 595.3406341886428}, {100.0, 317.80786488555316}, {1e4, 36.89915807283493}}));
        QVERIFY(Matches(
            plot->graph(1),
            {{1.0, 509.54629997061505}, {100.0, 283.66664480697665}, {1e4, 34.42870510760552}}));
        // 280 ℃ is the top of the stated range, 300 ℃ beyond it: dashed and said.
        QCOMPARE(plot->graph(0)->pen().style(), Qt::SolidLine);
        QCOMPARE(plot->graph(1)->pen().style(), Qt::DashLine);
        QVERIFY(plot->graph(1)->name().contains("not stated valid"));
        QVERIFY(
            view->Note().contains("The wall temperature 300 ℃ lies outside the material's "
                                  "valid temperatures 200 to 280 ℃."));
        // The band of valid shear rates, 1 to 1e4 1/s, across the axes' height.
        QCOMPARE(plot->itemCount(), 1);
        auto* band = qobject_cast<QCPItemRect*>(plot->item(0));
        QVERIFY(band != nullptr);
        QCOMPARE(band->topLeft->coords().x(), 1.0);
        QCOMPARE(band->bottomRight->coords().x(), 1e4);
        QCOMPARE(band->topLeft->typeY(), QCPItemPosition::ptAxisRectRatio);

        // Back to the typed fields: the Sutterby law again, no band.
        before = window.Headline()->Answer().get();
        Find<QRadioButton>(&window, "material_by_fields")->setChecked(true);
        QCOMPARE(plot->itemCount(), 0);
        QVERIFY(SettleOnRheometerSpan(window, before));
        QVERIFY(Matches(plot->graph(0), kSutterby280, 98.0665));
    }

    void aUnitChoiceReachesTheFlowCurvesAndThePlots() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        HeadlinePanel* headline = window.Headline();
        QSignalSpy spy(headline, &HeadlinePanel::UnitsChanged);
        Curves(window)->SetSpan(DefaultShearRateSpan);
        auto* plots = Find<PlotsPanel>(&window, "plots");
        QCustomPlot* pressure = plots->PlotWidget(AnswerPlot::PressureDrop);
        const double cgs =
            pressure->graph(0)->data()->at(pressure->graph(0)->dataCount() - 1)->value;
        QVERIFY(pressure->yAxis->label().contains("(gf/cm²)"));

        QComboBox* units = Find<QComboBox>(&window, "display_units");
        units->setCurrentIndex(units->findData("si"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<UnitSystem>(), UnitSystem::Si);
        // The answer's pressure drop in Pa and the flow curves in Pa·s.
        QVERIFY(pressure->yAxis->label().contains("(Pa)"));
        const double si =
            pressure->graph(0)->data()->at(pressure->graph(0)->dataCount() - 1)->value;
        QVERIFY(Near(si, cgs * 98.0665, 1e-12));
        QCustomPlot* curves = Curves(window)->Plot();
        QVERIFY(curves->yAxis->label().contains("(Pa·s)"));
        QVERIFY(Matches(curves->graph(0), kSutterby280, 98.0665));
        QVERIFY(Matches(curves->graph(1), kSutterby300, 98.0665));
    }

    void legendsFitNarrowPlots() {
        // The narrow window: each plot alone in its column, the legends of the current and a
        // pinned answer's three stations each in full.
        StudioWindow window;
        window.resize(1010, 560);
        window.show();
        QVERIFY(AwaitAnswer(window));
        Find<QTabWidget>(&window, "views")->setCurrentIndex(0);
        window.findChild<QAction*>("pin_action")->trigger();
        const LiveAnswer* first = headline(window)->Answer().get();
        Type(&window, "flow_rate", "4");
        QVERIFY(AwaitAnswer(window, first));
        auto* plots = Find<PlotsPanel>(&window, "plots");
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int p = 0; p < PlotsPanel::PlotCount; ++p) {
            QCustomPlot* plot = plots->PlotWidget(static_cast<AnswerPlot>(p));
            plot->replot();
            QCPLegend* legend = plot->legend;
            int entries = 0;
            for (int i = 0; i < legend->itemCount(); ++i) {
                QCPAbstractLegendItem* item = legend->item(i);
                if (item == nullptr) {
                    continue;  // an empty cell of the legend's grid
                }
                ++entries;
                const QRect at = item->outerRect();
                // Every entry gets the width its text needs, and lies inside the plot.
                QVERIFY2(at.width() >= item->minimumOuterSizeHint().width(),
                         qPrintable(QString("plot %1, entry %2 cut: %3 < %4")
                                        .arg(p)
                                        .arg(i)
                                        .arg(at.width())
                                        .arg(item->minimumOuterSizeHint().width())));
                QVERIFY2(plot->rect().contains(at),
                         qPrintable(QString("plot %1, entry %2 outside").arg(p).arg(i)));
            }
            QCOMPARE(entries, plot->graphCount());
            // The axes keep their height beside a legend of several rows.
            QVERIFY2(
                plot->axisRect()->height() >= 150,
                qPrintable(
                    QString("plot %1 axes %2 px high").arg(p).arg(plot->axisRect()->height())));
        }
    }

  private:
    static HeadlinePanel* headline(StudioWindow& window) { return window.Headline(); }
    QTemporaryDir settings_;
};

QTEST_MAIN(MaterialCurvesTest)
#include "test_MaterialCurves.moc"
