/*
 * Edits a list of sections as rows of a table. sections_ holds the data and the table only
 * displays it: a handler changes sections_, calls Refresh to redraw, then emits Edited. Refresh
 * raises loading_ while it writes cells, so that its own changes are not taken for the user's.
 * Fields that share a kind of unit form a group with one selector, and shownUnits_ names the unit
 * in which that group's texts are written. messages_ runs parallel to sections_ by row, so the
 * handlers that add, remove or move rows clear it.
 */
#include "studio/SectionEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "studio/StudioLocale.h"

namespace vellmar::studio {

namespace {

//! The values of one quantity share a unit: lengths, temperatures, heat fluxes,
//! heat-transfer coefficients and pressures.
constexpr int kGroups = 5;

// The result indexes units_, shownUnits_ and the group tables below, so a new group needs an entry
// in each of them, a label in the constructor and a larger kGroups.
int GroupOf(SectionField field) {
    switch (field) {
        case SectionField::Length:
        case SectionField::DiameterIn:
        case SectionField::DiameterOut:
            return 0;
        case SectionField::WallTemperature:
        case SectionField::AmbientTemperature:
            return 1;
        case SectionField::HeatFlux:
            return 2;
        case SectionField::HeatTransferCoefficient:
            return 3;
        case SectionField::EntryLoss:
            return 4;
    }
    return 0;
}

//! A field of each group, whose units are the group's.
constexpr SectionField kGroupField[kGroups] = {
    SectionField::Length, SectionField::WallTemperature, SectionField::HeatFlux,
    SectionField::HeatTransferCoefficient, SectionField::EntryLoss};
// Each name serves twice: section_length gives the selector's object name section_length_unit and
// the setting units/section_length. Renaming one loses the unit remembered under it.
constexpr const char* kGroupName[kGroups] = {
    "section_length", "section_temperature", "section_heat_flux",
    "section_heat_transfer_coefficient", "section_pressure"};
//! The case panel's field whose remembered unit a group starts in, when the user has not
//! picked one for the path yet.
constexpr const char* kGroupLike[kGroups] = {"units/tube_diameter", "units/wall_temperature",
                                             nullptr, nullptr, nullptr};

// Refresh adds the entries of the wall selector in this same order, because the selector's index
// is used directly as an index here. Reorder or extend both together, along with the loop that
// looks up the current wall.
constexpr WallKind kWalls[] = {WallKind::Temperature, WallKind::Adiabatic, WallKind::HeatFlux,
                               WallKind::HeatTransfer};

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString SettingsKey(int group) {
    return QStringLiteral("units/") + QString::fromLatin1(kGroupName[group]);
}

// The table has one column more than there are fields, so valid columns run from 0 to
// SectionFieldCount inclusive. Columns before the wall column carry the field of the same number,
// those after it the field one lower. The wall column and anything out of range give nullopt.
std::optional<SectionField> FieldAt(int column) {
    if (column == SectionEditor::WallColumn || column < 0 || column > SectionFieldCount) {
        return std::nullopt;
    }
    return static_cast<SectionField>(column < SectionEditor::WallColumn ? column : column - 1);
}

}  // namespace

// The inverse of FieldAt: fields from WallColumn on move one column to the right to leave room for
// the wall selector.
int SectionEditor::ColumnOf(SectionField field) {
    const int f = static_cast<int>(field);
    return f < WallColumn ? f : f + 1;
}

SectionEditor::SectionEditor(QWidget* parent) : QGroupBox(parent), separator_(StudioSeparator()) {
    setObjectName(QStringLiteral("flow_path_group"));
    setTitle(tr("Flo&w path"));
    setCheckable(true);
    setChecked(false);
    setToolTip(
        tr("Sections in series, each with its own bore and wall, in place of the one "
           "tube; solved with the accurate solution"));

    contents_ = new QWidget(this);
    note_ = new QLabel(tr("A flow path runs with the accurate solution. Its sections take the "
                          "place of the tube's diameter and length and of the wall "
                          "temperature; a blank exit diameter is a straight bore, and a blank "
                          "entry loss is none."),
                       contents_);
    note_->setObjectName(QStringLiteral("flow_path_note"));
    note_->setWordWrap(true);

    auto* unitRow = new QHBoxLayout;
    unitRow->setContentsMargins(0, 0, 0, 0);
    const QString groupLabel[kGroups] = {tr("lengths"), tr("temperatures"), tr("flux"), tr("h"),
                                         tr("losses")};
    for (int g = 0; g < kGroups; ++g) {
        auto* box = new QComboBox(contents_);
        box->setObjectName(QString::fromLatin1(kGroupName[g]) + QStringLiteral("_unit"));
        for (const std::string& unit : SectionUnits(kGroupField[g])) {
            box->addItem(QString::fromStdString(unit));
        }
        QString remembered = QSettings().value(SettingsKey(g)).toString();
        // The group's own setting comes first; only without one does a group with a counterpart in
        // the case panel start in the unit remembered there. Groups with a null entry go straight
        // to the first unit in the list.
        if (remembered.isEmpty() && kGroupLike[g] != nullptr) {
            remembered = QSettings().value(QString::fromLatin1(kGroupLike[g])).toString();
        }
        const int index = box->findText(remembered);
        box->setCurrentIndex(index >= 0 ? index : 0);
        box->setAccessibleName(tr("Unit of the sections' %1").arg(groupLabel[g]));
        box->setToolTip(box->accessibleName());
        // Recorded before the signal is connected below, so the starting unit does not count as a
        // pick and is not written to the settings.
        shownUnits_[g] = box->currentText();
        units_[g] = box;
        auto* label = new QLabel(groupLabel[g], contents_);
        label->setBuddy(box);
        unitRow->addWidget(label);
        unitRow->addWidget(box);
        // g is captured by value because the loop is long over when the slot runs.
        connect(box, &QComboBox::currentIndexChanged, this, [this, g] { UnitPicked(g); });
    }
    unitRow->addStretch(1);

    table_ = new QTableWidget(0, SectionFieldCount + 1, contents_);
    table_->setObjectName(QStringLiteral("sections_table"));
    table_->setAccessibleName(tr("Sections of the flow path, entry first"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table asks for a size that fits its rows instead of scrolling vertically inside the
    // panel.
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& text, const char* name, const QString& tip) {
        auto* b = new QPushButton(text, contents_);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    add_ = button(tr("Add"), "section_add", tr("Add a section after the chosen one, like it"));
    remove_ = button(tr("Remove"), "section_remove", tr("Remove the chosen section"));
    up_ = button(tr("Up"), "section_up", tr("Move the chosen section towards the entry"));
    down_ = button(tr("Down"), "section_down", tr("Move the chosen section towards the exit"));
    buttons->addStretch(1);

    message_ = new QLabel(contents_);
    message_->setObjectName(QStringLiteral("sections_message"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00020;"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();

    auto* column = new QVBoxLayout(contents_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(note_);
    column->addLayout(unitRow);
    column->addWidget(table_);
    column->addLayout(buttons);
    column->addWidget(message_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(contents_);
    contents_->hide();

    // clicked reports only the user's action, not setChecked, so SetSections can tick the box
    // without running Turned.
    connect(this, &QGroupBox::clicked, this, &SectionEditor::Turned);
    // cellChanged also fires when code writes an item, which is why CellEdited checks loading_.
    connect(table_, &QTableWidget::cellChanged, this, &SectionEditor::CellEdited);
    connect(table_, &QTableWidget::currentCellChanged, this, &SectionEditor::UpdateButtons);
    connect(add_, &QPushButton::clicked, this, &SectionEditor::AddRow);
    connect(remove_, &QPushButton::clicked, this, &SectionEditor::RemoveRow);
    connect(up_, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { MoveRow(1); });
    // With no sections yet, this still sets the column headers and disables the buttons.
    Refresh();
}

QString SectionEditor::UnitOf(SectionField field) const {
    return shownUnits_[GroupOf(field)];
}

QComboBox* SectionEditor::UnitBox(SectionField field) const {
    return units_[GroupOf(field)];
}

// Null for a row that has no selector yet; Refresh relies on this to tell when to create one.
QComboBox* SectionEditor::WallBox(int row) const {
    return qobject_cast<QComboBox*>(table_->cellWidget(row, WallColumn));
}

// An unticked box yields an empty list. Otherwise a copy is returned in which each field, used or
// not, carries its column's unit; sections_ itself is not changed.
std::vector<SectionEntry> SectionEditor::Sections() const {
    if (!isChecked()) {
        return {};
    }
    std::vector<SectionEntry> sections = sections_;
    for (SectionEntry& section : sections) {
        for (int f = 0; f < SectionFieldCount; ++f) {
            section.field[f].unit = UnitOf(static_cast<SectionField>(f)).toStdString();
        }
    }
    return sections;
}

// Replaces all rows, bringing texts into the columns' units. A text without a unit is taken to be
// in the column's unit already. The tick and the visibility of the contents follow from whether
// the list is empty, and neither Switched nor Edited is emitted.
void SectionEditor::SetSections(const std::vector<SectionEntry>& sections) {
    sections_.clear();
    for (SectionEntry section : sections) {
        for (int f = 0; f < SectionFieldCount; ++f) {
            const auto field = static_cast<SectionField>(f);
            EntryText& text = section.field[f];
            const std::string target = UnitOf(field).toStdString();
            if (!text.unit.empty() && text.unit != target) {
                if (const std::optional<std::string> rewritten =
                        SectionTextInUnit(field, text.text, text.unit, target, separator_)) {
                    text.text = *rewritten;
                }
            }
            text.unit = target;
        }
        sections_.push_back(std::move(section));
    }
    {
        // Keeps toggled from being emitted for a change that the user did not make.
        const QSignalBlocker block(this);
        setChecked(!sections_.empty());
    }
    contents_->setVisible(!sections_.empty());
    messages_.clear();
    Refresh();
}

// Sets each group's selector to the unit of the first section, skipping units the selector does
// not offer. Only the selectors and shownUnits_ change: rows already in sections_ are not
// converted and the headers are not redrawn, so a call needs SetSections after it. The settings
// are left alone, so the user's remembered units survive.
void SectionEditor::AdoptUnits(const std::vector<SectionEntry>& sections) {
    if (sections.empty()) {
        return;
    }
    for (int g = 0; g < kGroups; ++g) {
        const QString unit = QString::fromStdString(sections.front()[kGroupField[g]].unit);
        const int index = units_[g]->findText(unit);
        if (index >= 0) {
            const QSignalBlocker block(units_[g]);
            units_[g]->setCurrentIndex(index);
            shownUnits_[g] = unit;
        }
    }
}

void SectionEditor::SetMessages(const std::vector<SectionMessages>& messages,
                                const std::optional<std::string>& path) {
    // Kept as well as listed below the table, because Refresh colours the cells and fills their
    // tooltips from it.
    messages_ = messages;
    QStringList lines;
    // Bounded by both sizes, since the messages may have been made for a list of another length.
    for (std::size_t k = 0; k < messages_.size() && k < sections_.size(); ++k) {
        for (int f = 0; f < SectionFieldCount; ++f) {
            if (const std::optional<std::string>& m = messages_[k][f]) {
                lines << ShownText(SectionFieldKey(sections_[k], static_cast<int>(k),
                                                   static_cast<SectionField>(f)) +
                                   ": " + *m);
            }
        }
    }
    // The message about the path as a whole comes last, after those of single fields.
    if (path) {
        lines << ShownText(*path);
    }
    message_->setText(lines.join(QLatin1Char('\n')));
    message_->setVisible(!lines.isEmpty());
    Refresh();
}

// isHidden looks at the label's own state, so the text is still returned while a parent of the
// label is not on screen.
QString SectionEditor::MessageText() const {
    return message_->isHidden() ? QString() : message_->text();
}

// Ticking the box with no sections starts the path with one, taken from first_ if that is set and
// otherwise default-made. Unticking discards the sections, so the next tick starts afresh. Both
// signals go out last, when Sections() already returns the new list.
void SectionEditor::Turned(bool on) {
    if (on && sections_.empty()) {
        SectionEntry first;
        if (first_) {
            first = first_();
        }
        const std::vector<SectionEntry> start{first};
        SetSections(start);  // in the columns' units
    } else if (!on) {
        sections_.clear();
    }
    contents_->setVisible(on);
    Refresh();
    emit Switched(on);
    emit Edited();
}

void SectionEditor::Refresh() {
    loading_ = true;
    const int rows = static_cast<int>(sections_.size());
    // Read before setRowCount, which can drop the current row and move the selection.
    const int current = table_->currentRow();
    // Rows are added or cut at the end, and the items and wall selectors of the remaining rows are
    // reused. After a removal or a move a row may therefore stand for another section, so the loop
    // below rewrites everything in it.
    table_->setRowCount(rows);
    QStringList headers;
    for (int c = 0; c <= SectionFieldCount; ++c) {
        const std::optional<SectionField> field = FieldAt(c);
        headers << (field ? tr("%1\n[%2]").arg(Utf8(InfoOf(*field).label), UnitOf(*field))
                          : tr("Wall"));
    }
    table_->setHorizontalHeaderLabels(headers);
    // A second pass, because the header items exist only once the labels have been set.
    for (int c = 0; c <= SectionFieldCount; ++c) {
        if (const std::optional<SectionField> field = FieldAt(c)) {
            table_->horizontalHeaderItem(c)->setToolTip(Utf8(InfoOf(*field).meaning));
        }
    }
    for (int row = 0; row < rows; ++row) {
        const SectionEntry& section = sections_[static_cast<std::size_t>(row)];
        for (int f = 0; f < SectionFieldCount; ++f) {
            const auto field = static_cast<SectionField>(f);
            QTableWidgetItem* item = table_->item(row, ColumnOf(field));
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table_->setItem(row, ColumnOf(field), item);
            }
            const bool used = SectionFieldUsed(section, field);
            // messages_ is empty after an edit of the row list and may be shorter than the table;
            // such rows simply show no fault.
            const std::optional<std::string> message =
                static_cast<std::size_t>(row) < messages_.size()
                    ? messages_[static_cast<std::size_t>(row)][f]
                    : std::nullopt;
            // A field that the section's wall does not use is shown blank and disabled, but its
            // text stays in sections_. Switching the wall to another kind and back therefore
            // brings the typed value back.
            item->setText(used ? QString::fromStdString(section[field].text) : QString());
            item->setFlags(used ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                                : Qt::ItemIsSelectable);
            // A fault's colour wins; an empty brush restores the normal background of a used cell,
            // and an unused one takes the window colour.
            item->setBackground(message ? QColor(0xf8, 0xd7, 0xda)
                                : used  ? QBrush()
                                        : palette().window());
            const QString key = QString::fromStdString(SectionFieldKey(section, row, field));
            item->setToolTip(message ? key + QStringLiteral(": ") + ShownText(*message)
                                     : key + QStringLiteral(": ") + Utf8(InfoOf(field).meaning));
        }
        QComboBox* wall = WallBox(row);
        if (wall == nullptr) {
            wall = new QComboBox;
            wall->addItem(tr("held at a temperature"), QStringLiteral("temperature"));
            wall->addItem(tr("adiabatic"), QStringLiteral("adiabatic"));
            wall->addItem(tr("given heat flux"), QStringLiteral("heat_flux"));
            wall->addItem(tr("h to an ambient"), QStringLiteral("heat_transfer"));
            wall->setToolTip(
                tr("The section's wall: held at a temperature, adiabatic, a "
                   "given heat flux into the melt, or a heat-transfer "
                   "coefficient h to an ambient temperature"));
            table_->setCellWidget(row, WallColumn, wall);
            // The row is read from the selector's property, which is renewed below at each
            // refresh, rather than captured. The guard ignores changes during a refresh, an index
            // of -1 and a row that no longer exists. Refresh is needed because the kind of wall
            // decides which cells are used.
            connect(wall, &QComboBox::currentIndexChanged, this, [this, wall](int index) {
                const int at = wall->property("row").toInt();
                if (loading_ || index < 0 || at >= static_cast<int>(sections_.size())) {
                    return;
                }
                sections_[static_cast<std::size_t>(at)].wall = kWalls[index];
                Refresh();
                emit Edited();
            });
        }
        wall->setProperty("row", row);
        wall->setObjectName(QStringLiteral("section_wall_%1").arg(row + 1));
        wall->setAccessibleName(tr("Wall of section %1").arg(row + 1));
        int index = 0;
        for (int w = 0; w < 4; ++w) {
            // Keeps the position of the matching wall; with no match the index stays 0.
            index = kWalls[w] == section.wall ? w : index;
        }
        {
            const QSignalBlocker block(wall);
            wall->setCurrentIndex(index);
        }
    }
    // Restores the selection if its row still exists. Handlers that want another row selected set
    // it after Refresh returns.
    if (current >= 0 && current < rows) {
        table_->setCurrentCell(current, table_->currentColumn() >= 0 ? table_->currentColumn() : 0);
    }
    loading_ = false;
    UpdateButtons();
}

void SectionEditor::CellEdited(int row, int column) {
    const std::optional<SectionField> field = FieldAt(column);
    // Drops changes made by Refresh itself, the wall column, and rows without a section.
    if (loading_ || !field || row < 0 || row >= static_cast<int>(sections_.size())) {
        return;
    }
    SectionEntry& section = sections_[static_cast<std::size_t>(row)];
    if (!SectionFieldUsed(section, *field)) {
        return;
    }
    // The text is stored as typed, without a check here; faults come in through SetMessages.
    section[*field].text = table_->item(row, column)->text().toStdString();
    // The key of the bore changes with the exit diameter: the row's tooltips follow.
    Refresh();
    emit Edited();
}

void SectionEditor::UnitPicked(int group) {
    const QString unit = units_[group]->currentText();
    if (unit == shownUnits_[group]) {
        return;
    }
    // Converts the group's fields in all sections, including those the wall leaves unused, so that
    // a value shown again later is in the right unit. Picking another length unit, for instance,
    // rewrites the length and both diameters of each section and leaves temperatures alone.
    for (SectionEntry& section : sections_) {
        for (int f = 0; f < SectionFieldCount; ++f) {
            const auto field = static_cast<SectionField>(f);
            if (GroupOf(field) != group) {
                continue;
            }
            EntryText& text = section.field[f];
            if (const std::optional<std::string> rewritten =
                    SectionTextInUnit(field, text.text, shownUnits_[group].toStdString(),
                                      unit.toStdString(), separator_)) {
                text.text = *rewritten;
            }
            text.unit = unit.toStdString();
        }
    }
    // Has to follow the loop, which reads the old unit from here as the one to convert from.
    shownUnits_[group] = unit;
    QSettings().setValue(SettingsKey(group), unit);
    Refresh();
    emit Edited();
}

// Falls back to the last section when no valid row is selected: with three sections and no
// selection it gives 2. With no sections it gives -1, which the callers test for.
int SectionEditor::CurrentRow() const {
    const int row = table_->currentRow();
    return row >= 0 && row < static_cast<int>(sections_.size())
               ? row
               : static_cast<int>(sections_.size()) - 1;
}

void SectionEditor::AddRow() {
    const int row = CurrentRow();
    if (row < 0) {
        return;
    }
    // A new section starts as the chosen one: the next zone of a line is mostly like it.
    const SectionEntry copy = sections_[static_cast<std::size_t>(row)];
    sections_.insert(sections_.begin() + row + 1, copy);
    // The messages are matched by row number, so after an insertion they would mark the wrong
    // sections; they stay cleared until the next SetMessages.
    messages_.clear();
    Refresh();
    // The new row exists in the table only after Refresh, so it can be selected only now.
    table_->setCurrentCell(row + 1, 0);
    emit Edited();
}

void SectionEditor::RemoveRow() {
    const int row = CurrentRow();
    // The last section cannot be removed; unticking the box is what empties the path.
    if (row < 0 || sections_.size() < 2) {
        return;
    }
    sections_.erase(sections_.begin() + row);
    messages_.clear();
    Refresh();
    // Selects the section that moved up into the gap, or the new last one. Removing row 2 of three
    // leaves two rows, and min(2, 1) selects row 1.
    table_->setCurrentCell(std::min(row, static_cast<int>(sections_.size()) - 1), 0);
    emit Edited();
}

// by is -1 towards the entry and 1 towards the exit. A move past either end does nothing: from row
// 0, -1 gives -1 and returns.
void SectionEditor::MoveRow(int by) {
    const int row = CurrentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= static_cast<int>(sections_.size())) {
        return;
    }
    std::swap(sections_[static_cast<std::size_t>(row)], sections_[static_cast<std::size_t>(to)]);
    messages_.clear();
    Refresh();
    // The selection follows the moved section, so repeated presses carry the same one along.
    table_->setCurrentCell(to, std::max(0, table_->currentColumn()));
    emit Edited();
}

// Mirrors the guards in AddRow, RemoveRow and MoveRow, and uses CurrentRow so that the buttons
// describe the row they would act on. With three sections and row 2 chosen, Up is enabled and Down
// is not, as 2 + 1 < 3 fails.
void SectionEditor::UpdateButtons() {
    const int rows = static_cast<int>(sections_.size());
    const int row = CurrentRow();
    remove_->setEnabled(rows > 1);
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row + 1 < rows);
    add_->setEnabled(rows > 0);
}

}  // namespace vellmar::studio
