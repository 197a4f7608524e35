/*
 * Asks which input makes a chosen output reach a target, and how strongly the outputs depend on
 * each input. Each run takes the case panel's current case and goes to its own BackgroundTask as a
 * function that computes and returns a delivery; the delivery stores the result in answer_ or
 * sensitivity_ and fills the table from it. The results are kept as computed and formatted on
 * display, so SetUnits can show them again without another solve. A root can be sent back to the
 * case panel, with commits to the document around the change.
 */
#include "studio/InversePanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>

#include "app/CaseEntry.h"
#include "app/QuantityOptions.h"
#include "kernels/Error.h"
#include "report/Headline.h"
#include "report/UnitsDisplay.h"
#include "studio/BackgroundTask.h"
#include "studio/CaseDocument.h"
#include "studio/CasePanel.h"
#include "studio/StudioLocale.h"
#include "units/QuantityFormat.h"
#include "units/QuantityParse.h"
#include "units/UnitError.h"

namespace vellmar::studio {

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Changes only the first character, and only when it is one of a to z: "tube length" becomes "Tube
// length", while an empty text or one that starts with another character comes back as it was.
std::string Capitalised(std::string_view words) {
    std::string text(words);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// The first unit added to the emptied box becomes the selected one, and UnitsOfQuantity puts the
// system's own unit first. Refilling therefore drops a unit the user had picked.
void FillUnits(QComboBox* box, Quantity quantity, UnitSystem system) {
    box->clear();
    for (const std::string& unit : UnitsOfQuantity(quantity, system)) {
        box->addItem(Q(unit));
    }
}

//! The case panel's field an input is typed in, and the unit of its value.
struct InputPlace {
    EntryField field;
    Quantity quantity;
};

InputPlace PlaceOf(InverseInput input) {
    switch (input) {
        case InverseInput::FlowRate:
            return {EntryField::FlowRate, Quantity::VolumeFlowRate};
        case InverseInput::MassFlowRate:
            // Volume and mass flow rate are typed in the same field; the unit written beside the
            // number tells them apart.
            return {EntryField::FlowRate, Quantity::MassFlowRate};
        case InverseInput::TubeLength:
            return {EntryField::TubeLength, Quantity::Length};
        case InverseInput::TubeDiameter:
            return {EntryField::TubeDiameter, Quantity::Length};
        case InverseInput::WallTemperature:
            return {EntryField::WallTemperature, Quantity::Temperature};
        case InverseInput::InletTemperature:
            // Leaves the switch for the return below, so the function ends in a return on each
            // path. With no default label, a compiler that checks switches over enumerations can
            // point out an input added later.
            break;
    }
    return {EntryField::InletTemperature, Quantity::Temperature};
}

// Leaving out the editable flag keeps the cell selectable but closed to typing. The table that the
// item is set in takes ownership of it.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// The asked system's unit comes first, then those of the other systems in the fixed order below,
// without repeats. If cgs and plant share unit a and SI has b, asking for SI gives b, a and asking
// for cgs gives a, b.
std::vector<std::string> UnitsOfQuantity(Quantity quantity, UnitSystem system) {
    std::vector<std::string> units{std::string(UnitText(quantity, system))};
    for (const UnitSystem other : {UnitSystem::Cgs, UnitSystem::Si, UnitSystem::Plant}) {
        const std::string unit(UnitText(quantity, other));
        if (std::find(units.begin(), units.end(), unit) == units.end()) {
            units.push_back(unit);
        }
    }
    return units;
}

InversePanel::InversePanel(CasePanel* panel, CaseDocument* document, QWidget* parent)
    : QWidget(parent), panel_(panel), document_(document) {
    setObjectName(QStringLiteral("inverse_panel"));
    // Two tasks, so that a search and a sensitivity run can be started and stopped independently
    // of each other.
    solveTask_ = new BackgroundTask(this);
    sensitivityTask_ = new BackgroundTask(this);

    auto* question = new QGroupBox(tr("Ask backwards"));
    auto* form = new QFormLayout(question);
    input_ = new QComboBox;
    input_->setObjectName(QStringLiteral("inverse_input"));
    // The entries stand in the order of AllInverseInputs, and InputPicked and Solve use the box's
    // index directly in that list. Sorting the box or putting an entry in between would pick the
    // wrong input; the same holds for the outputs below.
    for (const InverseInput input : AllInverseInputs()) {
        input_->addItem(Q(Capitalised(InputWords(input))), Q(InputKey(input)));
    }
    input_->setAccessibleName(tr("Input to find"));
    form->addRow(tr("Find the"), input_);

    output_ = new QComboBox;
    output_->setObjectName(QStringLiteral("inverse_output"));
    for (const InverseOutput output : AllInverseOutputs()) {
        output_->addItem(Q(OutputWords(output)), Q(OutputKey(output)));
    }
    output_->setAccessibleName(tr("Output to aim at"));
    target_ = new QLineEdit;
    target_->setObjectName(QStringLiteral("inverse_target"));
    target_->setAccessibleName(tr("Target value"));
    target_->setToolTip(tr("The value the output is to reach, in the unit beside it"));
    targetUnit_ = new QComboBox;
    targetUnit_->setObjectName(QStringLiteral("inverse_target_unit"));
    targetUnit_->setAccessibleName(tr("Unit of the target"));
    auto* aim = new QHBoxLayout;
    aim->addWidget(output_, 2);
    aim->addWidget(new QLabel(tr("reaches")));
    aim->addWidget(target_, 1);
    aim->addWidget(targetUnit_);
    form->addRow(tr("so that the"), aim);

    rangeLow_ = new QLineEdit;
    rangeLow_->setObjectName(QStringLiteral("inverse_range_low"));
    rangeLow_->setAccessibleName(tr("Lowest value searched"));
    rangeHigh_ = new QLineEdit;
    rangeHigh_->setObjectName(QStringLiteral("inverse_range_high"));
    rangeHigh_->setAccessibleName(tr("Highest value searched"));
    for (QLineEdit* end : {rangeLow_, rangeHigh_}) {
        end->setPlaceholderText(tr("default"));
        end->setToolTip(
            tr("Leave both empty to search two decades either side of the case's value (100 K "
               "either side for a temperature)"));
    }
    rangeUnit_ = new QComboBox;
    rangeUnit_->setObjectName(QStringLiteral("inverse_range_unit"));
    rangeUnit_->setAccessibleName(tr("Unit of the range"));
    auto* range = new QHBoxLayout;
    range->addWidget(rangeLow_, 1);
    range->addWidget(new QLabel(tr("to")));
    range->addWidget(rangeHigh_, 1);
    range->addWidget(rangeUnit_);
    form->addRow(tr("searched from"), range);

    solve_ = new QPushButton(tr("Solve"));
    solve_->setObjectName(QStringLiteral("inverse_solve"));
    stop_ = new QPushButton(tr("Stop"));
    stop_->setObjectName(QStringLiteral("inverse_stop"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("inverse_status"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(solve_);
    buttons->addWidget(stop_);
    buttons->addWidget(status_, 1);
    form->addRow(buttons);

    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("inverse_message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    form->addRow(message_);

    roots_ = new QTableWidget(0, 4);
    roots_->setObjectName(QStringLiteral("inverse_roots"));
    roots_->setAccessibleName(tr("Roots found"));
    roots_->verticalHeader()->hide();
    // The columns follow their contents and the last one, which holds the buttons and has no
    // heading, takes the rest of the width.
    roots_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    roots_->horizontalHeader()->setStretchLastSection(true);
    form->addRow(roots_);

    auto* hinges = new QGroupBox(tr("What the answer hinges on"));
    auto* hingesLayout = new QVBoxLayout(hinges);
    sensitivities_ = new QPushButton(tr("Compute sensitivities"));
    sensitivities_->setObjectName(QStringLiteral("sensitivities_run"));
    sensitivities_->setToolTip(
        tr("The percent change of each headline output per percent change of each input, "
           "by central differences of accurate solutions, largest first"));
    stopSensitivities_ = new QPushButton(tr("Stop"));
    stopSensitivities_->setObjectName(QStringLiteral("sensitivities_stop"));
    sensitivityStatus_ = new QLabel;
    sensitivityStatus_->setObjectName(QStringLiteral("sensitivities_status"));
    auto* hingeButtons = new QHBoxLayout;
    hingeButtons->addWidget(sensitivities_);
    hingeButtons->addWidget(stopSensitivities_);
    hingeButtons->addWidget(sensitivityStatus_, 1);
    hingesLayout->addLayout(hingeButtons);
    table_ = new QTableWidget;
    table_->setObjectName(QStringLiteral("sensitivities_table"));
    table_->setAccessibleName(tr("Elasticities, largest first"));
    table_->verticalHeader()->hide();
    hingesLayout->addWidget(table_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    // The stretch gives the spare height to the sensitivities, not to the question above.
    layout->addWidget(hinges, 1);

    // Connected after the boxes are filled, so that filling them calls no slot while later widgets
    // are still missing; the direct calls at the end of the constructor fill the unit boxes for
    // the first time.
    connect(input_, &QComboBox::currentIndexChanged, this, &InversePanel::InputPicked);
    connect(output_, &QComboBox::currentIndexChanged, this, &InversePanel::OutputPicked);
    connect(solve_, &QPushButton::clicked, this, &InversePanel::Solve);
    connect(target_, &QLineEdit::returnPressed, this, &InversePanel::Solve);
    connect(stop_, &QPushButton::clicked, solveTask_, &BackgroundTask::Stop);
    connect(sensitivities_, &QPushButton::clicked, this, &InversePanel::ComputeSensitivities);
    connect(stopSensitivities_, &QPushButton::clicked, sensitivityTask_, &BackgroundTask::Stop);
    // However a run ends, the buttons must change back, so each of the three endings leads to
    // SetBusy, as the start does.
    for (BackgroundTask* task : {solveTask_, sensitivityTask_}) {
        connect(task, &BackgroundTask::Started, this, &InversePanel::SetBusy);
        connect(task, &BackgroundTask::Finished, this, &InversePanel::SetBusy);
        connect(task, &BackgroundTask::Stopped, this, &InversePanel::SetBusy);
        connect(task, &BackgroundTask::Failed, this, &InversePanel::SetBusy);
    }
    connect(solveTask_, &BackgroundTask::Stopped, this,
            [this] { status_->setText(tr("Stopped")); });
    // The reason can be long, so it goes to the wrapping message label and the status beside the
    // buttons is emptied.
    connect(solveTask_, &BackgroundTask::Failed, this, [this](const QString& message) {
        status_->clear();
        message_->setText(ShownText(message.toStdString()));
        message_->show();
    });
    connect(sensitivityTask_, &BackgroundTask::Stopped, this,
            [this] { sensitivityStatus_->setText(tr("Stopped")); });
    // This half of the panel has no message label, so a failure is told in its status.
    connect(sensitivityTask_, &BackgroundTask::Failed, this, [this](const QString& message) {
        sensitivityStatus_->setText(ShownText(message.toStdString()));
    });
    InputPicked();
    OutputPicked();
    SetBusy();
}

// The unit boxes are refilled so that the new system's unit is selected in them, and results
// already held are formatted anew.
void InversePanel::SetUnits(UnitSystem units) {
    units_ = units;
    InputPicked();
    OutputPicked();
    if (answer_) {
        ShowAnswer();
    }
    if (sensitivity_) {
        ShowSensitivities();
    }
}

void InversePanel::InputPicked() {
    // currentIndex is -1 when a box has no selection; max turns that into the first entry instead
    // of an index outside the list.
    const InverseInput input = AllInverseInputs()[std::max(0, input_->currentIndex())];
    FillUnits(rangeUnit_, InputQuantity(input), units_);
}

void InversePanel::OutputPicked() {
    const InverseOutput output = AllInverseOutputs()[std::max(0, output_->currentIndex())];
    FillUnits(targetUnit_, OutputQuantity(output), units_);
}

// Asks the tasks whether they are running rather than relying on which signal came, so one slot
// serves both tasks and their four signals.
void InversePanel::SetBusy() {
    solve_->setEnabled(!solveTask_->Running());
    stop_->setEnabled(solveTask_->Running());
    sensitivities_->setEnabled(!sensitivityTask_->Running());
    stopSensitivities_->setEnabled(sensitivityTask_->Running());
}

// Checks the question in order: the case, the target, then the range. The first thing wrong is
// told through refuse and nothing is started; once the question is complete, the search is handed
// to solveTask_.
void InversePanel::Solve() {
    const char separator = StudioSeparator();
    const InverseInput input = AllInverseInputs()[input_->currentIndex()];
    const InverseOutput output = AllInverseOutputs()[output_->currentIndex()];
    message_->hide();
    // A refused question also ends a search still running and clears the roots, so that the reason
    // does not stand above roots that belong to an earlier question.
    const auto refuse = [this](const std::string& why) {
        solveTask_->Stop();
        answer_.reset();
        roots_->setRowCount(0);
        status_->clear();
        message_->setText(ShownText(why));
        message_->show();
    };
    const std::optional<Case> c = panel_->CurrentCase();
    if (!c) {
        refuse("The case has a wrong field: mend it in the case panel first");
        return;
    }
    // Joins the number typed and the unit chosen into one text, such as "12.5 bar", and parses
    // that as the given kind of quantity. A UnitError thrown on the way is caught below and
    // becomes the refusal.
    const auto read = [&](QLineEdit* edit, QComboBox* unit, Quantity kind) {
        return ParseQuantity(
            edit->text().trimmed().toStdString() + ' ' + unit->currentText().toStdString(), kind,
            separator);
    };
    InverseTarget target;
    target.output = output;
    SolveOptions options;
    options.units = units_;
    try {
        // Caught before parsing, so that the message can name the output whose target is missing.
        if (target_->text().trimmed().isEmpty()) {
            refuse("Give the target value of the " + std::string(OutputWords(output)));
            return;
        }
        target.value = read(target_, targetUnit_, OutputQuantity(output));
        const bool low = !rangeLow_->text().trimmed().isEmpty();
        const bool high = !rangeHigh_->text().trimmed().isEmpty();
        // One end alone is refused rather than completed by a guess. With both empty options.range
        // stays unset, which asks for the default range; with both given, the two are read in the
        // one unit beside them.
        if (low != high) {
            refuse("Give both ends of the range searched, or neither for the default range");
            return;
        }
        if (low) {
            options.range = InputRange{read(rangeLow_, rangeUnit_, InputQuantity(input)),
                                       read(rangeHigh_, rangeUnit_, InputQuantity(input))};
        }
    } catch (const UnitError& e) {
        refuse(e.what());
        return;
    }
    status_->setText(tr("Solving…"));
    // Dropped before the search starts, so that a change of units in the meantime finds no answer_
    // and cannot bring the old roots back beside the new question.
    answer_.reset();
    roots_->setRowCount(0);
    // The case, the target and the options are captured by value, so edits in the panel during the
    // search do not reach it. The lambda is mutable because it sets the progress callback in its
    // own copy of the options.
    solveTask_->Start(
        [this, c = *c, input, target, options](const std::function<bool()>& keepGoing) mutable {
            // The solver's progress calls are what carry a stop request into the search: each one
            // returns the task's keepGoing. It is captured by value, since it is stored inside the
            // options.
            options.progress = [keepGoing](const AccurateProgress&) { return keepGoing(); };
            // Held by a shared pointer, so that copying the delivery does not copy the answer. The
            // panel's members are touched only inside the delivery, not during the solve.
            auto answer = std::make_shared<InverseAnswer>(SolveFor(c, input, target, options));
            return BackgroundTask::Delivery([this, answer] {
                answer_ = *answer;
                ShowAnswer();
            });
        });
}

// Needs answer_ to be set, which both callers see to. The kinds and headings come from the answer
// and not from the boxes, where the user may have picked another input or output since the search
// began.
void InversePanel::ShowAnswer() {
    const InverseAnswer& answer = *answer_;
    const Quantity inputKind = InputQuantity(answer.input);
    const Quantity outputKind = OutputQuantity(answer.target.output);
    // The count goes in as %n so that a translation can choose its plural form; %1 and %2 are the
    // ends of the range as the answer reports it.
    status_->setText(answer.roots.empty()
                         ? tr("No root")
                         : tr("%n root(s), searched from %1 to %2", nullptr,
                              static_cast<int>(answer.roots.size()))
                               .arg(ShownText(QuantityText(answer.range.low, inputKind, units_)),
                                    ShownText(QuantityText(answer.range.high, inputKind, units_))));
    QStringList notes;
    if (!answer.message.empty()) {
        notes << ShownText(answer.message);
    }
    for (const std::string& note : answer.notes) {
        notes << tr("Note: %1").arg(ShownText(note));
    }
    message_->setText(notes.join(QLatin1Char('\n')));
    message_->setVisible(!notes.isEmpty());

    // clear removes the headings along with the cells, so they have to be set again below; the
    // four columns themselves stay.
    roots_->clear();
    roots_->setRowCount(static_cast<int>(answer.roots.size()));
    roots_->setHorizontalHeaderLabels(
        {Q(Capitalised(InputWords(answer.input))),
         Q(Capitalised(OutputWords(answer.target.output)) + " reached"), tr("Branch"), QString()});
    for (std::size_t i = 0; i < answer.roots.size(); ++i) {
        const InverseRoot& root = answer.roots[i];
        // A headline item with an empty label, made only to have the value and its uncertainty
        // written by the same formatter as the headline's numbers.
        const HeadlineItem inputItem{"", root.input, inputKind, root.inputUncertainty,
                                     std::nullopt};
        const HeadlineItem outputItem{"", root.output.value, outputKind, root.output.error,
                                      std::nullopt};
        const int row = static_cast<int>(i);
        roots_->setItem(row, 0,
                        Cell(ShownText(HeadlineValueText(inputItem, units_, UnitsDisplay))));
        roots_->setItem(row, 1,
                        Cell(ShownText(HeadlineValueText(outputItem, units_, UnitsDisplay))));
        roots_->setItem(row, 2, Cell(root.branch == Branch::Rising ? tr("rising") : tr("falling")));
        roots_->item(row, 2)->setToolTip(
            root.branch == Branch::Rising
                ? tr("The output grows as the input grows here")
                : tr("The output falls as the input grows here: the melt heats and thins"));
        auto* use = new QPushButton(tr("Use this value"));
        use->setObjectName(QStringLiteral("inverse_use_%1").arg(row));
        use->setToolTip(tr("Put this value into the case panel (undo takes it back)"));
        // The button remembers its row, not its value; UseRoot looks the root up in answer_ when
        // it is clicked.
        connect(use, &QPushButton::clicked, this, [this, row] { UseRoot(row); });
        roots_->setCellWidget(row, 3, use);
    }
}

// Puts one root into the field of the case panel that its input is typed in. The check at the top
// covers an answer that has been dropped, or replaced by one with fewer roots, since the button
// was made.
void InversePanel::UseRoot(int index) {
    if (!answer_ || index < 0 || index >= static_cast<int>(answer_->roots.size())) {
        return;
    }
    const InputPlace place = PlaceOf(answer_->input);
    const double value = answer_->roots[static_cast<std::size_t>(index)].input;
    const char separator = panel_->Separator();
    document_->Commit();  // what was typed before is a step of its own
    // Starts from the whole current entry and replaces one field, so that the rest of the case
    // stays as typed.
    CaseEntry entry = panel_->Entry();
    // The number is written out exactly, with the cgs unit beside it whatever units are on
    // display, so the rounding in the table does not get into the case. The separator is the case
    // panel's own, because that panel has to read the text back.
    entry[place.field] = EntryText{ExactFieldText(value, separator),
                                   std::string(UnitText(place.quantity, UnitSystem::Cgs))};
    panel_->SetEntry(entry);
    // Closes the change as a step of its own, so that one undo takes back the root and nothing
    // typed before it.
    document_->Commit();
}

// Unlike Solve, this leaves the previous table in place: it stays in view through a refusal and
// until the new one is delivered.
void InversePanel::ComputeSensitivities() {
    const std::optional<Case> c = panel_->CurrentCase();
    if (!c) {
        sensitivityStatus_->setText(
            tr("The case has a wrong field: mend it in the case panel first"));
        return;
    }
    sensitivityStatus_->setText(tr("Computing…"));
    sensitivityTask_->Start([this, c = *c](const std::function<bool()>& keepGoing) {
        // keepGoing is captured by reference here because the callback is needed just while
        // Sensitivities runs, within this call. As in Solve, its return value lets a stop request
        // reach the computation.
        auto table = std::make_shared<SensitivityTable>(
            Sensitivities(c, [&keepGoing](const AccurateProgress&) { return keepGoing(); }));
        return BackgroundTask::Delivery([this, table] {
            sensitivity_ = *table;
            ShowSensitivities();
        });
    });
}

// Needs sensitivity_ to be set. Lays out one row for each input: its name, its value, then one
// elasticity for each output, with the columns counted from the table itself.
void InversePanel::ShowSensitivities() {
    const SensitivityTable& table = *sensitivity_;
    const char separator = StudioSeparator();
    sensitivityStatus_->setText(
        tr("%1 accurate solves, relative step %2 of every input; temperatures in kelvin")
            .arg(table.solves)
            .arg(ShownText(FormatNumber(table.step, 3))));
    table_->clear();
    // The name and the value come before the outputs: four outputs make six columns, with the
    // elasticities in columns 2 to 5.
    const int columns = 2 + static_cast<int>(table.outputs.size());
    table_->setColumnCount(columns);
    table_->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headers{tr("Input"), tr("Value")};
    for (const InverseOutput output : table.outputs) {
        headers << Q(Capitalised(OutputWords(output)));
    }
    table_->setHorizontalHeaderLabels(headers);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const SensitivityRow& row = table.rows[r];
        const int at = static_cast<int>(r);
        table_->setItem(at, 0, Cell(Q(row.name)));
        // A row without a unit text is a known quantity and is converted to the units shown. One
        // with a unit text keeps its number and that unit, and the text "-" leaves the number
        // bare.
        const std::string value =
            row.unit.empty()
                ? FormatQuantity(row.value, row.quantity, units_, 6, separator)
                : FormatNumber(row.value, 6, separator) + (row.unit == "-" ? "" : " " + row.unit);
        table_->setItem(at, 1, Cell(Q(value)));
        // An input that was skipped gives its reason in place of numbers, in one cell stretched
        // over the output columns; with six columns it spans four.
        if (!row.skipped.empty()) {
            table_->setItem(at, 2, Cell(ShownText(row.skipped)));
            table_->setSpan(at, 2, 1, columns - 2);
            continue;
        }
        for (std::size_t k = 0; k < row.elasticity.size(); ++k) {
            const double e = row.elasticity[k];
            // The list of errors may be shorter than that of the elasticities: with two
            // elasticities and one error, the second gets 0. An error of 0 means that none is
            // shown, and the number is then written plainly to 4 digits.
            const double error = k < row.elasticityError.size() ? row.elasticityError[k] : 0.0;
            const std::string text =
                error > 0.0 ? ValueWithErrorText(e, error) : FormatNumber(e, 4);
            table_->setItem(at, 2 + static_cast<int>(k), Cell(ShownText(text)));
        }
    }
    // Comes last because the widths are measured from the cells and headings just set.
    table_->resizeColumnsToContents();
}

}  // namespace vellmar::studio
