/*
 * Shows the newest answer as a form of labelled values in the units chosen, with its warnings and
 * its table of path sections. ShowAnswer stores the answer and calls Render, which builds the rows
 * anew; a change of units calls Render on the same stored answer, so nothing is solved again.
 * MarkStale leaves the numbers in place but disables them, and ShowFailure hides them behind a
 * message. These paths end in SetStatus, which turns the stale flag into the status text and the
 * enabled state.
 */
#include "studio/HeadlinePanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QVBoxLayout>

#include "report/UnitsDisplay.h"
#include "studio/PathSectionsTable.h"
#include "studio/StudioLocale.h"
#include "units/QuantityFormat.h"

namespace vellmar::studio {

namespace {

const QString kUnitsKey = QStringLiteral("headline/units");

}  // namespace

// For example "Pressure drop (tube)" becomes "pressure_drop_tube_", loses its last underscore and
// comes out as "value_pressure_drop_tube". Letters outside a to z count as other characters.
QString ValueObjectName(const QString& label) {
    QString name = label.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    while (name.endsWith(QLatin1Char('_'))) {
        name.chop(1);
    }
    return QStringLiteral("value_") + name;
}

HeadlinePanel::HeadlinePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("headline"));
    units_ = new QComboBox(this);
    units_->setObjectName(QStringLiteral("display_units"));
    units_->addItem(tr("cgs (the window's units)"), QStringLiteral("cgs"));
    units_->addItem(tr("SI"), QStringLiteral("si"));
    units_->addItem(tr("plant (mm, bar, kg/h, ℃)"), QStringLiteral("plant"));
    units_->setToolTip(tr("The units the answer is shown in; the inputs keep their own"));
    units_->setAccessibleName(tr("Units of the answer"));
    // findData gives -1 for a setting that is missing or names no entry, and the first entry, cgs,
    // is then chosen.
    const int remembered = units_->findData(QSettings().value(kUnitsKey).toString());
    units_->setCurrentIndex(remembered >= 0 ? remembered : 0);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("headline_status"));
    solution_ = new QLabel(this);
    solution_->setObjectName(QStringLiteral("headline_solution"));
    values_ = new QWidget(this);
    form_ = new QFormLayout(values_);
    form_->setContentsMargins(0, 0, 0, 0);
    failure_ = new QLabel(this);
    failure_->setObjectName(QStringLiteral("headline_failure"));
    failure_->setWordWrap(true);
    failure_->setStyleSheet(QStringLiteral("color: #b00020;"));
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failure_->hide();
    warnings_ = new QLabel(this);
    warnings_->setObjectName(QStringLiteral("headline_warnings"));
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warnings_->hide();
    sections_ = new PathSectionsTable(this);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(tr("<b>Answer</b>"), this);
    top->addWidget(title);
    top->addWidget(status_, 1);
    top->addWidget(units_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(solution_);
    layout->addWidget(values_);
    layout->addWidget(sections_);
    layout->addWidget(failure_);
    layout->addWidget(warnings_);
    layout->addStretch(1);

    // Connected after the remembered choice is restored, so that restoring it neither writes the
    // setting back nor renders. The data, not the translated text, is what is stored, so the
    // choice survives a change of language.
    connect(units_, &QComboBox::currentIndexChanged, this, [this] {
        QSettings().setValue(kUnitsKey, units_->currentData());
        Render();
        emit UnitsChanged(Units());
    });
    MarkStale(tr("solving…"));
}

UnitSystem HeadlinePanel::Units() const {
    return UnitSystemNamed(units_->currentData().toString().toStdString())
        .value_or(UnitSystem::Cgs);
}

void HeadlinePanel::ShowAnswer(std::shared_ptr<const LiveAnswer> answer) {
    answer_ = std::move(answer);
    stale_ = false;
    failure_->hide();
    Render();
    emit Shown();
}

// Touches the status and the enabled state alone: a failure message on display stays until
// ShowAnswer hides it.
void HeadlinePanel::MarkStale(const QString& why) {
    stale_ = true;
    staleWhy_ = why;
    SetStatus();
}

void HeadlinePanel::ShowFailure(const QString& message) {
    stale_ = false;
    failure_->setText(tr("This case cannot be solved: %1").arg(message));
    failure_->show();
    values_->hide();
    solution_->hide();
    warnings_->hide();
    sections_->hide();
    SetStatus();
    // Paints at once instead of waiting for the event loop, so that a visible panel has its new
    // contents on screen before Shown is emitted.
    repaint();
    emit Shown();
}

QString HeadlinePanel::FailureText() const {
    // ShowAnswer hides the label without clearing its text, so the hidden flag decides. isHidden
    // asks about the label itself; isVisible would also be false while the panel or its window is
    // not shown.
    return failure_->isHidden() ? QString() : failure_->text();
}

// Finds the label exactly as Render stored it; if two items share a label, the first is taken.
QString HeadlinePanel::ValueText(const QString& label) const {
    for (const auto& [name, value] : rows_) {
        if (name == label) {
            return value->text();
        }
    }
    return {};
}

void HeadlinePanel::SetStatus() {
    status_->setText(stale_ ? tr("stale: %1").arg(staleWhy_) : QString());
    status_->setStyleSheet(stale_ ? QStringLiteral("color: #8a5a00;") : QString());
    values_->setEnabled(!stale_);
    sections_->setEnabled(!stale_);
}

// Builds the form from nothing for the current units, the headline's items first and its figures
// after them.
void HeadlinePanel::Render() {
    while (form_->rowCount() > 0) {
        form_->removeRow(0);
    }
    // removeRow has deleted the value labels that rows_ points to, so the pointers must go before
    // anyone can look them up through ValueText.
    rows_.clear();
    sections_->Show(answer_, Units());
    if (!answer_) {
        SetStatus();
        return;
    }
    const UnitSystem units = Units();
    const auto add = [&](const HeadlineItem& item) {
        const QString label = QString::fromStdString(item.label);
        auto* value = new QLabel(ShownText(HeadlineValueText(item, units, UnitsDisplay)), values_);
        value->setObjectName(ValueObjectName(label));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form_->addRow(label, value);
        rows_.emplace_back(label, value);
    };
    for (const HeadlineItem& item : answer_->headline.items) {
        add(item);
    }
    for (const HeadlineItem& item : answer_->headline.figures) {
        add(item);
    }
    const CaseResult& result = *answer_->result;
    solution_->setText(result.accurate
                           ? tr("Accurate solution, tolerance %1")
                                 .arg(ShownText(FormatNumber(result.accurate->tolerance, 6)))
                           : tr("Standard solution"));
    // One line for each warning; with none the label is hidden and takes no room in the layout.
    QStringList warnings;
    for (const std::string& warning : answer_->headline.warnings) {
        warnings << QStringLiteral("⚠ ") + ShownText(warning);
    }
    warnings_->setText(warnings.join(QLatin1Char('\n')));
    warnings_->setVisible(!warnings.isEmpty());
    values_->show();
    solution_->show();
    SetStatus();
    repaint();
}

}  // namespace vellmar::studio
