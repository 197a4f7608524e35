// The studio's live answer: the start shows the default case's answer, a typed change
// gives the numbers vellmar-run prints for the same case, a wrong field starts no run, a
// case that cannot be solved shows why, the last answer stays visible while marked stale,
// and a stale run is stopped when a newer case comes.

#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "StudioTestSupport.h"
#include "studio/CasePanel.h"
#include "studio/LiveSolver.h"

using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

//! Waits until the headline shows a fresh answer.
bool AwaitAnswer(StudioWindow& window) {
    // Both conditions are needed, because the headline keeps its old answer while a new one is
    // computed. After an edit this waits only because the edit has already marked that answer
    // stale; false means 60 seconds went by.
    HeadlinePanel* headline = window.Headline();
    return QTest::qWaitFor([&] { return headline->Answer() && !headline->IsStale(); }, 60000);
}

//! Every item vellmar-run printed, shown with the same text by the studio.
void CompareWithRun(StudioWindow& window, const QStringList& arguments, const QString& dir) {
    QString failure;
    const QMap<QString, QString> expected = RunHeadline(arguments, dir, &failure);
    // An empty map would let the loop below pass without comparing anything, so the count of seven
    // comes first, with the program's own message if it failed.
    QVERIFY2(expected.size() == 7, qPrintable("vellmar-run gave no headline: " + failure));
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // Checked twice: the text the panel reports for the item, and the text its label really
        // shows.
        QCOMPARE(window.Headline()->ValueText(it.key()), it.value());
        QLabel* shown = Find<QLabel>(window.Headline(), ValueObjectName(it.key()));
        QCOMPARE(shown->text(), it.value());
    }
}

void PickDisplayUnits(StudioWindow& window, const QString& units) {
    QComboBox* box = Find<QComboBox>(&window, "display_units");
    // The entry is found by its data, such as "si", not by the text shown. An unknown key gives
    // index -1, which leaves the box without a choice.
    box->setCurrentIndex(box->findData(units));
}

}  // namespace

class LiveAnswerTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { UseScratchSettings(settings_); }

    void startShowsTheDefaultCase() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        // The window starts on the accurate solution, while vellmar-run has to be asked for it;
        // the standard row further down passes no such flag.
        CompareWithRun(window, {"--accurate"}, scratch_.path());
        QCOMPARE(Find<QLabel>(&window, "headline_solution")->text(),
                 QString("Accurate solution, tolerance 1e-05"));
        // The figures beyond vellmar-run's headline are there too.
        for (const char* label :
             {"Shortest residence time", "Mean residence time", "Reynolds number", "Peclet number",
              "Graetz number", "Brinkman number", "Nahme-Griffith number"}) {
            QVERIFY2(!window.Headline()->ValueText(label).isEmpty(), label);
        }
    }

    // Each row holds one edit in the studio and, in `arguments`, the command line that states the
    // same case. `units` and `standard` set the display units and the solution to match it.
    void typedChangeGivesVellmarRunsNumbers_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("units");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QStringList>("arguments");
        // The bare 3 on the command line stands for the same flow as 3 typed under cm³/s; the rows
        // with other units spell them out.
        QTest::newRow("flow") << "flow_rate"
                              << "cm³/s"
                              << "3"
                              << "cgs" << false << QStringList{"--accurate", "--flow-rate", "3"};
        // A mass flow becomes a volume flow only through the density: 12 kg/h is 3.33 g/s, to be
        // divided by the density. The command line therefore states the density beside the flow.
        QTest::newRow("flow by mass, plant units")
            << "flow_rate"
            << "kg/h"
            << "12"
            << "plant" << false << QStringList{"--accurate", "--density", "1.2",  "--flow-rate",
                                               "12 kg/h",    "--units",   "plant"};
        QTest::newRow("diameter in mm, SI units")
            << "tube_diameter"
            << "mm"
            << "5"
            << "si" << false
            << QStringList{"--accurate", "--tube-diameter", "5 mm", "--units", "si"};
        // 583.15 K is 310 ℃, so this row also covers a unit with an offset, not just a factor.
        QTest::newRow("wall in K, standard solution")
            << "wall_temperature"
            << "K"
            << "583.15"
            << "cgs" << true << QStringList{"--wall-temperature", "583.15 K"};
    }
    void typedChangeGivesVellmarRunsNumbers() {
        QFETCH(QString, field);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QFETCH(QString, units);
        QFETCH(bool, standard);
        QFETCH(QStringList, arguments);
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        const QString before = window.Headline()->ValueText("Pressure drop");
        PickDisplayUnits(window, units);
        if (standard) {
            Find<QRadioButton>(&window, "solution_standard")->click();
        }
        // The unit is picked before the text is typed, so that the number is entered under it: 12
        // then means 12 kg/h.
        PickUnit(&window, field, unit);
        Type(&window, field, text);
        QVERIFY(AwaitAnswer(window));
        QVERIFY(window.Headline()->ValueText("Pressure drop") != before);
        // The comparison is between formatted texts, so the display units picked above must be
        // those in the `--units` argument, or cgs where the arguments name none.
        CompareWithRun(window, arguments, scratch_.path());
    }

    void editedCaseFileGivesVellmarRunCasesNumbers() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kExamples + "/cases/die.toml"));
        QVERIFY(AwaitAnswer(window));
        // There is no wait after this: a change of display units has to rewrite the shown answer
        // at once, without a new solution.
        PickDisplayUnits(window, "plant");
        CompareWithRun(window, {"--case", kExamples + "/cases/die.toml", "--units", "plant"},
                       scratch_.path());
        PickUnit(&window, "flow_rate", "kg/h");
        // Under kg/h the file's flow reads 20, so the 25 typed next is a real change.
        QCOMPARE(Find<QLineEdit>(&window, "flow_rate")->text(), QString("20"));
        Type(&window, "flow_rate", "25");
        QVERIFY(AwaitAnswer(window));
        // The file on disk stays as it was, so the run gets the edit as an override of the file's
        // flow.
        CompareWithRun(
            window,
            {"--case", kExamples + "/cases/die.toml", "--flow-rate", "25 kg/h", "--units", "plant"},
            scratch_.path());
    }

    void materialFileGivesVellmarRunsNumbers() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        const QString material = kExamples + "/materials/hdpe-cross-wlf.toml";
        QVERIFY(window.Case()->Material()->LoadFile(material));
        QVERIFY(AwaitAnswer(window));
        // Only the material differs from the default case, so it is the only argument beside the
        // solution.
        CompareWithRun(window, {"--accurate", "--material", material}, scratch_.path());
        // The run's warning: the melt leaves the material's stated temperature range.
        QLabel* warnings = Find<QLabel>(&window, "headline_warnings");
        QVERIFY(warnings->isVisible());
        QVERIFY2(warnings->text().contains("above 280 degC"), qPrintable(warnings->text()));
    }

    void wrongFieldStartsNoRun_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("runs");  // of the valid texts on the way ("1" of "1O")
        QTest::newRow("letters") << "abc"
                                 << "not a number" << 0;
        // The second character is the letter O, not a zero. "1" alone is a valid length and counts
        // as one submission; with the O it becomes a number with an unknown unit.
        QTest::newRow("typo") << "1O"
                              << "unknown unit \"O\"" << 1;
        // This one can be read as a number but is out of range, so the message comes from the
        // field's limit and not from parsing.
        QTest::newRow("zero") << "0"
                              << "must be greater than 0" << 0;
    }
    void wrongFieldStartsNoRun() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, runs);
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        // The counter runs on from the start of the window, so the checks below compare against
        // this value: after "1O" it must be one higher, after "abc" the same.
        const int submitted = window.Solver()->Submitted();
        const QString shown = window.Headline()->ValueText("Pressure drop");
        Type(&window, "tube_length", text);
        QLabel* label = Find<QLabel>(&window, "tube_length_message");
        QVERIFY(label->isVisible());
        QVERIFY2(label->text().contains(message), qPrintable(label->text()));
        // Submissions come after a settling delay, so checking at once would pass too early; three
        // times the delay gives an unwanted run time to show up.
        QTest::qWait(3 * StudioWindow::SettleMilliseconds);
        // No run for the wrong text, and the run of a text on the way was stopped: the
        // answer shown is still the last one, marked stale.
        QCOMPARE(window.Solver()->Submitted(), submitted + runs);
        QVERIFY(window.Headline()->IsStale());
        QCOMPARE(window.Headline()->ValueText("Pressure drop"), shown);
        Type(&window, "tube_length", "10");
        QVERIFY(AwaitAnswer(window));
        // Only a lower bound, because "10" also passes through the valid text "1" on the way and
        // may count more than once.
        QVERIFY(window.Solver()->Submitted() > submitted + runs);
        // A length of 10 restores the case the test began with, so the fresh answer must read
        // exactly as before.
        QCOMPARE(window.Headline()->ValueText("Pressure drop"), shown);
    }

    void failingCaseShowsItsMessage() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        QString expected;
        // The run is expected to fail: no headline values come back, and its message lands in
        // `expected` for the comparison with the studio's label.
        QVERIFY(RunHeadline({"--accurate", "--flow-rate", "1e5"}, scratch_.path(), &expected)
                    .isEmpty());
        Type(&window, "flow_rate", "1e5");
        QLabel* failure = Find<QLabel>(&window, "headline_failure");
        // AwaitAnswer would not do here, since a case without a solution brings no fresh answer;
        // the failure label is the sign that the run has ended.
        QTRY_VERIFY_WITH_TIMEOUT(failure->isVisible(), 60000);
        // Trimmed because the program's output can end in a line break that the label need not
        // have.
        QVERIFY2(failure->text().contains(expected.trimmed()), qPrintable(failure->text()));
        // A failure hides the values, unlike a wrong field or a running solution, which leave the
        // last ones visible and marked stale.
        QVERIFY(!Find<QLabel>(&window, ValueObjectName("Pressure drop"))->isVisible());
        // A solvable flow must undo both effects: the message goes and the values return.
        Type(&window, "flow_rate", "2.5");
        QVERIFY(AwaitAnswer(window));
        QVERIFY(!failure->isVisible());
        QVERIFY(Find<QLabel>(&window, ValueObjectName("Pressure drop"))->isVisible());
    }

    void staleAnswerStaysUntilTheNewOne() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        const QString shown = window.Headline()->ValueText("Pressure drop");
        // A slow case: the accurate solution of a fast flow needs several refinements.
        Type(&window, "flow_rate", "1000");
        // Checked without waiting, so the edit itself has to set the mark, not the start or end of
        // the run.
        QVERIFY(window.Headline()->IsStale());
        QCOMPARE(window.Headline()->ValueText("Pressure drop"), shown);
        // The status line goes with the stale mark: it has text while the new solution is awaited
        // and is empty again once that has arrived.
        QVERIFY(!Find<QLabel>(&window, "headline_status")->text().isEmpty());
        QVERIFY(AwaitAnswer(window));
        QVERIFY(window.Headline()->ValueText("Pressure drop") != shown);
        QVERIFY(Find<QLabel>(&window, "headline_status")->text().isEmpty());
    }

    void newerCaseStopsTheStaleRun() {
        // Solver and panel are used without a window, so nothing but the two calls below submits a
        // case and the counts are exact.
        LiveSolver solver;
        std::vector<double> flows;
        // With `this` as context the lambda runs in the test's thread, whichever thread emits the
        // signal, so `flows` needs no lock.
        connect(&solver, &LiveSolver::Solved, this, [&](std::shared_ptr<const LiveAnswer> a) {
            flows.push_back(a->result->inputs.flow.volumetricFlowRate);
        });
        CasePanel panel;
        Type(&panel, "flow_rate", "1000");
        solver.Submit(*panel.CurrentCase());
        // The first run must be under way before the second case is submitted; otherwise there
        // would be no run to stop.
        QTRY_VERIFY_WITH_TIMEOUT(solver.Running(), 10000);
        Type(&panel, "flow_rate", "3");
        solver.Submit(*panel.CurrentCase());
        // The wait ends with the first result to arrive. Had the slow run been allowed to finish
        // first, that result would carry the flow 1000 and the next check would fail.
        QTRY_COMPARE_WITH_TIMEOUT(flows.size(), std::size_t{1}, 60000);
        QCOMPARE(flows.front(), 3.0);
        // Exactly one: the slow run was stopped, and the run for flow 3 was not.
        QCOMPARE(solver.Stopped(), 1);
    }

  private:
    QTemporaryDir settings_;
    // Handed to vellmar-run as its directory, apart from the studio's settings; the tests of this
    // class share it.
    QTemporaryDir scratch_;
};

QTEST_MAIN(LiveAnswerTest)
#include "test_LiveAnswer.moc"
