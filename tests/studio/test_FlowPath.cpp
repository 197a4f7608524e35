// A flow path in the studio: the example melt line opened from its case file runs, and its
// section-by-section answer is the one vellmar-run writes for the same case file; the plots
// along z mark its joints where the sections' lengths put them (60 mm, 120 mm, 150 mm); a
// section edited, added, moved or removed is one step that undo takes back; the path saved
// opens again to the same doubles; a wrong cell shows the message that names its section
// and key; a path is solved with the accurate solution.

#include <qcustomplot.h>

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <cmath>
#include <functional>

#include "StudioTestSupport.h"
#include "case/Case.h"
#include "case/CaseFile.h"
#include "studio/CaseDocument.h"
#include "studio/CasePanel.h"
#include "studio/PathSectionsTable.h"
#include "studio/PlotsPanel.h"
#include "studio/SectionEditor.h"
#include "studio/StudioActions.h"

using namespace vellmar;
using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

const QString kMeltLine = kExamples + "/cases/melt-line.toml";

//! Whether `a` and `b` are the same flow path, to the bit.
bool SamePath(const FlowPath& a, const FlowPath& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        const PathSection& x = a[k];
        const PathSection& y = b[k];
        if (x.length != y.length || x.diameterIn != y.diameterIn ||
            x.diameterOut != y.diameterOut || x.wall.kind != y.wall.kind ||
            x.wall.temperature != y.wall.temperature || x.wall.heatFlux != y.wall.heatFlux ||
            x.wall.transferCoefficient != y.wall.transferCoefficient ||
            x.wall.ambientTemperature != y.wall.ambientTemperature) {
            return false;
        }
    }
    return true;
}

//! Waits until the headline shows the answer of the path in the panel.
bool AwaitPathAnswer(StudioWindow& window) {
    HeadlinePanel* headline = window.Headline();
    return QTest::qWaitFor(
        [&] {
            const std::optional<Case> c = window.Case()->CurrentCase();
            return c && headline->Answer() && !headline->IsStale() &&
                   headline->FailureText().isEmpty() &&
                   SamePath(headline->Answer()->result->inputs.sections, c->sections);
        },
        120000);
}

SectionEditor* Editor(StudioWindow& window) {
    return window.Case()->Sections();
}

QTableWidgetItem* Cell(StudioWindow& window, int row, SectionField field) {
    QTableWidgetItem* item = Editor(window)->Table()->item(row, SectionEditor::ColumnOf(field));
    if (item == nullptr) {
        qFatal("no cell %d of the sections", row);
    }
    return item;
}

//! Types `text` into a section's cell and ends the edit, as a user does.
void EnterCell(StudioWindow& window, int row, SectionField field, const QString& text) {
    QTableWidget* table = Editor(window)->Table();
    QTableWidgetItem* item = Cell(window, row, field);
    table->setCurrentItem(item);
    table->editItem(item);
    QWidget* editor = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    } else {
        item->setText(text);
    }
}

//! The summary vellmar-run writes for `caseFile` with the accurate solution, run in `dir`.
QJsonObject RunSummary(const QString& caseFile, const QString& dir) {
    QProcess run;
    run.setWorkingDirectory(dir);
    const QString summary = dir + "/path.json";
    run.start(QStringLiteral(VELLMAR_RUN_PATH),
              {"--case", caseFile, "--accurate", "--summary", summary, "--quiet"});
    run.waitForFinished(300000);
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        qWarning("%s", run.readAllStandardError().constData());
        return {};
    }
    QFile file(summary);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

//! One column of the answer's table and the summary's key of its numbers.
struct ColumnKey {
    int column;
    const char* key;
};

constexpr ColumnKey kColumns[] = {
    {PathSectionsTable::PressureDropColumn, "pressure_drop"},
    {PathSectionsTable::BulkInColumn, "bulk_temperature_in"},
    {PathSectionsTable::BulkOutColumn, "bulk_temperature_out"},
    {PathSectionsTable::WallHeatColumn, "wall_heat"},
    {PathSectionsTable::MaxTemperatureColumn, "max_temperature"},
};

double ValueAt(QTableWidget* table, int row, int column, int role = PathSectionsTable::ValueRole) {
    QTableWidgetItem* item = table->item(row, column);
    return item == nullptr ? -1e300 : item->data(role).toDouble();
}

}  // namespace

class FlowPathTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { UseScratchSettings(settings_); }

    void meltLineAnswerIsVellmarRunsSectionBySection() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kMeltLine));
        SectionEditor* editor = Editor(window);
        QVERIFY(editor->isChecked());
        QCOMPARE(editor->Table()->rowCount(), 4);
        QVERIFY(!Find<QGroupBox>(&window, "tube_group")->isEnabled());
        QVERIFY(AwaitPathAnswer(window));

        const QJsonObject summary = RunSummary(kMeltLine, scratch_.path());
        const QJsonArray sections = summary.value("sections").toArray();
        QCOMPARE(sections.size(), 4);
        QTableWidget* table = window.Headline()->Sections();
        QVERIFY(table->isVisibleTo(&window));
        QCOMPARE(table->rowCount(), 5);  // four sections and the whole path
        double drop = 0.0, hottest = -1e300;
        for (int k = 0; k < 4; ++k) {
            const QJsonObject s = sections[k].toObject();
            for (const ColumnKey& c : kColumns) {
                const QByteArray where =
                    QByteArray("section ") + QByteArray::number(k + 1) + ", " + c.key;
                QVERIFY2(ValueAt(table, k, c.column) == s.value(c.key).toDouble(),
                         where.constData());
                QVERIFY2(ValueAt(table, k, c.column, PathSectionsTable::ErrorRole) ==
                             s.value(QString(c.key) + "_error").toDouble(),
                         where.constData());
                QVERIFY2(table->item(k, c.column)->text().contains(QStringLiteral("±")),
                         where.constData());
            }
            QCOMPARE(ValueAt(table, k, PathSectionsTable::LengthColumn),
                     s.value("length").toDouble());
            drop += s.value("pressure_drop").toDouble();
            hottest = std::max(hottest, s.value("max_temperature").toDouble());
        }
        // The whole path: the drops of sections in series add up; the melt leaves with the
        // last section's bulk temperature; its length is 60 + 60 + 30 + 22.86 mm.
        QCOMPARE(ValueAt(table, 4, PathSectionsTable::PressureDropColumn), drop);
        QCOMPARE(ValueAt(table, 4, PathSectionsTable::BulkOutColumn),
                 sections[3].toObject().value("bulk_temperature_out").toDouble());
        QCOMPARE(ValueAt(table, 4, PathSectionsTable::MaxTemperatureColumn), hottest);
        QVERIFY(std::abs(ValueAt(table, 4, PathSectionsTable::LengthColumn) - 17.286) < 1e-12);
        QCOMPARE(table->item(2, PathSectionsTable::WallColumn)->text().left(8),
                 QStringLiteral("wall h ="));
        QVERIFY(table->item(3, PathSectionsTable::BoreColumn)->text().contains(" to "));

        // The plots along z mark the joints at 6, 12 and 15 cm and number the four
        // sections; those across the radius and of residence times mark none.
        auto* plots = window.findChild<PlotsPanel*>();
        QVERIFY(plots != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!plots->Joints(AnswerPlot::PressureDrop).empty(), 60000);
        const std::vector<double> joints = {6.0, 12.0, 15.0};
        for (const AnswerPlot plot : {AnswerPlot::PressureDrop, AnswerPlot::Temperatures}) {
            const std::vector<double>& shown = plots->Joints(plot);
            QCOMPARE(shown.size(), joints.size());
            for (std::size_t k = 0; k < joints.size(); ++k) {
                QVERIFY(std::abs(shown[k] - joints[k]) < 1e-12);
            }
            QCOMPARE(plots->PlotWidget(plot)->itemCount(), 3 + 4);
        }
        for (const AnswerPlot plot : {AnswerPlot::VelocityProfiles, AnswerPlot::TemperatureProfiles,
                                      AnswerPlot::ResidenceTime}) {
            QVERIFY(plots->Joints(plot).empty());
        }
        // In mm, the joints are where the case file puts them.
        Find<QComboBox>(&window, "display_units")->setCurrentIndex(2);
        const std::vector<double>& mm = plots->Joints(AnswerPlot::PressureDrop);
        QCOMPARE(mm.size(), joints.size());
        QVERIFY(std::abs(mm[2] - 150.0) < 1e-9);
        // A tube has no joints and no table of sections.
        Find<QGroupBox>(&window, "flow_path_group")->setFocus();
        QTest::keyClick(Find<QGroupBox>(&window, "flow_path_group"), Qt::Key_Space);
        QVERIFY(!editor->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(!window.Headline()->IsStale() &&
                                     window.Headline()->Answer()->result->inputs.sections.empty(),
                                 120000);
        QVERIFY(!table->isVisibleTo(&window));
        QVERIFY(plots->Joints(AnswerPlot::PressureDrop).empty());
    }

    void eachEditOfThePathIsOneStepUndoTakesBack() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kMeltLine));
        SectionEditor* editor = Editor(window);
        QUndoStack* history = window.Document()->History();
        const FlowPath opened = window.Case()->CurrentCase()->sections;

        struct Step {
            const char* name;
            std::function<void()> edit;
            std::function<bool(const FlowPath&)> done;
        };
        const Step steps[] = {
            {"a longer second zone", [&] { EnterCell(window, 1, SectionField::Length, "7"); },
             [](const FlowPath& p) { return p.size() == 4 && p[1].length == 7.0; }},
            {"an adiabatic adapter", [&] { editor->WallBox(2)->setCurrentIndex(1); },
             [&](const FlowPath& p) {
                 return p[2].wall.kind == WallKind::Adiabatic &&
                        !(Cell(window, 2, SectionField::HeatTransferCoefficient)->flags() &
                          Qt::ItemIsEditable);
             }},
            {"a section added after the first, like it",
             [&] {
                 editor->Table()->setCurrentCell(0, 0);
                 Find<QPushButton>(&window, "section_add")->click();
             },
             [&](const FlowPath& p) {
                 return p.size() == 5 && p[1].length == opened[0].length &&
                        p[1].wall.temperature == opened[0].wall.temperature;
             }},
            {"the die moved up",
             [&] {
                 editor->Table()->setCurrentCell(3, 0);
                 Find<QPushButton>(&window, "section_up")->click();
             },
             [](const FlowPath& p) { return p[2].Tapered() && !p[3].Tapered(); }},
            {"the first zone removed",
             [&] {
                 editor->Table()->setCurrentCell(0, 0);
                 Find<QPushButton>(&window, "section_remove")->click();
             },
             [](const FlowPath& p) { return p.size() == 3 && p[0].wall.temperature == 250.0; }},
            {"lengths in mm",
             [&] {
                 QComboBox* unit = Find<QComboBox>(&window, "section_length_unit");
                 unit->setCurrentIndex(unit->findText("mm"));
             },
             [&](const FlowPath& p) {
                 return SamePath(p, opened) &&
                        Cell(window, 0, SectionField::Length)->text() == "60" &&
                        Cell(window, 3, SectionField::DiameterOut)->text() == "4";
             }},
        };
        for (const Step& step : steps) {
            const int index = history->index();
            step.edit();
            const std::optional<Case> edited = window.Case()->CurrentCase();
            QVERIFY2(edited && step.done(edited->sections), step.name);
            QVERIFY2(history->index() == index + 1, step.name);
            QVERIFY(window.isWindowModified());
            window.Document()->Undo();
            QVERIFY2(SamePath(window.Case()->CurrentCase()->sections, opened), step.name);
            QVERIFY2(!window.isWindowModified(), step.name);
            window.Document()->Redo();
            QVERIFY2(step.done(window.Case()->CurrentCase()->sections), step.name);
            window.Document()->Undo();
        }
        QVERIFY(Find<QComboBox>(&window, "section_length_unit")->currentText() == "cm");
        QCOMPARE(Cell(window, 0, SectionField::Length)->text(), QString("6"));

        // The edited path is solved: its second zone is 7 cm long.
        EnterCell(window, 1, SectionField::Length, "7");
        QVERIFY(AwaitPathAnswer(window));
        QCOMPARE(ValueAt(window.Headline()->Sections(), 1, PathSectionsTable::LengthColumn), 7.0);
    }

    void savedPathOpensToTheSameSections() {
        StudioWindow window;
        QVERIFY(window.OpenCase(kMeltLine));
        EnterCell(window, 1, SectionField::WallTemperature, "255");
        Editor(window)->WallBox(0)->setCurrentIndex(2);  // a given heat flux
        EnterCell(window, 0, SectionField::HeatFlux, "0.0125");
        QComboBox* unit = Find<QComboBox>(&window, "section_length_unit");
        unit->setCurrentIndex(unit->findText("mm"));
        const std::optional<Case> edited = window.Case()->CurrentCase();
        QVERIFY(edited);
        QCOMPARE(edited->sections[0].wall.heatFlux, 0.0125);

        const QString saved = scratch_.filePath("line.toml");
        QVERIFY(window.Actions()->SaveCaseAs(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count("[[section]]"), 4);
        QVERIFY(!text.contains("tube_diameter"));

        StudioWindow reopened;
        QVERIFY(reopened.OpenCase(saved));
        const std::optional<Case> read = reopened.Case()->CurrentCase();
        QVERIFY(read);
        QVERIFY(SamePath(read->sections, edited->sections));
        QCOMPARE(read->sections[1].wall.temperature, 255.0);
        QCOMPARE(read->solution.kind, SolutionKind::Accurate);
        // The reader of vellmar-run reads the same path.
        QVERIFY(SamePath(ReadCaseFile(saved.toStdString()).sections, edited->sections));
    }

    void wrongCellShowsTheMessageNamingItsSectionAndKey() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kMeltLine));
        struct Wrong {
            int row;
            SectionField field;
            const char* text;
            const char* message;
        };
        const Wrong cases[] = {
            {1, SectionField::Length, "0", "section[2].length: must be greater than 0"},
            {0, SectionField::DiameterIn, "abc", "section[1].diameter: "},
            {3, SectionField::DiameterOut, "-1", "section[4].diameter_out: must be greater than 0"},
            {2, SectionField::HeatTransferCoefficient, "-5",
             "section[3].heat_transfer_coefficient: must be 0 or more"},
            {2, SectionField::AmbientTemperature, "", "section[3].ambient_temperature: no value"},
        };
        for (const Wrong& c : cases) {
            EnterCell(window, c.row, c.field, c.text);
            const QString shown = Editor(window)->MessageText();
            QVERIFY2(shown.contains(QString::fromUtf8(c.message)), qPrintable(shown));
            QVERIFY2(Cell(window, c.row, c.field)->toolTip().contains(QString::fromUtf8(c.message)),
                     c.message);
            QVERIFY(!window.Case()->CurrentCase());
            QVERIFY(window.Headline()->IsStale());
            QVERIFY(Find<QLabel>(&window, "headline_status")->text().contains("wrong"));
            QVERIFY(!window.Actions()->SaveCaseAs(scratch_.filePath("wrong.toml")));
            window.Document()->Undo();
            QVERIFY2(Editor(window)->MessageText().isEmpty(), c.message);
            QVERIFY(window.Case()->CurrentCase());
        }
    }

    void aPathIsSolvedAccurately() {
        StudioWindow window;
        window.show();
        auto* standard = Find<QRadioButton>(&window, "solution_standard");
        auto* accurate = Find<QRadioButton>(&window, "solution_accurate");
        standard->click();
        QVERIFY(standard->isChecked());
        QUndoStack* history = window.Document()->History();
        const int count = history->count();
        const Case tube = *window.Case()->CurrentCase();

        // Turned on, the path starts as the tube of the fields, with the accurate solution,
        // in one step.
        auto* group = Find<QGroupBox>(&window, "flow_path_group");
        group->setFocus();
        QTest::keyClick(group, Qt::Key_Space);
        QVERIFY(group->isChecked());
        QVERIFY(accurate->isChecked());
        QCOMPARE(history->count(), count + 1);
        std::optional<Case> path = window.Case()->CurrentCase();
        QVERIFY(path);
        QCOMPARE(path->sections.size(), std::size_t{1});
        QCOMPARE(path->sections[0].length, tube.tube.length);
        QCOMPARE(path->sections[0].diameterIn, tube.tube.diameter);
        QCOMPARE(path->sections[0].diameterOut, tube.tube.diameter);
        QCOMPARE(path->sections[0].wall.temperature, tube.temperatures.wall);
        QVERIFY(!Find<QGroupBox>(&window, "tube_group")->isEnabled());
        window.Document()->Undo();
        QVERIFY(!group->isChecked());
        QVERIFY(standard->isChecked());
        window.Document()->Redo();

        // The standard solution for a path is refused, saying why.
        standard->click();
        QVERIFY(Editor(window)->MessageText().contains("accurate solution only"));
        QVERIFY(!window.Case()->CurrentCase());
        QVERIFY(window.Headline()->IsStale());
        QVERIFY(Find<QLabel>(&window, "headline_status")->text().contains("wrong"));
        accurate->click();
        QVERIFY(Editor(window)->MessageText().isEmpty());

        // Off again, the case is the tube of the fields.
        QTest::keyClick(group, Qt::Key_Space);
        QVERIFY(!group->isChecked());
        path = window.Case()->CurrentCase();
        QVERIFY(path && path->sections.empty());
        QVERIFY(Find<QGroupBox>(&window, "tube_group")->isEnabled());
    }

  private:
    QTemporaryDir settings_;
    QTemporaryDir scratch_;
};

QTEST_MAIN(FlowPathTest)
#include "test_FlowPath.moc"
