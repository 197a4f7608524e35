// The studio's Material uncertainty view: a material whose file carries a covariance gives
// the three outputs with their numerical error bars and the 95 % intervals from the
// material, with the verdict of which dominates, exactly as vellmar-run --uncertainty
// prints them for the same case and units; a material without one leaves the button
// disabled and says how to get one; the answer goes stale when the case changes; Stop
// stops the work and shows nothing of it.

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "StudioTestSupport.h"
#include "studio/BackgroundTask.h"
#include "studio/CasePanel.h"
#include "studio/UncertaintyPanel.h"

using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

// A Cross–WLF law fitted by vellmar-fit to the polystyrene table of the examples, with the
// covariance of its fit; and a library material, which has none.
const QString kFitted = QStringLiteral(VELLMAR_SOURCE_DIR "/tests/data/ps-viscometer-fit.toml");
const QString kNoCovariance = kExamples + QStringLiteral("/materials/hdpe-cross-wlf.toml");

// A short tube, cheap to solve the eleven times the propagation takes.
const QStringList kShortTube = {"--tube-length",         "2",  "--layers",           "4",
                                "--length-divisions",    "5",  "--wall-temperature", "230",
                                "--initial-temperature", "220"};

void TypeShortTube(StudioWindow& window) {
    Type(&window, "tube_length", "2");
    Type(&window, "layers", "4");
    Type(&window, "length_divisions", "5");
    Type(&window, "wall_temperature", "230");
    Type(&window, "initial_temperature", "220");
}

//! vellmar-run's lines "Label: VALUE numerical; 95 % from the material: INTERVAL; the
//! ... dominates", by label: {value, interval, dominant}; its notes under "notes".
QMap<QString, QStringList> RunUncertainty(const QStringList& arguments, const QString& dir) {
    QProcess run;
    run.setWorkingDirectory(dir);
    run.start(QStringLiteral(VELLMAR_RUN_PATH), arguments);
    run.waitForFinished(120000);
    QMap<QString, QStringList> lines;
    const QRegularExpression line(
        QStringLiteral("^([A-Z][a-z ]+): (.+) numerical; 95 % from the material: (\\[.+\\]"
                       "[^;]*); the (material's uncertainty|numerical error) dominates$"));
    for (const QString& text : QString::fromUtf8(run.readAllStandardOutput()).split('\n')) {
        if (text.startsWith("  note: ")) {
            lines["notes"].append(text.mid(8));
            continue;
        }
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch()) {
            lines.insert(m.captured(1), {m.captured(2), m.captured(3), "the " + m.captured(4)});
        }
    }
    return lines;
}

UncertaintyPanel* Panel(StudioWindow& window) {
    return Find<UncertaintyPanel>(&window, "uncertainty_panel");
}

}  // namespace

class MaterialUncertaintyTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { UseScratchSettings(settings_); }

    // The table against vellmar-run in the cgs and the plant units. The material dominates
    // all three here, the largest melt temperature too: the wall holds it at 230 ℃ for the
    // fitted parameters, but at D1 + σ (D1 is poorly determined) the melt's shear heats it
    // to 0.006 K above the wall just inside it, more than the numerical error bar.
    void theAnswerIsVellmarRunsForTheSameCase() {
        StudioWindow window;
        window.show();
        QVERIFY(window.Case()->Material()->LoadFile(kFitted));
        TypeShortTube(window);
        QPushButton* run = Find<QPushButton>(&window, "uncertainty_run");
        QVERIFY(run->isEnabled());
        run->click();
        QVERIFY(QTest::qWaitFor([&] { return Panel(window)->Answer().has_value(); }, 120000));
        QVERIFY(!Panel(window)->IsStale());
        QCOMPARE(Panel(window)->Answer()->solves, 11);  // the case and two per parameter
        const QString about = Find<QLabel>(&window, "uncertainty_about")->text();
        QVERIFY2(about.contains("of n, ln tau_star, ln D1, A1, A2 (Student's t with 25 degrees "
                                "of freedom, k = 2.060)"),
                 qPrintable(about));

        QComboBox* units = Find<QComboBox>(&window, "display_units");
        for (const QString& system : {QStringLiteral("cgs"), QStringLiteral("plant")}) {
            units->setCurrentIndex(units->findData(system));
            const QMap<QString, QStringList> expected =
                RunUncertainty(QStringList{"--material", kFitted, "--accurate", "--uncertainty",
                                           "--units", system} +
                                   kShortTube,
                               settings_.path());
            QTableWidget* table = Find<QTableWidget>(&window, "uncertainty_table");
            QCOMPARE(table->rowCount(), 3);
            QCOMPARE(expected.size(), 4);
            // The notes, here that the fit leaves D1 poorly determined, as vellmar-run's.
            QVERIFY(!expected["notes"].isEmpty());
            for (const QString& note : expected["notes"]) {
                QVERIFY2(
                    Find<QLabel>(&window, "uncertainty_about")->text().contains("Note: " + note),
                    qPrintable(note));
            }
            for (int row = 0; row < 3; ++row) {
                const QString label = table->item(row, 0)->text();
                QVERIFY2(expected.contains(label), qPrintable(label));
                for (int column = 1; column < 3; ++column) {
                    QCOMPARE(table->item(row, column)->text(), expected[label][column - 1]);
                }
                // The dominant part in words, and its cell in bold.
                const QString verdict = expected[label][2];
                QVERIFY2(Find<QLabel>(&window, "uncertainty_dominant")
                             ->text()
                             .contains(label.toLower() + ": " + verdict),
                         qPrintable(label + ": " + verdict));
                const bool material = verdict == "the material's uncertainty";
                QVERIFY(table->item(row, material ? 2 : 1)->font().bold());
                QVERIFY(!table->item(row, material ? 1 : 2)->font().bold());
            }
            QCOMPARE(expected["Pressure drop"][2], QString("the material's uncertainty"));
            QCOMPARE(expected["Largest melt temperature"][2],
                     QString("the material's uncertainty"));
        }

        // A changed case leaves the answer shown, marked stale, until asked again.
        Type(&window, "tube_length", "3");
        QVERIFY(Panel(window)->IsStale());
        QVERIFY(Find<QLabel>(&window, "uncertainty_status")->text().startsWith("stale:"));
        QVERIFY(!Find<QTableWidget>(&window, "uncertainty_table")->isEnabled());
    }

    // Without a covariance there is nothing to carry: the button says why.
    void aMaterialWithoutACovarianceDisablesTheButton() {
        StudioWindow window;
        window.show();
        QPushButton* run = Find<QPushButton>(&window, "uncertainty_run");
        const struct {
            QString material;  // empty: the window's five Sutterby fields
            bool enabled;
        } cases[] = {{QString(), false}, {kNoCovariance, false}, {kFitted, true}};
        for (const auto& c : cases) {
            if (!c.material.isEmpty()) {
                QVERIFY(window.Case()->Material()->LoadFile(c.material));
            }
            QCOMPARE(run->isEnabled(), c.enabled);
            QCOMPARE(run->toolTip().contains("fit it with vellmar-fit to get one"), !c.enabled);
        }
    }

    // Stop ends the work at its next step and shows nothing of it.
    void stopStopsTheWork() {
        StudioWindow window;
        window.show();
        QVERIFY(window.Case()->Material()->LoadFile(kFitted));
        UncertaintyPanel* panel = Panel(window);
        Find<QPushButton>(&window, "uncertainty_run")->click();
        QVERIFY(panel->Task()->Running());
        QVERIFY(Find<QPushButton>(&window, "uncertainty_stop")->isEnabled());
        Find<QPushButton>(&window, "uncertainty_stop")->click();
        QVERIFY(!panel->Task()->Running());
        QCOMPARE(Find<QLabel>(&window, "uncertainty_status")->text(), QString("Stopped"));
        QVERIFY(QTest::qWaitFor([&] { return !panel->Task()->Busy(); }, 120000));
        // The work itself ended early, at a step of one of its solves, not by finishing.
        QCOMPARE(panel->Task()->Cancelled(), 1);
        QTest::qWait(50);
        QVERIFY(!panel->Answer().has_value());
        QVERIFY(Find<QPushButton>(&window, "uncertainty_run")->isEnabled());
    }

  private:
    QTemporaryDir settings_;
};

QTEST_MAIN(MaterialUncertaintyTest)
#include "test_MaterialUncertainty.moc"
