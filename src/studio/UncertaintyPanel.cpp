/*
 * Carries the covariance of a material's parameters through the case in the background and shows,
 * for each output, the numerical error beside the material's interval. CaseChanged follows the
 * case panel: it decides whether the computation can be asked for and marks an answer already
 * shown as stale. Compute copies the case and the covariance into the task, whose delivery stores
 * the answer and calls ShowAnswer. ShowAnswer works from answer_, units_ and stale_ alone, so a
 * change of units needs no new solve. caseChanges_ links the two paths: it tells a delivery
 * whether the case has changed since its start.
 */
#include "studio/UncertaintyPanel.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <string>

#include "app/CaseRunner.h"
#include "inverse/UncertaintyCommand.h"
#include "kernels/Error.h"
#include "report/Headline.h"
#include "report/UnitsDisplay.h"
#include "studio/BackgroundTask.h"
#include "studio/CasePanel.h"
#include "studio/StudioLocale.h"
#include "units/QuantityFormat.h"

namespace vellmar::studio {

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Makes the first letter a capital for the table's first column. Only a to z is shifted, without
// regard to the locale: p, 112, becomes 112 - 97 + 65 = 80, P. Other first characters stay as they
// are.
QString Label(InverseOutput output) {
    std::string words(OutputWords(output));
    if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') {
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    }
    return Q(words);
}

}  // namespace

// The task and all widgets exist before CaseChanged is called at the end, since that call sets the
// tool tip and the state of the buttons.
UncertaintyPanel::UncertaintyPanel(CasePanel* panel, QWidget* parent)
    : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("uncertainty_panel"));
    task_ = new BackgroundTask(this);

    auto* group = new QGroupBox(tr("The material's uncertainty in the answer"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(layout->contentsMargins().left(), 0,
                               layout->contentsMargins().right(),
                               layout->contentsMargins().bottom());
    layout->addWidget(group);
    run_ = new QPushButton(tr("Material uncertainty"));
    run_->setObjectName(QStringLiteral("uncertainty_run"));
    stop_ = new QPushButton(tr("Stop"));
    stop_->setObjectName(QStringLiteral("uncertainty_stop"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("uncertainty_status"));
    status_->setMinimumWidth(1);  // a long message is cut, not widening the view
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(stop_);
    buttons->addWidget(status_, 1);
    groupLayout->addLayout(buttons);
    table_ = new QTableWidget(0, 3);
    table_->setObjectName(QStringLiteral("uncertainty_table"));
    table_->setAccessibleName(tr("Outputs with their numerical error and the material's interval"));
    table_->setHorizontalHeaderLabels(
        {tr("Output"), tr("Value ± numerical error"), tr("95 % from the material")});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    // As tall as its three rows, the notes beneath it.
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // With Maximum the height the table asks for is also its upper limit; spare height goes to the
    // stretch at the end of the group.
    table_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    groupLayout->addWidget(table_);
    // Which part dominates, in words; the dominant cell of each row is bold besides.
    dominant_ = new QLabel;
    dominant_->setObjectName(QStringLiteral("uncertainty_dominant"));
    dominant_->setWordWrap(true);
    groupLayout->addWidget(dominant_);
    about_ = new QLabel;
    about_->setObjectName(QStringLiteral("uncertainty_about"));
    about_->setWordWrap(true);
    about_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    groupLayout->addWidget(about_);
    groupLayout->addStretch(1);

    connect(run_, &QPushButton::clicked, this, &UncertaintyPanel::Compute);
    connect(stop_, &QPushButton::clicked, task_, &BackgroundTask::Stop);
    connect(task_, &BackgroundTask::Started, this, &UncertaintyPanel::SetBusy);
    connect(task_, &BackgroundTask::Finished, this, &UncertaintyPanel::SetBusy);
    // Stopping changes only the status line and the buttons. An earlier answer stays in the table.
    connect(task_, &BackgroundTask::Stopped, this, [this] {
        status_->setText(tr("Stopped"));
        SetBusy();
    });
    connect(task_, &BackgroundTask::Failed, this, [this](const QString& message) {
        status_->setText(ShownText(message.toStdString()));
        SetBusy();
    });
    connect(panel_, &CasePanel::Changed, this, &UncertaintyPanel::CaseChanged);
    CaseChanged();
    stale_ = false;
    status_->clear();
}

// Formats the stored answer again. One that is stale stays marked so, because ShowAnswer reads
// stale_.
void UncertaintyPanel::SetUnits(UnitSystem units) {
    units_ = units;
    if (answer_) {
        ShowAnswer();
    }
}

void UncertaintyPanel::CaseChanged() {
    // Counts every change, also while a task is running, when there may be no answer yet that
    // could be marked.
    ++caseChanges_;
    const std::optional<Case> c = panel_->CurrentCase();
    const Material* material = c ? c->material.material.get() : nullptr;
    // A case with a wrong field gives no material here, so it counts as unavailable just like a
    // material without a covariance.
    available_ = material != nullptr && material->uncertainty.has_value();
    if (available_) {
        run_->setToolTip(
            tr("Carry the covariance of the material's fitted parameters through the case, "
               "solved with the accurate solution: two solves per parameter"));
    } else if (!c) {
        // This text has a second use: Compute shows the button's tool tip when it finds no
        // covariance.
        run_->setToolTip(tr("The case has a wrong field: mend it in the case panel first"));
    } else {
        run_->setToolTip(
            tr("The material carries no covariance of its parameters ([uncertainty]): fit it "
               "with vellmar-fit to get one"));
    }
    // Only the first change after an answer has to mark it. The old numbers stay readable in the
    // disabled table until a new answer comes.
    if (answer_ && !stale_) {
        stale_ = true;
        status_->setText(tr("stale: the case changed; ask again for its uncertainty"));
        table_->setEnabled(false);
    }
    SetBusy();
}

void UncertaintyPanel::SetBusy() {
    // A focused button that is disabled hands the focus to the next in the chain, and the
    // scroll area scrolls to wherever that is: the focus goes to its partner first, which
    // keeps the view where the user pressed.
    const bool running = task_->Running();
    if (running) {
        stop_->setEnabled(true);
        if (run_->hasFocus()) {
            stop_->setFocus();
        }
        run_->setEnabled(false);
    } else {
        run_->setEnabled(available_);
        // Without a covariance Run stays disabled and could not hold the focus, so it is not given
        // it.
        if (stop_->hasFocus() && available_) {
            run_->setFocus();
        }
        stop_->setEnabled(false);
    }
}

// Checks the case again rather than relying on the button's state, since the covariance itself is
// needed here. Both early returns leave the shown answer untouched.
void UncertaintyPanel::Compute() {
    std::optional<Case> c = panel_->CurrentCase();
    if (!c) {
        status_->setText(tr("The case has a wrong field: mend it in the case panel first"));
        return;
    }
    const Material* material = c->material.material.get();
    const std::optional<ParameterCovariance> covariance =
        material != nullptr ? MaterialCovariance(*material) : std::nullopt;
    if (!covariance) {
        status_->setText(run_->toolTip());
        return;
    }
    // The propagation differentiates the accurate solution; the case is solved with it
    // whichever solution its panel chose.
    c->solution.kind = SolutionKind::Accurate;
    status_->setText(tr("Solving the case…"));
    // Remembered for the delivery: if the count is 4 now and 5 when the answer arrives, the case
    // was edited during the solves.
    const std::uint64_t changes = caseChanges_;
    // The case and the covariance are captured as copies, so the panel can be edited while the
    // task runs.
    task_->Start(
        [this, c = *c, covariance = *covariance, changes](const std::function<bool()>& keepGoing) {
            const std::uint64_t generation = task_->Generation();
            CaseRunOptions options;
            // Hands the answer of keepGoing back to the solver at each progress report, so a stop
            // can take effect within a solve. The same is done below for the solves of the
            // propagation.
            options.progress = [&keepGoing](const AccurateProgress&) { return keepGoing(); };
            // The case itself is solved first; the propagation starts from this result.
            const CaseResult run = RunCase(c, options);
            UncertaintyProgress progress;
            progress.solve = [&keepGoing](const AccurateProgress&) { return keepGoing(); };
            // Reports come from the task, so the label is changed through Post, with the
            // generation of the run they belong to.
            progress.solved = [this, generation](int done, int planned) {
                task_->Post(generation, [this, done, planned] {
                    status_->setText(tr("%1 of %2 accurate solves").arg(done).arg(planned));
                });
            };
            auto answer = std::make_shared<PropagatedUncertainty>(
                PropagateUncertainty(run, covariance, progress));
            return BackgroundTask::Delivery([this, answer, changes] {
                // Both members are set before ShowAnswer, which reads them. An answer to a case
                // that has since changed is still shown, but marked stale.
                answer_ = *answer;
                stale_ = changes != caseChanges_;
                ShowAnswer();
                // The answer's lines reflow the view it sits in: keep it in sight once
                // they have settled.
                QTimer::singleShot(50, this, [this] {
                    // Climbs to the nearest scroll area around the panel; without one nothing
                    // happens. The buttons are asked for last, so they win where the notes and the
                    // buttons do not both fit. The panel is the timer's context, so the call is
                    // dropped if the panel is gone by then.
                    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
                        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                            scroll->ensureWidgetVisible(about_);
                            scroll->ensureWidgetVisible(run_);
                            break;
                        }
                    }
                });
            });
        });
}

// Needs answer_ to be set: SetUnits checks it and the delivery has just filled it.
void UncertaintyPanel::ShowAnswer() {
    const PropagatedUncertainty& u = *answer_;
    QStringList parameters;
    for (std::size_t i = 0; i < u.parameters.size(); ++i) {
        // The index is checked against the flags too; a parameter without a flag is shown without
        // ln.
        const bool log = i < u.logarithmic.size() && u.logarithmic[i];
        parameters << (log ? QStringLiteral("ln ") : QString()) + Q(u.parameters[i]);
    }
    // A whole number of degrees of freedom is written as an integer, 12 and not 12.0, and one such
    // as 7.5 with three significant digits. Without any the coverage is described as normal.
    const bool whole = u.dof && std::round(*u.dof) == *u.dof;
    const QString coverage =
        u.dof ? tr("Student's t with %1 degrees of freedom, k = %2")
                    .arg(whole ? QString::number(static_cast<long long>(*u.dof))
                               : ShownText(SignificantText(*u.dof, 3)),
                         ShownText(SignificantText(u.coverageFactor, 4)))
              : tr("normal, k = %1").arg(ShownText(SignificantText(u.coverageFactor, 4)));
    // The two strings fill %1 and %2 in one step, and the number of solves then fills %3.
    QStringList lines{tr("From the covariance of %1 (%2), carried through the accurate "
                         "solution; %3 forward solves.")
                          .arg(parameters.join(QStringLiteral(", ")), coverage)
                          .arg(u.solves)};
    for (const std::string& note : u.notes) {
        lines << tr("Note: %1").arg(ShownText(note));
    }
    about_->setText(lines.join(QLatin1Char('\n')));

    // Rows are reused from one answer to the next. Each setItem below replaces the old cell, so
    // bold type from an earlier answer does not linger.
    table_->setRowCount(static_cast<int>(u.outputs.size()));
    QStringList verdicts;
    for (std::size_t k = 0; k < u.outputs.size(); ++k) {
        const UncertainOutput& o = u.outputs[k];
        const int row = static_cast<int>(k);
        // The label is left empty because only the text of the value and its error is taken from
        // this item.
        const HeadlineItem item{"", o.value, OutputQuantity(o.output), o.numericalError,
                                std::nullopt};
        table_->setItem(row, 0, Cell(Label(o.output)));
        table_->setItem(row, 1, Cell(ShownText(HeadlineValueText(item, units_, UnitsDisplay))));
        table_->setItem(row, 2, Cell(ShownText(MaterialIntervalText(o, units_))));
        // Column 2 holds the material's interval and column 1 the value with its numerical error.
        // The cell is fetched from the table, so this must come after both were set.
        QTableWidgetItem* bold = table_->item(row, o.MaterialDominates() ? 2 : 1);
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
        // Asks the same MaterialDominates as the bold type, so the sentence and the table agree.
        verdicts << tr("%1: %2").arg(
            Q(OutputWords(o.output)),
            o.MaterialDominates() ? tr("the material's uncertainty") : tr("the numerical error"));
    }
    dominant_->setText(tr("Dominant: %1").arg(verdicts.join(QStringLiteral("; "))));
    // Enables the table again after CaseChanged had disabled it, unless the case changed while
    // this answer was being computed.
    table_->setEnabled(!stale_);
    status_->setText(stale_ ? tr("stale: the case changed; ask again for its uncertainty")
                            : tr("Done: %1 forward solves").arg(u.solves));
}

}  // namespace vellmar::studio
