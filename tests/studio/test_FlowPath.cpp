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

// Runs the studio window on cases made of several sections and compares what the panel holds, what
// the headline and plots show, and what vellmar-run computes from the same file. Tests open or
// build a path, change it through the sections table, and read it back with CurrentCase(). An
// answer arrives some time after a change, so AwaitPathAnswer has to succeed before the answer's
// table is read. Paths are compared bit for bit with SamePath, which is how a loss in a unit
// switch, an undo or a saved file would be noticed.
const QString kMeltLine = kExamples + "/cases/melt-line.toml";

//! Whether `a` and `b` are the same flow path, to the bit.
bool SamePath(const FlowPath& a, const FlowPath& b) {
    // The sizes are compared first because the loop indexes both paths by the size of the first.
    // Two empty paths, as two plain tubes have, count as the same.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        const PathSection& x = a[k];
        const PathSection& y = b[k];
        // The wall's numbers are compared whatever its kind, so a value that the kind does not use
        // still counts as a difference. There is no tolerance, and a NaN makes a path differ even
        // from itself.
        if (x.length != y.length || x.diameterIn != y.diameterIn ||
            x.diameterOut != y.diameterOut || x.wall.kind != y.wall.kind ||
            x.wall.temperature != y.wall.temperature || x.wall.heatFlux != y.wall.heatFlux ||
            x.wall.transferCoefficient != y.wall.transferCoefficient ||
            x.wall.ambientTemperature != y.wall.ambientTemperature || x.entryLoss != y.entryLoss) {
            return false;
        }
    }
    return true;
}

//! Waits until the headline shows the answer of the path in the panel.
bool AwaitPathAnswer(StudioWindow& window) {
    HeadlinePanel* headline = window.Headline();
    // Polls for up to two minutes (120000 ms) and returns false when the time runs out. A failed
    // solution also ends that way, since the failure text must be empty.
    return QTest::qWaitFor(
        [&] {
            // The case is read anew at each poll. While a cell is wrong there is none, and the
            // wait goes on.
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
    // The column comes from the editor's own mapping, so the tests hold no column numbers for the
    // cells they edit.
    QTableWidgetItem* item = Editor(window)->Table()->item(row, SectionEditor::ColumnOf(field));
    if (item == nullptr) {
        // Ends the whole test program, so callers can use the returned item without checking it
        // for null.
        qFatal("no cell %d of the sections", row);
    }
    return item;
}

//! Types `text` into a section's cell and ends the edit, as a user does.
void EnterCell(StudioWindow& window, int row, SectionField field, const QString& text) {
    QTableWidget* table = Editor(window)->Table();
    QTableWidgetItem* item = Cell(window, row, field);
    // The cell is made current and its editor opened, so that the text goes through the table's
    // own editing as typed keys do.
    table->setCurrentItem(item);
    table->editItem(item);
    QWidget* editor = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // With the old text selected, the typed keys replace it: entering 7 over 6 gives 7, not
        // 67.
        line->selectAll();
        QTest::keyClicks(line, text);
        // Return commits the editor's text to the item, which makes the entry one edit however
        // many keys were typed.
        QTest::keyClick(line, Qt::Key_Return);
    } else {
        // When no line edit has the keyboard focus, the text is set on the item directly, which
        // changes the cell without an editor.
        item->setText(text);
    }
}

//! The summary vellmar-run writes for `caseFile` with the accurate solution, run in `dir`.
QJsonObject RunSummary(const QString& caseFile, const QString& dir) {
    QProcess run;
    // Relative paths that the program uses are resolved in this directory, not in the one the
    // tests were started from.
    run.setWorkingDirectory(dir);
    const QString summary = dir + "/path.json";
    run.start(QStringLiteral(VELLMAR_RUN_PATH),
              {"--case", caseFile, "--accurate", "--summary", summary, "--quiet"});
    // Blocks the test until the program ends, for five minutes at most.
    run.waitForFinished(300000);
    // A crash or a non-zero exit code prints the program's error output and gives an empty object.
    // The callers notice it when they count the sections: 0 instead of 4.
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
    // The key of the number itself. With "_error" added it is also the key of its error bar.
    const char* key;
};

// The columns whose numbers carry an error bar. The length has none to compare, so the tests
// compare it separately.
constexpr ColumnKey kColumns[] = {
    {PathSectionsTable::PressureDropColumn, "pressure_drop"},
    {PathSectionsTable::BulkInColumn, "bulk_temperature_in"},
    {PathSectionsTable::BulkOutColumn, "bulk_temperature_out"},
    {PathSectionsTable::WallHeatColumn, "wall_heat"},
    {PathSectionsTable::MaxTemperatureColumn, "max_temperature"},
};

// Reads the double stored under a role, not the rounded text of the cell. A missing item gives
// -1e300, so a comparison with a real result fails instead of using a null pointer. An item
// without data under the role reads as 0.
double ValueAt(QTableWidget* table, int row, int column, int role = PathSectionsTable::ValueRole) {
    QTableWidgetItem* item = table->item(row, column);
    return item == nullptr ? -1e300 : item->data(role).toDouble();
}

}  // namespace

class FlowPathTest : public QObject {
    Q_OBJECT

  private slots:
    // Units chosen for the sections are remembered in the settings, so these have to be set up
    // before a test builds its first window.
    void init() { UseScratchSettings(settings_); }

    void meltLineAnswerIsVellmarRunsSectionBySection() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kMeltLine));
        SectionEditor* editor = Editor(window);
        // Opening a case file with sections turns the path on, and the fields of the single tube
        // are then disabled.
        QVERIFY(editor->isChecked());
        QCOMPARE(editor->Table()->rowCount(), 4);
        QVERIFY(!Find<QGroupBox>(&window, "tube_group")->isEnabled());
        QVERIFY(AwaitPathAnswer(window));

        // The program solves the same file on its own, which makes its summary an independent
        // source for the expected numbers.
        const QJsonObject summary = RunSummary(kMeltLine, scratch_.path());
        const QJsonArray sections = summary.value("sections").toArray();
        QCOMPARE(sections.size(), 4);
        QTableWidget* table = window.Headline()->Sections();
        QVERIFY(table->isVisibleTo(&window));
        QCOMPARE(table->rowCount(), 5);  // four sections and the whole path
        // The maximum starts far below any temperature, so the first section replaces it.
        double drop = 0.0, hottest = -1e300;
        for (int k = 0; k < 4; ++k) {
            const QJsonObject s = sections[k].toObject();
            for (const ColumnKey& c : kColumns) {
                const QByteArray where =
                    QByteArray("section ") + QByteArray::number(k + 1) + ", " + c.key;
                // Compared with == and no tolerance: the window and the summary must hold the very
                // same double.
                QVERIFY2(ValueAt(table, k, c.column) == s.value(c.key).toDouble(),
                         where.constData());
                QVERIFY2(ValueAt(table, k, c.column, PathSectionsTable::ErrorRole) ==
                             s.value(QString(c.key) + "_error").toDouble(),
                         where.constData());
                QVERIFY2(table->item(k, c.column)->text().contains(QStringLiteral("±")),
                         where.constData());
            }
            // Lengths are compared in cm, the unit of the table's stored values: the first
            // section's 60 mm is 6.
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
        // In cm the sum is 6 + 6 + 3 + 2.286 = 17.286. The small tolerance allows for rounding in
        // adding the lengths.
        QVERIFY(std::abs(ValueAt(table, 4, PathSectionsTable::LengthColumn) - 17.286) < 1e-12);
        // Only the first eight characters are compared, which tell that the wall is given by a
        // transfer coefficient; the number after them is left open.
        QCOMPARE(table->item(2, PathSectionsTable::WallColumn)->text().left(8),
                 QStringLiteral("wall h ="));
        // The last section is tapered, so its bore is written as two diameters with "to" between
        // them.
        QVERIFY(table->item(3, PathSectionsTable::BoreColumn)->text().contains(" to "));
        // No section of the melt line has a loss at its entry: no column for them.
        QVERIFY(table->isColumnHidden(PathSectionsTable::EntryLossColumn));

        // The plots along z mark the joints at 6, 12 and 15 cm and number the four
        // sections; those across the radius and of residence times mark none.
        auto* plots = window.findChild<PlotsPanel*>();
        QVERIFY(plots != nullptr);
        // The plots may be filled later than the headline, so the test waits for the first joints
        // to appear.
        QTRY_VERIFY_WITH_TIMEOUT(!plots->Joints(AnswerPlot::PressureDrop).empty(), 60000);
        // Joints are running sums of the lengths: 6, 6 + 6 = 12, 12 + 3 = 15. The end of the path
        // at 17.286 is not a joint, so four sections have three.
        const std::vector<double> joints = {6.0, 12.0, 15.0};
        for (const AnswerPlot plot : {AnswerPlot::PressureDrop, AnswerPlot::Temperatures}) {
            const std::vector<double>& shown = plots->Joints(plot);
            QCOMPARE(shown.size(), joints.size());
            for (std::size_t k = 0; k < joints.size(); ++k) {
                QVERIFY(std::abs(shown[k] - joints[k]) < 1e-12);
            }
            // One item for each of the three joints and one number for each of the four sections.
            // Any further item added to these plots changes this count.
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
        // Space toggles a checkable group box that has the focus, which is why the focus is set
        // first.
        QTest::keyClick(Find<QGroupBox>(&window, "flow_path_group"), Qt::Key_Space);
        QVERIFY(!editor->isChecked());
        // Just after the toggle the headline may still hold the path's answer without being stale.
        // Asking for empty sections keeps the wait from ending on it.
        QTRY_VERIFY_WITH_TIMEOUT(!window.Headline()->IsStale() &&
                                     window.Headline()->Answer()->result->inputs.sections.empty(),
                                 120000);
        QVERIFY(!table->isVisibleTo(&window));
        QVERIFY(plots->Joints(AnswerPlot::PressureDrop).empty());
    }

    // The melt line with a loss of 0.5 bar given at the adapter's entry and 100 gf/cm² at
    // the die's: opened, the editor shows them; solved, the table gives each section's loss
    // beside its own drop and the whole path's drop holds them, as vellmar-run's summary
    // and the headline have it; saved, the file gives back the same losses.
    void entryLossesOpenShowRunAndSave() {
        QFile source(kMeltLine);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Cutting at the section headers gives five blocks: block 0 is all that comes before the
        // first section, and blocks 1 to 4 are the sections.
        QStringList blocks = QString::fromUtf8(source.readAll()).split("\n[[section]]");
        QCOMPARE(blocks.size(), 5);
        // The case file names its material relative to its own directory. The copy lies elsewhere,
        // so the path is made absolute.
        blocks[0].replace("\"../materials/", "\"" + kExamples + "/materials/");
        // Block 3 is the third section. The cut takes away the newline before the next header, so
        // the block must still end with one of its own for the added key to start a new line.
        blocks[3] += "entry_loss = \"0.5 bar\"\n";
        blocks[4] += "entry_loss = 100\n";
        const QString lossy = scratch_.filePath("lossy.toml");
        {
            QFile out(lossy);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(blocks.join("\n[[section]]").toUtf8());
        }
        // 0.5 bar is 50000 Pa, and at 98.0665 Pa per gf/cm² that is about 509.858 gf/cm².
        const double halfBar = 50000.0 / 98.0665;  // [gf/cm²]
        const double given[4] = {0.0, 0.0, halfBar, 100.0};
        // The path as the case file reader gives it is the reference for the opened, the saved and
        // the reopened case.
        const FlowPath filePath = ReadCaseFile(lossy.toStdString()).sections;

        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(lossy));
        // The cells are compared with the losses in gf/cm² below, so the editor must be showing
        // that unit.
        QCOMPARE(Editor(window)->UnitBox(SectionField::EntryLoss)->currentText(),
                 QString("gf/cm²"));
        for (int k = 0; k < 4; ++k) {
            const QString shown = Cell(window, k, SectionField::EntryLoss)->text();
            // A section without a loss has an empty cell, not a 0.
            QVERIFY2(
                given[k] == 0.0 ? shown.isEmpty() : std::abs(shown.toDouble() - given[k]) < 1e-12,
                qPrintable(shown));
        }
        QVERIFY(SamePath(window.Case()->CurrentCase()->sections, filePath));
        QVERIFY(AwaitPathAnswer(window));

        const QJsonObject summary = RunSummary(lossy, scratch_.path());
        const QJsonArray sections = summary.value("sections").toArray();
        QCOMPARE(sections.size(), 4);
        QTableWidget* table = window.Headline()->Sections();
        // The column appears as soon as a section has a loss. For the plain melt line it stays
        // hidden.
        QVERIFY(!table->isColumnHidden(PathSectionsTable::EntryLossColumn));
        // Two sums are kept: flowDrop of the sections' own drops, and total with the entry losses
        // added.
        double flowDrop = 0.0, total = 0.0;
        for (int k = 0; k < 4; ++k) {
            const QJsonObject s = sections[k].toObject();
            const QByteArray where = QByteArray("section ") + QByteArray::number(k + 1);
            QVERIFY2(ValueAt(table, k, PathSectionsTable::PressureDropColumn) ==
                         s.value("pressure_drop").toDouble(),
                     where.constData());
            QTableWidgetItem* loss = table->item(k, PathSectionsTable::EntryLossColumn);
            if (given[k] == 0.0) {
                // Where no loss was given, the table shows nothing and the summary leaves the key
                // out.
                QVERIFY2(loss == nullptr || loss->text().isEmpty(), where.constData());
                QVERIFY2(!s.contains("entry_loss"), where.constData());
            } else {
                QVERIFY2(loss != nullptr && loss->data(PathSectionsTable::ValueRole).toDouble() ==
                                                s.value("entry_loss").toDouble(),
                         where.constData());
                QVERIFY2(std::abs(s.value("entry_loss").toDouble() - given[k]) < 1e-12,
                         where.constData());
            }
            flowDrop += s.value("pressure_drop").toDouble();
            total += s.value("pressure_drop").toDouble() + s.value("entry_loss").toDouble();
        }
        const double whole = ValueAt(table, 4, PathSectionsTable::PressureDropColumn);
        const double wholeError =
            ValueAt(table, 4, PathSectionsTable::PressureDropColumn, PathSectionsTable::ErrorRole);
        QCOMPARE(whole, total);
        // The losses of the whole path add up to 509.858 + 100 = 609.858 gf/cm².
        QVERIFY(std::abs(ValueAt(table, 4, PathSectionsTable::EntryLossColumn) -
                         (halfBar + 100.0)) < 1e-9);
        // The headline's pressure drop is the exit station's, losses and all: vellmar-run's,
        // and the whole path's row within its error bar, above the flow's drops alone by the
        // losses.
        const double headline = window.Headline()->Answer()->result->output.PressureDrop.back();
        const double exit = summary.value("exit").toObject().value("pressure_drop").toDouble();
        QCOMPARE(headline, exit);
        // The headline's number and the sum over the sections are reached in different ways, so
        // they need to agree only within the error bar, plus a relative 1e-9 for rounding.
        QVERIFY2(std::abs(headline - whole) <= wholeError + 1e-9 * whole,
                 qPrintable(QString::number(headline - whole)));
        QVERIFY(std::abs(headline - flowDrop - (halfBar + 100.0)) <= wholeError + 1e-9 * whole);
        QVERIFY(!window.Headline()->ValueText("Pressure drop").isEmpty());

        // Saved as opened, the file gives the very same losses back.
        const QString saved = scratch_.filePath("lossy-saved.toml");
        QVERIFY(window.Actions()->SaveCaseAs(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The key is written only for the two sections that have a loss.
        QCOMPARE(QString::fromUtf8(file.readAll()).count("entry_loss"), 2);
        QVERIFY(SamePath(ReadCaseFile(saved.toStdString()).sections, filePath));
        StudioWindow reopened;
        QVERIFY(reopened.OpenCase(saved));
        QVERIFY(SamePath(reopened.Case()->CurrentCase()->sections, filePath));

        // Shown in bar, remembered for the next window; the case holds the same losses.
        QComboBox* unit = Find<QComboBox>(&window, "section_pressure_unit");
        unit->setCurrentIndex(unit->findText("bar"));
        QCOMPARE(Cell(window, 2, SectionField::EntryLoss)->text(), QString("0.5"));
        // 100 gf/cm² is 9806.65 Pa, which is 0.0980665 bar.
        QCOMPARE(Cell(window, 3, SectionField::EntryLoss)->text(), QString("0.0980665"));
        const std::optional<Case> inBar = window.Case()->CurrentCase();
        QVERIFY(inBar);
        // The unit switch rewrote the cell, so a small rounding difference is allowed here, unlike
        // in the comparisons of saved files.
        QVERIFY(std::abs(inBar->sections[2].entryLoss - halfBar) < 1e-9);

        // The first window is still open, so the unit must have been stored when it was chosen and
        // not when the window closes.
        StudioWindow next;
        QCOMPARE(Find<QComboBox>(&next, "section_pressure_unit")->currentText(), QString("bar"));
    }

    void eachEditOfThePathIsOneStepUndoTakesBack() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kMeltLine));
        SectionEditor* editor = Editor(window);
        QUndoStack* history = window.Document()->History();
        // Each step below starts from this path and is undone to it, so the row numbers in the
        // steps refer to the four sections as opened.
        const FlowPath opened = window.Case()->CurrentCase()->sections;

        // One edit, the test of its result, and a name printed on failure. done runs after the
        // edit and again after the redo, so it must not change anything itself.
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
                 // An adiabatic wall has no use for a transfer coefficient, so that cell must also
                 // stop being editable.
                 return p[2].wall.kind == WallKind::Adiabatic &&
                        !(Cell(window, 2, SectionField::HeatTransferCoefficient)->flags() &
                          Qt::ItemIsEditable);
             }},
            {"a section added after the first, like it",
             [&] {
                 // The current row decides where the new section goes: with row 0 current, the
                 // copy lands at index 1 and the path has five sections.
                 editor->Table()->setCurrentCell(0, 0);
                 Find<QPushButton>(&window, "section_add")->click();
             },
             [&](const FlowPath& p) {
                 return p.size() == 5 && p[1].length == opened[0].length &&
                        p[1].wall.temperature == opened[0].wall.temperature;
             }},
            {"the die moved up",
             [&] {
                 // The tapered die in row 3 changes places with the adapter, so the taper is then
                 // found at index 2.
                 editor->Table()->setCurrentCell(3, 0);
                 Find<QPushButton>(&window, "section_up")->click();
             },
             [](const FlowPath& p) { return p[2].Tapered() && !p[3].Tapered(); }},
            {"the first zone removed",
             [&] {
                 // With row 0 gone, the old second zone, whose wall is at 250, becomes the first.
                 editor->Table()->setCurrentCell(0, 0);
                 Find<QPushButton>(&window, "section_remove")->click();
             },
             [](const FlowPath& p) { return p.size() == 3 && p[0].wall.temperature == 250.0; }},
            {"a loss at the die's entry, whatever its wall",
             [&] { EnterCell(window, 3, SectionField::EntryLoss, "100"); },
             [](const FlowPath& p) {
                 return p[3].entryLoss == 100.0 && p[2].entryLoss == 0.0 && p[0].entryLoss == 0.0;
             }},
            {"a loss at the adapter's entry, h to an ambient",
             [&] { EnterCell(window, 2, SectionField::EntryLoss, "2.5 bar"); },
             [](const FlowPath& p) {
                 // 2.5 bar = 250000 Pa at 98.0665 Pa per gf/cm².
                 return std::abs(p[2].entryLoss - 250000.0 / 98.0665) < 1e-9 &&
                        p[3].entryLoss == 0.0;
             }},
            {"lengths in mm",
             [&] {
                 QComboBox* unit = Find<QComboBox>(&window, "section_length_unit");
                 unit->setCurrentIndex(unit->findText("mm"));
             },
             [&](const FlowPath& p) {
                 // A unit switch rewrites the cells (6 cm to 60, 0.4 cm to 4) but must leave the
                 // path's doubles untouched to the bit. It is still a step in the history.
                 return SamePath(p, opened) &&
                        Cell(window, 0, SectionField::Length)->text() == "60" &&
                        Cell(window, 3, SectionField::DiameterOut)->text() == "4";
             }},
        };
        for (const Step& step : steps) {
            // The index is used, not the count: after an undo, a new edit drops the step that
            // could be redone, so the count may stay the same while the index grows by one.
            const int index = history->index();
            step.edit();
            const std::optional<Case> edited = window.Case()->CurrentCase();
            QVERIFY2(edited && step.done(edited->sections), step.name);
            QVERIFY2(history->index() == index + 1, step.name);
            QVERIFY(window.isWindowModified());
            window.Document()->Undo();
            QVERIFY2(SamePath(window.Case()->CurrentCase()->sections, opened), step.name);
            // Undoing the only step brings the history back to its clean state, so the window is
            // no longer marked as modified.
            QVERIFY2(!window.isWindowModified(), step.name);
            window.Document()->Redo();
            QVERIFY2(step.done(window.Case()->CurrentCase()->sections), step.name);
            // The second undo takes back the redone step, which leaves the opened path for the
            // next round.
            window.Document()->Undo();
        }
        // The last step switched the unit to mm, so the undo must have restored the unit box along
        // with the cells.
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
        // The wall's kind is switched first, and the number then goes into the cell that this kind
        // uses.
        EnterCell(window, 0, SectionField::HeatFlux, "0.0125");
        QComboBox* unit = Find<QComboBox>(&window, "section_length_unit");
        // The path is saved while lengths show in mm, so the file must give back the same doubles
        // from another display unit than the one it was opened in.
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
        // A path has its diameters in its sections, so the key of the single tube must not be
        // written beside them.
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
        // Rows count from 0 but messages count sections from 1, so an entry in row 1 expects
        // section[2].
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
            {1, SectionField::EntryLoss, "-1", "section[2].entry_loss: must be 0 or more"},
            {2, SectionField::EntryLoss, "2 mm", "section[3].entry_loss: "},
            {0, SectionField::EntryLoss, "x", "section[1].entry_loss: "},
        };
        for (const Wrong& c : cases) {
            EnterCell(window, c.row, c.field, c.text);
            const QString shown = Editor(window)->MessageText();
            QVERIFY2(shown.contains(QString::fromUtf8(c.message)), qPrintable(shown));
            // The message is also the tooltip of the cell at fault, beside the editor's own
            // message text.
            QVERIFY2(Cell(window, c.row, c.field)->toolTip().contains(QString::fromUtf8(c.message)),
                     c.message);
            // One wrong cell leaves the panel without a case. The headline then counts its answer
            // as stale, and saving is refused.
            QVERIFY(!window.Case()->CurrentCase());
            QVERIFY(window.Headline()->IsStale());
            QVERIFY(Find<QLabel>(&window, "headline_status")->text().contains("wrong"));
            QVERIFY(!window.Actions()->SaveCaseAs(scratch_.filePath("wrong.toml")));
            // One undo repairs the path, so the next entry starts from a valid one and its message
            // cannot come from the cell before.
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
        // The standard solution is picked first, so that turning the path on has something to
        // change.
        standard->click();
        QVERIFY(standard->isChecked());
        QUndoStack* history = window.Document()->History();
        // Counted after the click on the standard solution, so that click's own step is not part
        // of the comparison below.
        const int count = history->count();
        const Case tube = *window.Case()->CurrentCase();

        // Turned on, the path starts as the tube of the fields, with the accurate solution,
        // in one step.
        auto* group = Find<QGroupBox>(&window, "flow_path_group");
        group->setFocus();
        QTest::keyClick(group, Qt::Key_Space);
        QVERIFY(group->isChecked());
        QVERIFY(accurate->isChecked());
        // Turning the path on also switches the solution, and both together must make one step, or
        // a single undo would leave half of the change in place.
        QCOMPARE(history->count(), count + 1);
        std::optional<Case> path = window.Case()->CurrentCase();
        QVERIFY(path);
        QCOMPARE(path->sections.size(), std::size_t{1});
        // A tube has one diameter, so the section takes it at both ends, together with the tube's
        // length and the wall temperature of the fields.
        QCOMPARE(path->sections[0].length, tube.tube.length);
        QCOMPARE(path->sections[0].diameterIn, tube.tube.diameter);
        QCOMPARE(path->sections[0].diameterOut, tube.tube.diameter);
        QCOMPARE(path->sections[0].wall.temperature, tube.temperatures.wall);
        QVERIFY(!Find<QGroupBox>(&window, "tube_group")->isEnabled());
        window.Document()->Undo();
        QVERIFY(!group->isChecked());
        // The same undo that turned the path off also brings the standard solution back.
        QVERIFY(standard->isChecked());
        window.Document()->Redo();

        // The standard solution for a path is refused, saying why.
        standard->click();
        QVERIFY(Editor(window)->MessageText().contains("accurate solution only"));
        // A path with the standard solution gives no case at all, so nothing can be solved until
        // the accurate one is chosen again.
        QVERIFY(!window.Case()->CurrentCase());
        QVERIFY(window.Headline()->IsStale());
        QVERIFY(Find<QLabel>(&window, "headline_status")->text().contains("wrong"));
        accurate->click();
        QVERIFY(Editor(window)->MessageText().isEmpty());

        // Off again, the case is the tube of the fields.
        QTest::keyClick(group, Qt::Key_Space);
        QVERIFY(!group->isChecked());
        path = window.Case()->CurrentCase();
        // Empty sections are what mark a case as a plain tube.
        QVERIFY(path && path->sections.empty());
        QVERIFY(Find<QGroupBox>(&window, "tube_group")->isEnabled());
    }

  private:
    QTemporaryDir settings_;
    // Holds the case files and summaries the tests write. It is shared by all the tests of the
    // class, so file names have to differ where their contents must not be replaced.
    QTemporaryDir scratch_;
};

QTEST_MAIN(FlowPathTest)
#include "test_FlowPath.moc"
