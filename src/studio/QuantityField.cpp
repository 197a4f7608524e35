/*
 * Joins a line edit, a unit selector and a message label into one input, and keeps the text and
 * its unit in step. shownUnit_ names the unit the text is written in, so when the selector moves
 * on, the two differ for a moment and the text is converted from one to the other. loading_ is set
 * while code rather than the user writes the text, which keeps Edited quiet. A picked unit goes to
 * QSettings under the field's key, where the constructor and SetText look for it.
 */
#include "studio/QuantityField.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

#include "units/QuantityParse.h"

namespace vellmar::studio {

// SectionEditor.cpp spells out two of these keys as literals (units/tube_diameter and
// units/wall_temperature), so a change of the prefix has to be made there too.
QString UnitSettingsKey(EntryField field) {
    return QStringLiteral("units/") +
           QString::fromUtf8(InfoOf(field).key.data(), static_cast<int>(InfoOf(field).key.size()));
}

QuantityField::QuantityField(EntryField field, std::function<std::optional<double>()> density,
                             QWidget* parent)
    : QWidget(parent), field_(field), density_(std::move(density)) {
    const EntryFieldInfo& info = InfoOf(field);
    const QString key = QString::fromUtf8(info.key.data(), static_cast<int>(info.key.size()));
    setObjectName(key + QStringLiteral("_field"));

    edit_ = new QLineEdit(this);
    edit_->setObjectName(key);
    edit_->setAccessibleName(
        QString::fromUtf8(info.label.data(), static_cast<int>(info.label.size())));
    unit_ = new QComboBox(this);
    unit_->setObjectName(key + QStringLiteral("_unit"));
    message_ = new QLabel(this);
    message_->setObjectName(key + QStringLiteral("_message"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00020;"));
    message_->hide();

    const std::vector<std::string> units = EntryUnits(field);
    for (const std::string& unit : units) {
        unit_->addItem(QString::fromStdString(unit));
    }
    if (units.empty()) {
        unit_->hide();
    } else {
        const QString remembered = QSettings().value(UnitSettingsKey(field)).toString();
        const int index = unit_->findText(remembered);
        // findText gives -1 for a unit that is not in the list, which selects the first entry.
        unit_->setCurrentIndex(index >= 0 ? index : 0);
        unit_->setAccessibleName(edit_->accessibleName() + QStringLiteral(" unit"));
    }
    shownUnit_ = CurrentUnit();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit_, 1);
    row->addWidget(unit_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(row);
    column->addWidget(message_);

    // Both signals are connected only after the selector is filled and shownUnit_ is set, so
    // building the field neither emits Edited nor stores a unit.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (!loading_) {
            emit Edited();
        }
    });
    connect(unit_, &QComboBox::currentIndexChanged, this, &QuantityField::UnitPicked);
    UpdateToolTip();
}

QString QuantityField::CurrentUnit() const {
    return unit_->count() > 0 ? unit_->currentText() : QString();
}

EntryText QuantityField::Text() const {
    return {edit_->text().toStdString(), shownUnit_.toStdString()};
}

void QuantityField::SetText(const EntryText& text) {
    // textChanged also fires for setText, so the flag has to be up before the text is touched.
    loading_ = true;
    // A field whose unit the user never picked shows a value in the unit it comes in.
    if (!text.unit.empty() && !QSettings().contains(UnitSettingsKey(field_))) {
        const int own = unit_->findText(QString::fromStdString(text.unit));
        if (own >= 0) {
            // Unblocked, this change would run UnitPicked, which would convert the old text and
            // store the unit as if the user had picked it.
            const QSignalBlocker block(unit_);
            unit_->setCurrentIndex(own);
        }
    }
    const std::string target = CurrentUnit().toStdString();
    std::optional<std::string> rewritten;
    if (!text.unit.empty() && text.unit != target) {
        rewritten =
            TextInUnit(field_, text.text, text.unit, target, density_ ? density_() : std::nullopt);
    }
    // The text is shown in the selector's unit in three cases: it was converted, it came without a
    // unit, or it is already in that unit. Only the first uses rewritten; the others take the text
    // as given.
    if (rewritten || text.unit.empty() || text.unit == target) {
        edit_->setText(QString::fromStdString(rewritten.value_or(text.text)));
        shownUnit_ = CurrentUnit();
    } else {
        // Not convertible to the remembered unit (no density for a mass flow): shown in its
        // own unit, which the selector then shows too.
        edit_->setText(QString::fromStdString(text.text));
        const QSignalBlocker block(unit_);
        unit_->setCurrentIndex(std::max(0, unit_->findText(QString::fromStdString(text.unit))));
        shownUnit_ = CurrentUnit();
    }
    UpdateToolTip();
    loading_ = false;
}

void QuantityField::UnitPicked(int) {
    const QString unit = CurrentUnit();
    if (unit == shownUnit_) {
        return;
    }
    // Converts from shownUnit_, the unit before the pick, so this has to run before shownUnit_ is
    // replaced.
    const std::optional<std::string> rewritten =
        TextInUnit(field_, edit_->text().toStdString(), shownUnit_.toStdString(),
                   unit.toStdString(), density_ ? density_() : std::nullopt);
    shownUnit_ = unit;
    if (rewritten) {
        // Silences textChanged, so that one pick emits Edited once, at the end, when text, unit
        // and setting agree.
        loading_ = true;
        edit_->setText(QString::fromStdString(*rewritten));
        loading_ = false;
    }
    QSettings().setValue(UnitSettingsKey(field_), unit);
    UpdateToolTip();
    emit Edited();
}

// An absent message hides the label and clears the red border, so the same call both sets and
// lifts a fault.
void QuantityField::SetMessage(const std::optional<std::string>& message) {
    message_->setText(message ? QString::fromStdString(*message) : QString());
    message_->setVisible(message.has_value());
    edit_->setStyleSheet(message ? QStringLiteral("border: 1px solid #b00020;") : QString());
}

QString QuantityField::Message() const {
    return message_->isVisible() ? message_->text() : QString();
}

// Names shownUnit_ in the tip, so it has to run after each change of that unit. A field without a
// quantity is described as a whole number, a dimensionless one as a pure number.
void QuantityField::UpdateToolTip() {
    const EntryFieldInfo& info = InfoOf(field_);
    QString tip = QString::fromUtf8(info.label.data(), static_cast<int>(info.label.size()));
    if (info.quantity && *info.quantity != Quantity::Dimensionless) {
        const std::string_view name = QuantityName(*info.quantity);
        tip += QStringLiteral(": ") + QString::fromUtf8(name.data(), static_cast<int>(name.size()));
        if (field_ == EntryField::FlowRate) {
            tip += QStringLiteral(" (or mass flow rate)");
        }
        tip += QStringLiteral(", in ") + shownUnit_;
    } else if (info.quantity) {
        tip += QStringLiteral(": a pure number");
    } else {
        tip += QStringLiteral(": a whole number");
    }
    tip += QStringLiteral(". ") +
           QString::fromUtf8(info.meaning.data(), static_cast<int>(info.meaning.size()));
    edit_->setToolTip(tip);
    unit_->setToolTip(tip);
    edit_->setAccessibleDescription(tip);
}

}  // namespace vellmar::studio
