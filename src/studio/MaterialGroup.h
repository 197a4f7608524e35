#pragma once
// The material of the case: the five Sutterby fields typed here, or a material file; the
// law, its parameters with their units, its source and its valid ranges shown beneath, and
// its flow curves at the case's temperatures.

#include <QGroupBox>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CaseEntry.h"
#include "studio/QuantityField.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vellmar::studio {

class FlowCurveView;

class MaterialGroup : public QGroupBox {
    Q_OBJECT

  public:
    MaterialGroup(std::function<std::optional<double>()> density, QWidget* parent = nullptr);

    //! The five Sutterby fields, eta0 to BB.
    const std::array<QuantityField*, 5>& Fields() const { return fields_; }

    //! The material part of `entry`: source, file and material.
    void Fill(CaseEntry& entry) const;
    //! Shows the material of `entry` (its five fields are set by the panel).
    void Show(const CaseEntry& entry);

    //! Reads the material file at `path` and chooses it; a file that cannot be used leaves
    //! the material as it was and shows why beside the file's name. Returns whether it read.
    bool LoadFile(const QString& path);

    //! The flow curves of the material, which the panel draws at the case's temperatures.
    FlowCurveView* FlowCurves() const { return flowCurves_; }

  signals:
    void Edited();

  private:
    void ChooseFile();
    void UpdateInfo();

    std::array<QuantityField*, 5> fields_{};
    QRadioButton* byFields_ = nullptr;
    QRadioButton* byFile_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* choose_ = nullptr;
    QComboBox* library_ = nullptr;  //!< the material library's materials, by name
    QLabel* fileMessage_ = nullptr;
    QLabel* info_ = nullptr;
    FlowCurveView* flowCurves_ = nullptr;
    std::shared_ptr<const Material> material_;
    std::string file_;
};

}  // namespace vellmar::studio
