#pragma once
// The flow path of the case panel: off, the case is the one tube of the tube and wall
// fields; on, a table of sections in series, entry first, each row with its length, its
// bore (a taper when the exit diameter is given and differs), its wall and only the values
// that wall needs, and the pressure lost at its entry, if any. The values of one quantity
// share a unit selector above the table, and a wrong cell is marked, its message below the
// table naming the section and its key.

#include <QGroupBox>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CaseEntry.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vellmar::studio {

//! The messages of one section's values, by SectionField.
using SectionMessages = std::array<std::optional<std::string>, SectionFieldCount>;

class SectionEditor : public QGroupBox {
    Q_OBJECT

  public:
    explicit SectionEditor(QWidget* parent = nullptr);

    //! The sections as typed, each value in its column's unit; empty while the path is off.
    std::vector<SectionEntry> Sections() const;
    //! Shows `sections` (the path off for none), each value rewritten in its column's unit
    //! where it converts; emits no signal.
    void SetSections(const std::vector<SectionEntry>& sections);
    //! Picks the units `sections` are written in, so that SetSections shows each text as it
    //! was typed.
    void AdoptUnits(const std::vector<SectionEntry>& sections);
    //! Marks the wrong cells and lists the messages below the table; `path` is what is wrong
    //! with the path as a whole.
    void SetMessages(const std::vector<SectionMessages>& messages,
                     const std::optional<std::string>& path);
    //! The messages listed below the table, one a line; empty when all is right.
    QString MessageText() const;

    //! The first section when the user turns the path on: the tube of the fields.
    void SetFirstSection(std::function<SectionEntry()> first) { first_ = std::move(first); }

    QTableWidget* Table() const { return table_; }
    //! The unit selector of `field`'s column (shared by the values of one quantity).
    QComboBox* UnitBox(SectionField field) const;
    //! The wall selector of row `row`.
    QComboBox* WallBox(int row) const;

    //! The table's column of `field`; the wall's selector stands in column WallColumn.
    static int ColumnOf(SectionField field);
    static constexpr int WallColumn = 3;

  signals:
    //! The user changed the path: a value, a unit, a wall, a row, or the path on or off.
    void Edited();
    //! The user turned the path on (true) or off; Edited follows.
    void Switched(bool on);

  private:
    void Turned(bool on);
    void Refresh();
    void CellEdited(int row, int column);
    void UnitPicked(int group);
    void AddRow();
    void RemoveRow();
    void MoveRow(int by);
    void UpdateButtons();
    int CurrentRow() const;
    QString UnitOf(SectionField field) const;

    QWidget* contents_ = nullptr;
    QTableWidget* table_ = nullptr;
    std::array<QComboBox*, 5> units_{};
    std::array<QString, 5> shownUnits_{};  //!< the unit each group's texts are written in
    QLabel* note_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    std::vector<SectionEntry> sections_;
    std::vector<SectionMessages> messages_;
    std::function<SectionEntry()> first_;
    bool loading_ = false;
    char separator_;
};

}  // namespace vellmar::studio
