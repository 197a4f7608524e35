/*
 * Holds the case's material in one of two forms, the five typed fields or a loaded file, and
 * reports a change through Edited. Files reach it by the dialog or the library list, and both go
 * through LoadFile, which replaces material_ and file_ and selects the file button. Fill and Show
 * carry the choice to and from a CaseEntry, and UpdateInfo brings the fields and the description
 * in line with the checked button.
 */
#include "studio/MaterialGroup.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/MaterialSummary.h"
#include "material/MaterialFile.h"
#include "material/MaterialLibrary.h"
#include "studio/FlowCurveView.h"
#include "studio/StudioLocale.h"

namespace vellmar::studio {

MaterialGroup::MaterialGroup(std::function<std::optional<double>()> density, QWidget* parent)
    : QGroupBox(tr("Material"), parent) {
    setObjectName(QStringLiteral("material_group"));
    byFields_ = new QRadioButton(tr("Sutterby law, typed below"), this);
    byFields_->setObjectName(QStringLiteral("material_by_fields"));
    byFields_->setChecked(true);
    byFile_ = new QRadioButton(tr("Material file"), this);
    byFile_->setObjectName(QStringLiteral("material_by_file"));
    // Stays disabled until LoadFile or Show has a material to offer, so the user cannot pick an
    // empty file choice.
    byFile_->setEnabled(false);
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("material_file"));
    path_->setReadOnly(true);
    path_->setPlaceholderText(tr("no file chosen"));
    path_->setAccessibleName(tr("Material file"));
    choose_ = new QPushButton(tr("Choose…"), this);
    choose_->setObjectName(QStringLiteral("material_choose"));
    choose_->setToolTip(
        tr("Choose a material file (TOML): any viscosity law with its "
           "parameters, source and valid ranges"));
    library_ = new QComboBox(this);
    library_->setObjectName(QStringLiteral("material_library"));
    library_->setAccessibleName(tr("Library material"));
    library_->setToolTip(
        tr("Choose a published material of the library shipped with Vellmar: its law, "
           "source and valid ranges are shown below"));
    // The prompt carries no path as its data, which is how the handler below tells it from a real
    // entry.
    library_->addItem(tr("Library material…"));
    for (const LibraryMaterial& entry : ListMaterialLibrary()) {
        library_->addItem(QString::fromStdString(entry.name), QString::fromStdString(entry.path));
        const Material& m = entry.material;
        library_->setItemData(library_->count() - 1,
                              QString::fromStdString(m.name.empty() ? entry.name : m.name) +
                                  QStringLiteral("\n") + QString::fromStdString(m.source),
                              Qt::ToolTipRole);
    }
    // The prompt counts as one item, so a count of 1 means the library listed nothing.
    library_->setEnabled(library_->count() > 1);
    fileMessage_ = new QLabel(this);
    fileMessage_->setObjectName(QStringLiteral("material_message"));
    fileMessage_->setWordWrap(true);
    fileMessage_->setStyleSheet(QStringLiteral("color: #b00020;"));
    fileMessage_->hide();
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("material_info"));
    info_->setWordWrap(true);
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    flowCurves_ = new FlowCurveView(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(byFile_);
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(choose_);
    fileRow->addWidget(library_);

    auto* form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        // Counts up from Eta0, so the five fields must stay consecutive in EntryField, in the
        // order shown here; i = 2 gives the second one after Eta0.
        const auto field = static_cast<EntryField>(static_cast<int>(EntryField::Eta0) + i);
        fields_[i] = new QuantityField(field, density, this);
        const std::string_view label = InfoOf(field).label;
        form->addRow(QString::fromUtf8(label.data(), static_cast<int>(label.size())), fields_[i]);
        connect(fields_[i], &QuantityField::Edited, this, [this] {
            UpdateInfo();
            emit Edited();
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(byFields_);
    layout->addLayout(form);
    layout->addLayout(fileRow);
    layout->addWidget(fileMessage_);
    layout->addWidget(info_);
    layout->addWidget(flowCurves_);

    connect(choose_, &QPushButton::clicked, this, &MaterialGroup::ChooseFile);
    // The signal activated comes from the user's choice and not from setCurrentIndex, so the reset
    // to the prompt does not call this handler again. The path is read before that reset.
    connect(library_, &QComboBox::activated, this, [this](int index) {
        const QString path = library_->itemData(index).toString();
        library_->setCurrentIndex(0);  // a prompt, not a state: the file row shows the choice
        if (!path.isEmpty()) {
            LoadFile(path);
        }
    });
    for (QRadioButton* button : {byFields_, byFile_}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // A switch toggles both buttons, one off and one on; acting on the one turned on gives
            // a single Edited per switch.
            if (on) {
                UpdateInfo();
                emit Edited();
            }
        });
    }
    UpdateInfo();
}

void MaterialGroup::Fill(CaseEntry& entry) const {
    // The file counts only when its button is checked and a material is held; otherwise the entry
    // falls back to the fields, with the pointer and file name cleared so that nothing of an
    // earlier file remains in it.
    const bool file = byFile_->isChecked() && material_;
    entry.materialSource = file ? MaterialSource::File : MaterialSource::Fields;
    entry.material = file ? material_ : nullptr;
    entry.materialFile = file ? file_ : std::string();
}

void MaterialGroup::Show(const CaseEntry& entry) {
    // With the buttons' signals blocked, showing an entry does not emit Edited as if the user had
    // changed it. The toggled handler is silent too, which is why UpdateInfo is called at the end.
    const QSignalBlocker a(byFields_);
    const QSignalBlocker b(byFile_);
    if (entry.materialSource == MaterialSource::File && entry.material) {
        material_ = entry.material;
        file_ = entry.materialFile;
        path_->setText(file_.empty() ? tr("(given in the case file)")
                                     : QString::fromStdString(file_));
        byFile_->setEnabled(true);
        byFile_->setChecked(true);
    } else {
        // A material loaded earlier is kept in material_, so the user can still go back to the
        // file button.
        byFields_->setChecked(true);
    }
    fileMessage_->hide();
    UpdateInfo();
}

bool MaterialGroup::LoadFile(const QString& path) {
    try {
        // If reading throws, the assignment does not happen, and file_, the path shown and the
        // checked button are still untouched at that point.
        material_ = std::make_shared<const Material>(ReadMaterialFile(path.toStdString()));
    } catch (const VellmarError& e) {
        fileMessage_->setText(QString::fromStdString(e.what()));
        fileMessage_->show();
        return false;
    }
    file_ = path.toStdString();
    path_->setText(path);
    fileMessage_->hide();
    byFile_->setEnabled(true);
    // Setting a button that is already checked emits no toggled, so replacing one file by another
    // has to update and emit here.
    if (byFile_->isChecked()) {
        UpdateInfo();
        emit Edited();
    } else {
        byFile_->setChecked(true);  // emits through toggled
    }
    return true;
}

void MaterialGroup::ChooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose a material file"), QString(),
                                                      tr("Material files (*.toml);;All files (*)"));
    // A cancelled dialog returns an empty path, which leaves the material alone.
    if (!path.isEmpty()) {
        LoadFile(path);
    }
}

void MaterialGroup::UpdateInfo() {
    const bool file = byFile_->isChecked() && material_;
    for (QuantityField* field : fields_) {
        // The fields are disabled, not cleared, so the typed numbers are there again on switching
        // back.
        field->setEnabled(!file);
    }
    QStringList lines;
    if (file) {
        for (const std::string& line : MaterialSummaryLines(*material_)) {
            lines << ShownText(line);
        }
    } else {
        lines << tr("Law: sutterby, the five fields above; valid ranges not stated");
    }
    info_->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace vellmar::studio
