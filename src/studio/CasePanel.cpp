/*
 * Builds the input groups of a case and keeps their messages, their enabled state and the validity
 * of the whole in step with what is typed. Edits of fields, sections, material and method all lead
 * to Check, which reads the page into one CaseEntry, checks it and emits Changed. SetEntry goes
 * the other way, writing an entry into the widgets and ending in the same Check. fields_ gives
 * each EntryField its widget, the material group's fields among them, and Density and
 * TubeAsSection hand current values to other widgets on request.
 */
#include "studio/CasePanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <initializer_list>

#include "studio/FlowCurveView.h"
#include "studio/StudioLocale.h"

namespace vellmar::studio {

namespace {

QString LabelOf(EntryField field) {
    const std::string_view label = InfoOf(field).label;
    return QString::fromUtf8(label.data(), static_cast<int>(label.size()));
}

}  // namespace

CasePanel::CasePanel(QWidget* parent) : QWidget(parent), separator_(StudioSeparator()) {
    setObjectName(QStringLiteral("case_panel"));
    // Handed on as a callback, so that a field gets the density as typed at the moment it asks,
    // not a copy from construction.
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
    group(tr("&Tube"), "tube_group", {EntryField::TubeDiameter, EntryField::TubeLength});
    tube_ = findChild<QGroupBox*>(QStringLiteral("tube_group"));
    sections_ = new SectionEditor(this);
    sections_->SetFirstSection([this] { return TubeAsSection(); });
    layout->addWidget(sections_);
    group(tr("F&low"), "flow_group", {EntryField::FlowRate});
    material_ = new MaterialGroup(density, this);
    // The material group makes these five itself. The five EntryField values from Eta0 on must be
    // consecutive and in the order of Fields(); another order would tie texts and messages to the
    // wrong field.
    for (int i = 0; i < 5; ++i) {
        fields_[static_cast<int>(EntryField::Eta0) + i] = material_->Fields()[i];
    }
    // Alt and the underlined letter reach each group; the letters differ from those of the
    // menus and of the views' buttons.
    material_->setTitle(tr("&Material"));
    layout->addWidget(material_);
    group(tr("Thermal pr&operties"), "thermal_group",
          {EntryField::Density, EntryField::SpecificHeat, EntryField::ThermalConductivity});
    group(tr("Temper&atures"), "temperature_group",
          {EntryField::WallTemperature, EntryField::InletTemperature});
    QFormLayout* solution =
        group(tr("&Solution"), "solution_group",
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
    SetTabOrder();

    for (QuantityField* field : fields_) {
        connect(field, &QuantityField::Edited, this, &CasePanel::Check);
    }
    connect(sections_, &SectionEditor::Edited, this, &CasePanel::Check);
    // A path runs with the accurate solution: turning it on picks that solution, in the
    // same step.
    connect(sections_, &SectionEditor::Switched, this, [this](bool on) {
        if (on && !accurate_->isChecked()) {
            // With toggled blocked, the change of method does not run Check on its own.
            const QSignalBlocker block(accurate_);
            const QSignalBlocker other(standard_);
            accurate_->setChecked(true);
        }
    });
    connect(material_, &MaterialGroup::Edited, this, &CasePanel::Check);
    // Picking either button toggles accurate_, as the two exclude each other; connecting standard_
    // as well would run Check twice for one pick.
    connect(accurate_, &QRadioButton::toggled, this, &CasePanel::Check);
    // The flow curves follow the material and the temperatures as they are typed, whether
    // or not the rest of the case can run.
    connect(this, &CasePanel::Changed, material_,
            [this] { material_->FlowCurves()->ShowCase(Entry(), separator_); });
    // Comes last, so that the Check it ends in reaches the connections above and the flow curves
    // get the default case.
    SetEntry(EntryWithSeparator(DefaultCaseEntry(), '.', separator_));
}

void CasePanel::SetTabOrder() {
    // Tab follows the page, group by group, each field and then its unit; the method comes
    // first in its group as it is shown first, and the material file row after the fields.
    QList<QWidget*> order;
    const auto add = [&](EntryField field) {
        order << Field(field)->Edit() << Field(field)->Unit();
    };
    for (const EntryField field : {EntryField::TubeDiameter, EntryField::TubeLength}) {
        add(field);
    }
    order << sections_;
    for (const SectionField field :
         {SectionField::Length, SectionField::WallTemperature, SectionField::HeatFlux,
          SectionField::HeatTransferCoefficient, SectionField::EntryLoss}) {
        order << sections_->UnitBox(field);
    }
    order << sections_->Table();
    for (const char* name : {"section_add", "section_remove", "section_up", "section_down"}) {
        order << sections_->findChild<QWidget*>(QString::fromLatin1(name));
    }
    add(EntryField::FlowRate);
    order << material_->findChild<QWidget*>(QStringLiteral("material_by_fields"));
    for (QuantityField* field : material_->Fields()) {
        order << field->Edit() << field->Unit();
    }
    for (const char* name :
         {"material_by_file", "material_file", "material_choose", "material_library"}) {
        order << material_->findChild<QWidget*>(QString::fromLatin1(name));
    }
    for (const EntryField field :
         {EntryField::Density, EntryField::SpecificHeat, EntryField::ThermalConductivity,
          EntryField::WallTemperature, EntryField::InletTemperature}) {
        add(field);
    }
    order << accurate_ << standard_;
    for (const EntryField field :
         {EntryField::Tolerance, EntryField::Layers, EntryField::LengthDivisions}) {
        add(field);
    }
    // findChild gives null for a name it does not find; such an entry is dropped, so that its
    // neighbours are linked to each other.
    order.removeAll(nullptr);
    // Each call places the second widget right after the first, so the pairs run from the front:
    // A, B, C gives A-B, then B-C.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

std::optional<double> CasePanel::Density() const {
    // The groups are built one after another and the flow field comes before the density field, so
    // a request in between finds no widget yet.
    if (fields_[static_cast<int>(EntryField::Density)] == nullptr) {
        return std::nullopt;
    }
    CaseEntry entry;
    entry[EntryField::Density] = Field(EntryField::Density)->Text();
    return EntryDensity(entry, separator_);
}

CaseEntry CasePanel::Entry() const {
    CaseEntry entry;
    for (int f = 0; f < EntryFieldCount; ++f) {
        entry.field[f] = fields_[f]->Text();
    }
    material_->Fill(entry);
    entry.sections = sections_->Sections();
    // One button is enough to read: as the two exclude each other, not accurate means standard.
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
    sections_->SetSections(entry.sections);
    {
        // Blocked so that a change of method does not run Check here and once more below.
        const QSignalBlocker a(accurate_);
        const QSignalBlocker s(standard_);
        (entry.solution == SolutionKind::Accurate ? accurate_ : standard_)->setChecked(true);
    }
    Check();
}

// The tube's length, diameter and wall temperature come with their texts and units. The fields
// listed below get no text but the first unit of their list, so that each still names a unit.
SectionEntry CasePanel::TubeAsSection() const {
    SectionEntry section;
    section[SectionField::Length] = Field(EntryField::TubeLength)->Text();
    section[SectionField::DiameterIn] = Field(EntryField::TubeDiameter)->Text();
    section[SectionField::WallTemperature] = Field(EntryField::WallTemperature)->Text();
    for (const SectionField unused :
         {SectionField::DiameterOut, SectionField::HeatFlux, SectionField::HeatTransferCoefficient,
          SectionField::AmbientTemperature, SectionField::EntryLoss}) {
        section[unused].unit = SectionUnits(unused).front();
    }
    return section;
}

std::optional<Case> CasePanel::CurrentCase() const {
    return CaseOfEntry(Entry(), separator_);
}

// Goes through the whole entry on each edit, since one input can decide whether another is used.
// It does not stop at the first fault: a field that has become right must lose its old message,
// and each wrong one must show its own.
void CasePanel::Check() {
    const CaseEntry entry = Entry();
    bool valid = true;
    for (int f = 0; f < EntryFieldCount; ++f) {
        const auto field = static_cast<EntryField>(f);
        const std::optional<std::string> message = CheckEntryField(entry, field, separator_);
        fields_[f]->SetMessage(message);
        valid = valid && !message;
        if (field == EntryField::Tolerance || field == EntryField::WallTemperature) {
            fields_[f]->setEnabled(EntryFieldUsed(entry, field));
        }
    }
    // The sections of a path stand in for the tube's diameter and length.
    tube_->setEnabled(entry.sections.empty());
    // One set of messages for each section, in the order of the path; with no sections the list
    // stays empty and adds no fault.
    std::vector<SectionMessages> messages;
    for (const SectionEntry& section : entry.sections) {
        SectionMessages& m = messages.emplace_back();
        for (int f = 0; f < SectionFieldCount; ++f) {
            m[f] = CheckSectionField(section, static_cast<SectionField>(f), separator_);
            valid = valid && !m[f];
        }
    }
    const std::optional<std::string> path = CheckEntryPath(entry);
    valid = valid && !path;
    sections_->SetMessages(messages, path);
    // Emitted on every check, even with valid unchanged, because the flow curves and the
    // document's history follow the inputs themselves and not just their validity.
    emit Changed(valid);
}

}  // namespace vellmar::studio
