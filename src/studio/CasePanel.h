#pragma once
// Every input of a case, in groups: tube, flow path, flow, material, thermal properties,
// temperatures and solution. Each edit checks every field at once and puts each message beside its
// field; the panel then says whether the case can run.

#include <QWidget>
#include <array>
#include <optional>

#include "app/CaseEntry.h"
#include "case/Case.h"
#include "studio/MaterialGroup.h"
#include "studio/QuantityField.h"
#include "studio/SectionEditor.h"

class QRadioButton;

namespace vellmar::studio {

class CasePanel : public QWidget {
    Q_OBJECT

  public:
    explicit CasePanel(QWidget* parent = nullptr);

    //! The fields' texts, written with Separator() as the user typed them.
    CaseEntry Entry() const;
    //! Shows `entry` (texts with Separator(), each value in its field's remembered unit)
    //! and checks it; emits Changed.
    void SetEntry(const CaseEntry& entry);
    //! The case of the fields, or nothing while a field is wrong.
    std::optional<Case> CurrentCase() const;
    //! The decimal separator the fields are typed with (the studio's).
    char Separator() const { return separator_; }

    QuantityField* Field(EntryField field) const { return fields_[static_cast<int>(field)]; }
    MaterialGroup* Material() const { return material_; }
    //! The flow path's sections, off for the one tube of the tube fields.
    SectionEditor* Sections() const { return sections_; }

  signals:
    //! An input changed; `valid` tells whether every field is right.
    void Changed(bool valid);

  private:
    void Check();
    void SetTabOrder();
    std::optional<double> Density() const;
    SectionEntry TubeAsSection() const;

    std::array<QuantityField*, EntryFieldCount> fields_{};
    MaterialGroup* material_ = nullptr;
    SectionEditor* sections_ = nullptr;
    QWidget* tube_ = nullptr;
    QRadioButton* accurate_ = nullptr;
    QRadioButton* standard_ = nullptr;
    char separator_;  //!< the decimal separator of the fields' texts
};

}  // namespace vellmar::studio
