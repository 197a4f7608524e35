#include "studio/CasePanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>

namespace vellmar::studio {

namespace {

QString LabelOf(EntryField field) {
    const std::string_view label = InfoOf(field).label;
    return QString::fromUtf8(label.data(), static_cast<int>(label.size()));
}

}  // namespace

CasePanel::CasePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("case_panel"));
    auto density = [this] { return Density(); };
    auto* layout = new QVBoxLayout(this);

    const auto group = [&](const QString& title, const char* name,
                           std::initializer_list<EntryField> members) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* form = new QFormLayout(box);
        for (const EntryField field : members) {
            auto* widget = new QuantityField(field, density, box);
            fields_[static_cast<int>(field)] = widget;
            form->addRow(LabelOf(field), widget);
        }
        layout->addWidget(box);
        return form;
    };
    group(tr("Tube"), "tube_group", {EntryField::TubeDiameter, EntryField::TubeLength});
    group(tr("Flow"), "flow_group", {EntryField::FlowRate});
    material_ = new MaterialGroup(density, this);
    for (int i = 0; i < 5; ++i) {
        fields_[static_cast<int>(EntryField::Eta0) + i] = material_->Fields()[i];
    }
    layout->addWidget(material_);
    group(tr("Thermal properties"), "thermal_group",
          {EntryField::Density, EntryField::SpecificHeat, EntryField::ThermalConductivity});
    group(tr("Temperatures"), "temperature_group",
          {EntryField::WallTemperature, EntryField::InletTemperature});
    QFormLayout* solution =
        group(tr("Solution"), "solution_group",
              {EntryField::Tolerance, EntryField::Layers, EntryField::LengthDivisions});
    accurate_ = new QRadioButton(tr("Accurate, with error estimates"));
    accurate_->setObjectName(QStringLiteral("solution_accurate"));
    accurate_->setChecked(true);
    standard_ = new QRadioButton(tr("Standard (the window's march)"));
    standard_->setObjectName(QStringLiteral("solution_standard"));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(accurate_);
    kinds->addWidget(standard_);
    solution->insertRow(0, tr("Method"), kinds);
    layout->addStretch(1);

    for (QuantityField* field : fields_) {
        connect(field, &QuantityField::Edited, this, &CasePanel::Check);
    }
    connect(material_, &MaterialGroup::Edited, this, &CasePanel::Check);
    connect(accurate_, &QRadioButton::toggled, this, &CasePanel::Check);
    SetEntry(DefaultCaseEntry());
}

std::optional<double> CasePanel::Density() const {
    if (fields_[static_cast<int>(EntryField::Density)] == nullptr) {
        return std::nullopt;
    }
    CaseEntry entry;
    entry[EntryField::Density] = Field(EntryField::Density)->Text();
    return EntryDensity(entry);
}

CaseEntry CasePanel::Entry() const {
    CaseEntry entry;
    for (int f = 0; f < EntryFieldCount; ++f) {
        entry.field[f] = fields_[f]->Text();
    }
    material_->Fill(entry);
    entry.solution = accurate_->isChecked() ? SolutionKind::Accurate : SolutionKind::Standard;
    return entry;
}

void CasePanel::SetEntry(const CaseEntry& entry) {
    // The density first: a flow given by volume is shown by mass with it.
    Field(EntryField::Density)->SetText(entry[EntryField::Density]);
    for (int f = 0; f < EntryFieldCount; ++f) {
        if (f != static_cast<int>(EntryField::Density)) {
            fields_[f]->SetText(entry.field[f]);
        }
    }
    material_->Show(entry);
    {
        const QSignalBlocker a(accurate_);
        const QSignalBlocker s(standard_);
        (entry.solution == SolutionKind::Accurate ? accurate_ : standard_)->setChecked(true);
    }
    Check();
}

std::optional<Case> CasePanel::CurrentCase() const {
    return CaseOfEntry(Entry());
}

void CasePanel::Check() {
    const CaseEntry entry = Entry();
    bool valid = true;
    for (int f = 0; f < EntryFieldCount; ++f) {
        const auto field = static_cast<EntryField>(f);
        const std::optional<std::string> message = CheckEntryField(entry, field);
        fields_[f]->SetMessage(message);
        valid = valid && !message;
        if (field == EntryField::Tolerance) {
            fields_[f]->setEnabled(EntryFieldUsed(entry, field));
        }
    }
    emit Changed(valid);
}

}  // namespace vellmar::studio
