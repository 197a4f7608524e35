#pragma once
// Every input of a case, in groups: tube, flow, material, thermal properties, temperatures
// and solution. Each edit checks every field at once and puts each message beside its
// field; the panel then says whether the case can run.

#include <QWidget>
#include <array>
#include <optional>

#include "app/CaseEntry.h"
#include "case/Case.h"
#include "studio/MaterialGroup.h"
#include "studio/QuantityField.h"

class QRadioButton;

namespace vellmar::studio {

class CasePanel : public QWidget {
    Q_OBJECT

  public:
    explicit CasePanel(QWidget* parent = nullptr);

    CaseEntry Entry() const;
    //! Shows `entry` (each value in its field's remembered unit) and checks it; emits
    //! Changed.
    void SetEntry(const CaseEntry& entry);
    //! The case of the fields, or nothing while a field is wrong.
    std::optional<Case> CurrentCase() const;

    QuantityField* Field(EntryField field) const { return fields_[static_cast<int>(field)]; }
    MaterialGroup* Material() const { return material_; }

  signals:
    //! An input changed; `valid` tells whether every field is right.
    void Changed(bool valid);

  private:
    void Check();
    std::optional<double> Density() const;

    std::array<QuantityField*, EntryFieldCount> fields_{};
    MaterialGroup* material_ = nullptr;
    QRadioButton* accurate_ = nullptr;
    QRadioButton* standard_ = nullptr;
};

}  // namespace vellmar::studio
