#pragma once
// The answer of a flow path section by section: per section its length, bore, wall,
// pressure drop, bulk temperature in and out, heat through the wall and largest melt
// temperature, each number with its error bar, and a last row for the whole path, whose
// pressure drop holds the losses given at the sections' entries. The given losses have a
// column of their own, shown when a section has one. Hidden for an answer of one tube.

#include <QTableWidget>
#include <memory>

#include "studio/LiveSolver.h"
#include "units/Quantity.h"

namespace vellmar::studio {

class PathSectionsTable : public QTableWidget {
    Q_OBJECT

  public:
    explicit PathSectionsTable(QWidget* parent = nullptr);

    //! Shows the sections of `answer` in `units`; hides the table for a tube's answer.
    void Show(const std::shared_ptr<const LiveAnswer>& answer, UnitSystem units);

    //! The columns; each number's cell holds its value and its error bound in the internal
    //! units as the data of the roles ValueRole and ErrorRole.
    enum Column {
        SectionColumn,
        LengthColumn,
        BoreColumn,
        PressureDropColumn,  //!< the flow's own, without the section's entry loss
        EntryLossColumn,     //!< the loss given at the section's entry, blank for none
        BulkInColumn,
        BulkOutColumn,
        WallHeatColumn,
        MaxTemperatureColumn,
        WallColumn,  //!< last: its words are the longest
        ColumnCount
    };
    static constexpr int ValueRole = Qt::UserRole;
    static constexpr int ErrorRole = Qt::UserRole + 1;

    QSize sizeHint() const override;
};

}  // namespace vellmar::studio
