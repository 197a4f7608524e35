/*
 * Reads up to two axes and the panel's case, runs the sweep in the background and shows its rows
 * as a table and a plot. Run checks the axes before the task starts; the task works on copies and
 * hands back a delivery that stores the axes, the rows and the accurate flag together. ShowTable
 * then fills the table and the list of outputs and calls ShowPlot. Table, plot and exported file
 * all start from the text of CsvText, so they show the same sweep in the same units. Until a first
 * sweep has finished, shown_ is false and there is nothing to show or export.
 */
#include "studio/SweepPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>

#include "app/CaseBatch.h"
#include "app/CaseEntry.h"
#include "app/CaseSweep.h"
#include "app/CommandLine.h"
#include "app/SweepTableFile.h"
#include "files/OutputFile.h"
#include "gui/PlotFrame.h"
#include "kernels/Error.h"
#include "studio/BackgroundTask.h"
#include "studio/CasePanel.h"
#include "studio/StudioLocale.h"
#include "units/QuantityFormat.h"

namespace vellmar::studio {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

//! The numeric inputs an axis may sweep, as vellmar-run's options name them.
std::vector<CommandLineOption> SweepOptions() {
    // The order of this list matters: the input boxes are filled from it, and InputPicked uses a
    // box's index to find the option again.
    std::vector<CommandLineOption> options;
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (option.field != InputField::Edit18) {
            options.push_back(option);
        }
    }
    return options;
}

//! The case panel's field of a run field: the two share their order.
EntryField EntryOf(InputField field) {
    // The cast compiles whatever the two enums hold, so a value added to one must be added at the
    // same place in the other, or the labels and units of another field appear.
    return static_cast<EntryField>(static_cast<int>(field));
}

// Leaving out the editable flag makes the cell read-only while its text can still be selected. The
// table that receives the item owns it.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// The task is made before the buttons are connected, as the connections and the closing SetBusy
// use it. Each axis row is complete before its InputPicked call, which needs both the input and
// the unit box.
SweepPanel::SweepPanel(CasePanel* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("sweep_panel"));
    task_ = new BackgroundTask(this);

    auto* axes = new QGridLayout;
    // The first entry of each pair is an option name, looked up in the box's data; the second is
    // the text of the values. 1:10:10 gives the ten values 1, 2, ... 10, and the list of three
    // temperatures gives three curves once the second axis is ticked.
    const char* defaults[2][2] = {{"flow-rate", "1:10:10"}, {"wall-temperature", "260,280,300"}};
    for (int a = 0; a < 2; ++a) {
        AxisRow& row = axisRows_[static_cast<std::size_t>(a)];
        const QString prefix = QStringLiteral("sweep_axis%1").arg(a + 1);
        if (a == 0) {
            axes->addWidget(new QLabel(tr("First axis")), a, 0);
        } else {
            // Only this row gets a check box. On the first axis the pointer stays null, which Run
            // takes as an axis that is in use.
            row.use = new QCheckBox(tr("Second axis"));
            row.use->setObjectName(prefix + QStringLiteral("_on"));
            row.use->setToolTip(tr("One curve per value of the second axis"));
            axes->addWidget(row.use, a, 0);
        }
        row.input = new QComboBox;
        row.input->setObjectName(prefix + QStringLiteral("_input"));
        row.input->setAccessibleName(tr("Input of axis %1").arg(a + 1));
        for (const CommandLineOption& option : SweepOptions()) {
            // The label is what the user sees, the option name is kept as data. Run builds the
            // axis text from the data, so the wording of a label has no effect on the parsing.
            row.input->addItem(Q(InfoOf(EntryOf(option.field)).label), Q(option.name));
        }
        row.input->setCurrentIndex(row.input->findData(QString::fromLatin1(defaults[a][0])));
        row.values = new QLineEdit(ShownText(defaults[a][1]));
        row.values->setObjectName(prefix + QStringLiteral("_values"));
        row.values->setAccessibleName(tr("Values of axis %1").arg(a + 1));
        row.values->setToolTip(
            tr("FIRST:LAST:COUNT (evenly spaced), log:FIRST:LAST:COUNT (evenly in the "
               "logarithm) or a list of values; bare numbers are in the unit beside"));
        row.unit = new QComboBox;
        row.unit->setObjectName(prefix + QStringLiteral("_unit"));
        row.unit->setAccessibleName(tr("Unit of axis %1").arg(a + 1));
        axes->addWidget(row.input, a, 1);
        axes->addWidget(row.values, a, 2);
        axes->addWidget(row.unit, a, 3);
        connect(row.input, &QComboBox::currentIndexChanged, this,
                [this, a] { InputPicked(axisRows_[static_cast<std::size_t>(a)]); });
        // The default input was picked before the signal was connected, so the units are filled by
        // this direct call the first time.
        InputPicked(row);
    }
    axes->setColumnStretch(2, 1);

    run_ = new QPushButton(tr("Run sweep"));
    run_->setObjectName(QStringLiteral("sweep_run"));
    stop_ = new QPushButton(tr("Stop"));
    stop_->setObjectName(QStringLiteral("sweep_stop"));
    export_ = new QPushButton(tr("Export CSV…"));
    export_->setObjectName(QStringLiteral("sweep_export"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("sweep_status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(stop_);
    buttons->addWidget(export_);
    buttons->addWidget(status_, 1);

    table_ = new QTableWidget;
    table_->setObjectName(QStringLiteral("sweep_table"));
    table_->setAccessibleName(tr("Rows of the sweep"));
    table_->verticalHeader()->hide();

    auto* plotSide = new QWidget;
    auto* plotLayout = new QVBoxLayout(plotSide);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotOutput_ = new QComboBox;
    plotOutput_->setObjectName(QStringLiteral("sweep_plot_output"));
    plotOutput_->setAccessibleName(tr("Output plotted"));
    plot_ = MakeTitledPlot(plotSide, tr("Sweep"));
    plot_->setObjectName(QStringLiteral("sweep_plot"));
    plot_->setLocale(PlotLocale());
    plot_->setMinimumHeight(220);
    plotLayout->addWidget(plotOutput_);
    plotLayout->addWidget(plot_, 1);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(table_);
    split->addWidget(plotSide);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(axes);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);

    connect(run_, &QPushButton::clicked, this, &SweepPanel::Run);
    connect(stop_, &QPushButton::clicked, task_, &BackgroundTask::Stop);
    connect(export_, &QPushButton::clicked, this, &SweepPanel::ExportClicked);
    connect(plotOutput_, &QComboBox::currentIndexChanged, this, &SweepPanel::ShowPlot);
    connect(task_, &BackgroundTask::Started, this, &SweepPanel::SetBusy);
    connect(task_, &BackgroundTask::Finished, this, &SweepPanel::SetBusy);
    // The count may be short of the total, as in 12 of 30: finished_ holds the last number the
    // worker reported.
    connect(task_, &BackgroundTask::Stopped, this, [this] {
        SetBusy();
        status_->setText(tr("Stopped after %1 of %2 cases").arg(finished_.load()).arg(total_));
    });
    connect(task_, &BackgroundTask::Failed, this, [this](const QString& message) {
        SetBusy();
        status_->setText(ShownText(message.toStdString()));
    });
    // No task runs yet and nothing is shown, so this leaves Run enabled and Stop and Export
    // disabled.
    SetBusy();
}

// Refills the unit box for the input now picked. An index of -1, no selection, is taken as the
// first option.
void SweepPanel::InputPicked(AxisRow& row) {
    const std::vector<CommandLineOption> options = SweepOptions();
    const int index = std::max(0, row.input->currentIndex());
    const EntryField field = EntryOf(options[static_cast<std::size_t>(index)].field);
    row.unit->clear();
    const std::vector<std::string> units = EntryUnits(field);
    for (const std::string& unit : units) {
        row.unit->addItem(Q(unit));
    }
    // An input without units leaves an empty, disabled box; Run reads the disabled state as values
    // to be passed on unconverted.
    row.unit->setEnabled(!units.empty());
    // Preselects the unit that belongs to the panel's unit system. findText gives -1 when the list
    // lacks it, and the first unit is taken then.
    const int shown = row.unit->findText(Q(EntryUnitOf(field, units_)));
    row.unit->setCurrentIndex(std::max(0, shown));
}

// The stored rows are written out again in the new units, with no new sweep. The unit boxes of the
// axes keep their choice until an input is picked again.
void SweepPanel::SetUnits(UnitSystem units) {
    units_ = units;
    if (shown_) {
        ShowTable();
    }
}

void SweepPanel::SetBusy() {
    run_->setEnabled(!task_->Running());
    stop_->setEnabled(task_->Running());
    // Export needs a finished sweep as well as an idle task, so the delivery calls this again once
    // it has set shown_.
    export_->setEnabled(!task_->Running() && shown_);
}

// Everything that can be wrong with the input is found here, before Start. The table, the plot and
// the rows of the last finished sweep stay as they are until a new delivery replaces them.
void SweepPanel::Run() {
    const char separator = panel_->Separator();
    const std::optional<Case> c = panel_->CurrentCase();
    if (!c) {
        status_->setText(tr("The case has a wrong field: mend it in the case panel first"));
        return;
    }
    std::vector<SweepAxis> axes;
    std::size_t total = 0;
    try {
        for (const AxisRow& row : axisRows_) {
            if (row.use != nullptr && !row.use->isChecked()) {
                continue;
            }
            // Bare numbers in the field's own unit are the option's values as they stand.
            const bool ownUnit = !row.unit->isEnabled() || row.unit->currentIndex() == 0;
            const std::string values = SweepValuesInUnit(
                row.values->text().toStdString(),
                ownUnit ? std::string() : row.unit->currentText().toStdString(), separator);
            // Joins the option name and the values in the form the parser reads: the first row's
            // defaults, in the field's own unit, give flow-rate=1:10:10.
            const std::string spec =
                row.input->currentData().toString().toStdString() + '=' + values;
            SweepAxis axis = ParseSweepAxis(spec, separator);
            // Comparing with the front axis is enough for two rows. The error joins those of the
            // parser in the catch below, so all are shown in the same way.
            if (!axes.empty() && axes.front().field == axis.field) {
                throw SweepError(axis.name + " is on both axes; give its values in one axis");
            }
            axes.push_back(std::move(axis));
        }
        // Counted inside the try, so that a SweepError thrown by the count reaches the status line
        // too.
        total = SweepCaseCount(axes);
    } catch (const SweepError& e) {
        // Run is public and may be called while a sweep is running, although its button is
        // disabled then. The message is set after Stop because the handler of Stopped writes to
        // the same label.
        task_->Stop();
        status_->setText(ShownText(e.what()));
        return;
    }
    // Both counters are set before Start, as the progress reports and the Stopped message read
    // them.
    total_ = total;
    finished_ = 0;
    status_->setText(tr("0 of %1 cases").arg(total));
    // The base is built from the case as it is now and captured by value, so edits in the case
    // panel do not reach a running sweep.
    const SweepBase base = SweepBaseOfCase(*c, separator);
    task_->Start([this, axes, base](const std::function<bool()>& keepGoing) {
        const std::uint64_t generation = task_->Generation();
        CaseBatchOptions options;
        options.threads = AvailableProcessors();
        options.keepGoing = keepGoing;
        // Called during the sweep, away from the widgets' thread: the atomic count is written
        // directly, but the label must be changed through Post. The generation tells Post which
        // run the report belongs to.
        options.progress = [this, generation](std::size_t finished) {
            finished_ = finished;
            task_->Post(generation, [this, finished] {
                status_->setText(tr("%1 of %2 cases").arg(finished).arg(total_));
            });
        };
        // Held by a shared pointer so that the delivery can carry the rows without copying them;
        // they are moved out when it runs.
        auto rows = std::make_shared<std::vector<SweepRow>>(RunSweep(axes, base, options));
        // A stopped sweep ends in an exception instead of a delivery, so a partial set of rows
        // never replaces the last finished one.
        if (!keepGoing()) {
            throw RunCancelled("the sweep was stopped");
        }
        // Taken from the base that was run, not from the panel, whose solution may have been
        // changed since.
        const bool accurate = base.base.solution.kind == SolutionKind::Accurate;
        return BackgroundTask::Delivery([this, axes, rows, accurate] {
            // These four members describe one sweep and change together, because CsvText reads
            // them together.
            axes_ = axes;
            rows_ = std::move(*rows);
            accurate_ = accurate;
            shown_ = true;
            // A case that did not complete keeps its row. With 28 of 30 completed the table still
            // has 30 rows, and the status line gives both numbers.
            std::size_t completed = 0;
            for (const SweepRow& row : rows_) {
                completed += row.outcome.kind == BatchOutcome::Kind::Completed ? 1 : 0;
            }
            status_->setText(
                completed == rows_.size()
                    ? tr("%1 cases").arg(rows_.size())
                    : tr("%1 of %2 cases completed; the status column says why the others did "
                         "not")
                          .arg(completed)
                          .arg(rows_.size()));
            // The table and the plot are filled before Shown is emitted, so its receivers find the
            // new sweep in place.
            ShowTable();
            SetBusy();
            emit Shown();
        });
    });
}

// Written anew from the stored rows on each call, which is why a change of units needs no further
// bookkeeping.
std::string SweepPanel::CsvText() const {
    if (!shown_) {
        return {};
    }
    return SweepTableText(axes_, rows_, accurate_, units_);
}

// Reads the CSV text back instead of formatting the rows a second time. The columns are the axes,
// the outputs, the status and the message, in that order.
void SweepPanel::ShowTable() {
    const SweepTableData data = ParseSweepTable(CsvText(), "sweep");
    const char separator = StudioSeparator();
    QStringList headers;
    for (const std::string& name : data.axes) {
        headers << Q(name);
    }
    for (const std::string& name : data.outputs) {
        headers << Q(name);
    }
    headers << tr("status") << tr("message");
    // This also drops the header items, so the labels are set after it.
    table_->clear();
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(static_cast<int>(rows_.size()));
    // Numbers come from the parsed text, status and message from rows_; row r must mean the same
    // case in both, and the loop ends with the shorter of the two.
    for (std::size_t r = 0; r < rows_.size() && r < data.axisValues.size(); ++r) {
        int column = 0;
        const int at = static_cast<int>(r);
        for (const double value : data.axisValues[r]) {
            table_->setItem(at, column++, Cell(Q(FormatNumber(value, 6, separator))));
        }
        // An output without a value gives a blank cell, not a zero.
        for (const std::optional<double>& value : data.outputValues[r]) {
            table_->setItem(at, column++,
                            Cell(value ? Q(FormatNumber(*value, 6, separator)) : QString()));
        }
        // The running column now stands behind the last output: with two axes and five outputs the
        // status goes to column 7 and the message to column 8.
        table_->setItem(at, column++, Cell(Q(SweepStatusWord(rows_[r].outcome.kind))));
        table_->setItem(at, column, Cell(ShownText(rows_[r].outcome.message)));
    }
    table_->resizeColumnsToContents();

    // The plot's choice survives a new table whose columns are the same.
    const QString chosen = plotOutput_->currentText();
    // Clearing and refilling the box would change its index and call ShowPlot in the middle of the
    // update. With the signals blocked the plot is drawn once, by the call at the end.
    plotOutput_->blockSignals(true);
    plotOutput_->clear();
    for (std::size_t k = 0; k < data.outputs.size(); ++k) {
        // Error columns stay in the table but are not offered for plotting. The item's data keeps
        // the column number, since the two counts drift apart: of a, a_error and b, b is item 1
        // with data 2.
        if (data.outputs[k].find("_error") == std::string::npos) {
            plotOutput_->addItem(Q(data.outputs[k]), static_cast<int>(k));
        }
    }
    // An output that is no longer in the list gives -1, and the first one is chosen.
    const int keep = plotOutput_->findText(chosen);
    plotOutput_->setCurrentIndex(std::max(0, keep));
    plotOutput_->blockSignals(false);
    ShowPlot();
}

// Draws the chosen output afresh. The old curves go first, so with no sweep or no choice an empty
// plot is left.
void SweepPanel::ShowPlot() {
    plot_->clearGraphs();
    if (!shown_ || plotOutput_->currentIndex() < 0) {
        plot_->replot();
        return;
    }
    const SweepTableData data = ParseSweepTable(CsvText(), "sweep");
    const auto output = static_cast<std::size_t>(plotOutput_->currentData().toInt());
    const std::vector<SweepCurve> curves = SweepCurves(data, output);
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                     QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
                                     QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b)};
    for (std::size_t k = 0; k < curves.size(); ++k) {
        QCPGraph* graph = plot_->addGraph();
        graph->setName(ShownText(curves[k].label));
        graph->setData(QVector<double>(curves[k].x.begin(), curves[k].x.end()),
                       QVector<double>(curves[k].y.begin(), curves[k].y.end()));
        // The six colours repeat: the seventh curve, k = 6, has the colour of the first.
        const QColor colour = colours[k % std::size(colours)];
        graph->setPen(QPen(colour, 2.0));
        // Discs are drawn only on curves with few enough points; longer ones are a plain line.
        if (curves[k].x.size() <= static_cast<std::size_t>(MostMarkedPoints)) {
            graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 6));
        }
    }
    plot_->legend->setVisible(curves.size() > 1);
    StyleAxis(plot_->xAxis, data.axes.empty() ? QString() : Q(data.axes.front()));
    StyleAxis(plot_->yAxis, Q(data.outputs.at(output)));
    // The ranges are fitted after all curves are added, so that they cover every one.
    plot_->rescaleAxes();
    plot_->replot();
}

// The text goes to a ReplacedFile and takes effect with Commit; a FileError leaves before that.
// `error` may be null when the caller wants only the result.
bool SweepPanel::ExportCsv(const QString& path, QString* error) {
    if (!shown_) {
        if (error != nullptr) {
            *error = tr("No sweep has finished yet");
        }
        return false;
    }
    try {
        ReplacedFile file;
        file.Open(path.toStdString());
        file.Write(CsvText());
        file.Commit();
    } catch (const FileError& e) {
        if (error != nullptr) {
            *error = QString::fromStdString(e.what());
        }
        return false;
    }
    return true;
}

void SweepPanel::ExportClicked() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export the sweep's table"),
                                     QStringLiteral("sweep.csv"), tr("CSV tables (*.csv)"));
    // An empty path means the dialog was cancelled; the status line keeps its text.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    // The condition is evaluated first, so `error` is already filled when the last operand reads
    // it.
    status_->setText(ExportCsv(path, &error) ? tr("Table written to %1").arg(path) : error);
}

}  // namespace vellmar::studio
