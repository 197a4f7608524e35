/*
 * Lays out a solved flow path as one row per section and a closing row of totals. Show first
 * rejects answers it cannot tabulate, then fills the rows by two local helpers, one for plain text
 * and one for a value with its error, and takes the last row from PathTotalsOf. Cells display text
 * in the chosen units, while the numbers behind them are stored unconverted under the item roles.
 * The height follows from the rows, so Show ends by asking the layout to measure the table again.
 */
#include "studio/PathSectionsTable.h"

#include <QHeaderView>
#include <QScrollBar>

#include "app/PathReport.h"
#include "studio/StudioLocale.h"
#include "units/QuantityFormat.h"

namespace vellmar::studio {

PathSectionsTable::PathSectionsTable(QWidget* parent) : QTableWidget(0, ColumnCount, parent) {
    setObjectName(QStringLiteral("path_sections"));
    setAccessibleName(tr("The flow path's answer, section by section"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Goes with sizeHint, which asks for the height of all rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->hide();
    hide();
}

QSize PathSectionsTable::sizeHint() const {
    // Every row in sight: the answer area scrolls, the table does not.
    QSize size = QTableWidget::sizeHint();
    // Header, frame and rows are summed: a header of 24, a frame of 1 on both sides and three rows
    // of 30 give 24 + 2 + 90 = 116.
    int height = horizontalHeader()->height() + 2 * frameWidth();
    for (int row = 0; row < rowCount(); ++row) {
        height += rowHeight(row);
    }
    // A visible horizontal bar takes its height from the rows' area, so without this the last row
    // would be partly covered.
    if (horizontalScrollBar()->isVisible()) {
        height += horizontalScrollBar()->height();
    }
    size.setHeight(height);
    return size;
}

void PathSectionsTable::Show(const std::shared_ptr<const LiveAnswer>& answer, UnitSystem units) {
    // Removes the items but keeps the headers. Cells that are not written below, such as an entry
    // loss of zero, would otherwise keep the previous answer's text.
    clearContents();
    // The order matters, as each test relies on the pointers checked before it. The two lists must
    // have equal length because the loop below reads both with one index.
    if (!answer || !answer->result || !answer->result->accurate ||
        answer->result->inputs.sections.empty() ||
        answer->result->accurate->sections.size() != answer->result->inputs.sections.size()) {
        setRowCount(0);
        hide();
        return;
    }
    const CaseResult& result = *answer->result;
    const FlowPath& path = result.inputs.sections;
    const std::vector<AccurateSectionResult>& sections = result.accurate->sections;
    const auto unitOf = [units](Quantity kind) {
        const std::string_view unit = UnitText(kind, units);
        return QString::fromUtf8(unit.data(), static_cast<int>(unit.size()));
    };
    // The labels must follow the order of the Column enum, since cells are addressed by its
    // values.
    setHorizontalHeaderLabels({tr("Section"), tr("Length"), tr("Bore"), tr("Pressure drop"),
                               tr("Entry loss (given)"), tr("Bulk temperature in"),
                               tr("Bulk temperature out"), tr("Heat through the wall"),
                               tr("Largest melt temperature"), tr("Wall")});
    // One row more than there are sections: a path of three fills rows 0 to 2 and has its totals
    // in row 3.
    setRowCount(static_cast<int>(path.size()) + 1);
    const auto text = [this](int row, int column, const std::string& shown) {
        auto* item = new QTableWidgetItem(ShownText(shown));
        // The table takes ownership of the item; the pointer returned is for adding data or
        // formatting to it.
        setItem(row, column, item);
        return item;
    };
    const auto number = [&](int row, int column, double value, double error, Quantity kind) {
        QTableWidgetItem* item = text(row, column, ValueWithErrorText(value, error, kind, units));
        // The error bar below its value, so that the table keeps within the answer's width.
        item->setText(
            item->text().replace(QStringLiteral(" \u00b1 "), QStringLiteral("\n\u00b1 ")));
        // The roles keep the numbers as passed in, so a reader of the cell does not depend on the
        // rounding or units of its text.
        item->setData(ValueRole, value);
        item->setData(ErrorRole, error);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    for (std::size_t k = 0; k < path.size(); ++k) {
        const int row = static_cast<int>(k);
        const PathSection& s = path[k];
        const AccurateSectionResult& r = sections[k];
        // Sections are numbered from 1 for the reader. The tooltip gives the stretch along the
        // path: a start of 3 and a length of 2 read as from 3 to 5.
        text(row, SectionColumn, std::to_string(k + 1))
            ->setToolTip(
                tr("From %1 to %2")
                    .arg(ShownText(FormatQuantity(r.start, Quantity::Length, units)),
                         ShownText(FormatQuantity(r.start + s.length, Quantity::Length, units))));
        text(row, LengthColumn, FormatQuantity(s.length, Quantity::Length, units))
            ->setData(ValueRole, s.length);
        std::string bore = FormatQuantity(s.diameterIn, Quantity::Length, units);
        // A tapered section shows both ends, inlet first; a straight one shows its single
        // diameter.
        if (s.Tapered()) {
            bore += " to " + FormatQuantity(s.diameterOut, Quantity::Length, units);
        }
        text(row, BoreColumn, bore);
        text(row, WallColumn, PathWallText(s, units));
        number(row, PressureDropColumn, r.pressureDrop, r.pressureDropError, Quantity::Pressure);
        if (s.entryLoss != 0.0) {
            // The user's number: it carries no error of the solution's.
            number(row, EntryLossColumn, s.entryLoss, 0.0, Quantity::Pressure);
        }
        number(row, BulkInColumn, r.bulkIn, r.bulkInError, Quantity::Temperature);
        number(row, BulkOutColumn, r.bulkOut, r.bulkOutError, Quantity::Temperature);
        number(row, WallHeatColumn, r.wallHeat, r.wallHeatError, Quantity::HeatFlow);
        number(row, MaxTemperatureColumn, r.maxTemp, r.maxTempError, Quantity::Temperature);
    }
    const PathTotals t = PathTotalsOf(result);
    const int row = static_cast<int>(path.size());
    QTableWidgetItem* whole = text(row, SectionColumn, tr("Whole path").toStdString());
    // The item's own font is copied and changed, so family and size stay as they were.
    QFont bold = whole->font();
    bold.setBold(true);
    whole->setFont(bold);
    text(row, LengthColumn, FormatQuantity(t.length, Quantity::Length, units))
        ->setData(ValueRole, t.length);
    text(row, BoreColumn, "");
    text(row, WallColumn, tr("%n section(s)", "", static_cast<int>(path.size())).toStdString());
    number(row, PressureDropColumn, t.pressureDrop, t.pressureDropError, Quantity::Pressure);
    if (t.entryLosses != 0.0) {
        number(row, EntryLossColumn, t.entryLosses, 0.0, Quantity::Pressure);
    }
    // Set on every call, in both directions, so that a column hidden for one answer comes back for
    // the next that has losses.
    setColumnHidden(EntryLossColumn, t.entryLosses == 0.0);
    // The header item exists by now because setHorizontalHeaderLabels created it above.
    horizontalHeaderItem(PressureDropColumn)
        ->setToolTip(t.entryLosses == 0.0
                         ? tr("The pressure drop of the flow across each section and along the "
                              "whole path")
                         : tr("A section's own drop, the flow's across it; the whole path's "
                              "holds the losses given at the sections' entries as well"));
    number(row, BulkInColumn, t.bulkIn, t.bulkInError, Quantity::Temperature);
    number(row, BulkOutColumn, t.bulkOut, t.bulkOutError, Quantity::Temperature);
    number(row, WallHeatColumn, t.wallHeat, t.wallHeatError, Quantity::HeatFlow);
    number(row, MaxTemperatureColumn, t.maxTemp, t.maxTempError, Quantity::Temperature);
    setToolTip(tr("Each number with its error bar, in %1 for pressures and %2 for heat")
                   .arg(unitOf(Quantity::Pressure), unitOf(Quantity::HeatFlow)));
    show();
    // The number and height of the rows may have changed, so the layout has to ask for sizeHint
    // again.
    updateGeometry();
}

}  // namespace vellmar::studio
