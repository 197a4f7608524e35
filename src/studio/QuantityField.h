#pragma once
// One input of the case panel: the text, the unit it is written in and, below them, what is
// wrong with it. The unit the user picks is remembered for the next start; picking another
// rewrites the text so that it keeps the same quantity.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "app/CaseEntry.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vellmar::studio {

class QuantityField : public QWidget {
    Q_OBJECT

  public:
    //! `density` gives the case's density [g/cm³] for a flow rate switched between volume
    //! and mass; object names follow the field's key: KEY, KEY_unit, KEY_message.
    QuantityField(EntryField field, std::function<std::optional<double>()> density,
                  QWidget* parent = nullptr);

    EntryField Field() const { return field_; }
    EntryText Text() const;
    //! Shows `text`, rewritten in the remembered unit where it converts; emits no signal.
    void SetText(const EntryText& text);
    //! The message beside the field; nothing hides it.
    void SetMessage(const std::optional<std::string>& message);
    QString Message() const;

    QLineEdit* Edit() const { return edit_; }
    QComboBox* Unit() const { return unit_; }

  signals:
    //! The user changed the text or the unit.
    void Edited();

  private:
    void UnitPicked(int index);
    void UpdateToolTip();
    QString CurrentUnit() const;

    EntryField field_;
    std::function<std::optional<double>()> density_;
    QLineEdit* edit_ = nullptr;
    QComboBox* unit_ = nullptr;
    QLabel* message_ = nullptr;
    QString shownUnit_;  //!< the unit the text is written in
    bool loading_ = false;
};

//! The key under which the unit of `field` is remembered.
QString UnitSettingsKey(EntryField field);

}  // namespace vellmar::studio
