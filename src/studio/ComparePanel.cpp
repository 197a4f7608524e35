/*
 * Shows the current answer's headline numbers in a table beside those of the pinned answers, with
 * each pin's difference from the current one, and lets the user pin and unpin. The current answer
 * and the units are kept here, the pins in PinnedAnswers. A new answer, a change of units and the
 * pins' Changed signal all lead to Render, which builds the list and the table anew from these
 * three. Pinning and unpinning go through PinnedAnswers, and its signal is what refreshes the
 * table.
 */
#include "studio/ComparePanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "app/AnswerComparison.h"
#include "report/UnitsDisplay.h"
#include "studio/PinnedAnswers.h"

namespace vellmar::studio {

namespace {

QString SolutionName(const LiveAnswer& answer) {
    return answer.result->accurate ? QObject::tr("accurate") : QObject::tr("standard");
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Leaves out Qt::ItemIsEditable, which a new item has by default, so that the numbers can be
    // selected but not typed over.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

//! A cell showing `item`'s value in `units`, its number under Qt::UserRole.
QTableWidgetItem* ValueCell(const HeadlineItem& item, UnitSystem units) {
    QTableWidgetItem* cell =
        Cell(QString::fromStdString(HeadlineValueText(item, units, UnitsDisplay)));
    cell->setData(Qt::UserRole, UnitsDisplay(item.value, item.kind, units).value);
    return cell;
}

}  // namespace

ComparePanel::ComparePanel(PinnedAnswers* pins, QWidget* parent) : QWidget(parent), pins_(pins) {
    setObjectName(QStringLiteral("compare"));

    auto* nameLabel = new QLabel(tr("Pin as"), this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("pin_name"));
    name_->setPlaceholderText(pins_->NextName());
    name_->setToolTip(
        tr("The name the pinned answer is shown under; empty gives the next "
           "“Pin n”"));
    name_->setAccessibleName(tr("Name of the pinned answer"));
    nameLabel->setBuddy(name_);
    auto* pin = new QPushButton(tr("&Pin the current answer"), this);
    pin->setObjectName(QStringLiteral("pin_button"));
    pin->setToolTip(tr("Keep the answer shown now beside the ones to come (Ctrl+Shift+P)"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("pin_message"));
    message_->setStyleSheet(QStringLiteral("color: #b00020;"));
    message_->hide();

    pinAction_ = new QAction(tr("Pin the current answer"), this);
    pinAction_->setObjectName(QStringLiteral("pin_action"));
    pinAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    pinAction_->setShortcutContext(Qt::WindowShortcut);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("pinned_list"));
    list_->setAccessibleName(tr("Pinned answers"));
    list_->setMaximumHeight(90);
    auto* unpin = new QPushButton(tr("&Unpin"), this);
    unpin->setObjectName(QStringLiteral("unpin_button"));
    unpin->setToolTip(tr("Take the pinned answer chosen in the list away"));

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("compare_table"));
    table_->setAccessibleName(tr("Headline numbers of the answers side by side"));
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);

    auto* top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(name_, 1);
    top->addWidget(pin);
    top->addWidget(message_, 1);
    auto* pinnedRow = new QHBoxLayout;
    pinnedRow->addWidget(list_, 1);
    pinnedRow->addWidget(unpin, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(pinnedRow);
    layout->addWidget(table_, 1);

    connect(pin, &QPushButton::clicked, this, &ComparePanel::PinCurrent);
    connect(name_, &QLineEdit::returnPressed, this, &ComparePanel::PinCurrent);
    // textEdited comes from the user's typing alone, so clearing the name in PinCurrent does not
    // pass here; a refusal is shown until the name is edited or the next attempt.
    connect(name_, &QLineEdit::textEdited, message_, &QWidget::hide);
    connect(pinAction_, &QAction::triggered, this, &ComparePanel::PinCurrent);
    // Render lists the pins in the order of All(), so the row is the pin's index; with no row
    // chosen it is -1.
    connect(unpin, &QPushButton::clicked, this, [this] { pins_->Unpin(list_->currentRow()); });
    connect(pins_, &PinnedAnswers::Changed, this, &ComparePanel::Render);
    Render();
}

void ComparePanel::ShowAnswer(std::shared_ptr<const LiveAnswer> answer) {
    answer_ = std::move(answer);
    Render();
}

void ComparePanel::SetUnits(UnitSystem units) {
    units_ = units;
    Render();
}

bool ComparePanel::PinCurrent() {
    const QString typed = name_->text().trimmed();
    // A name of blanks counts as empty and takes the next one. Pin returns its reason for
    // refusing, or an empty text once the answer is pinned; on a refusal the typed name stays, to
    // be corrected.
    const QString why = pins_->Pin(typed.isEmpty() ? pins_->NextName() : typed, answer_);
    message_->setText(why);
    message_->setVisible(!why.isEmpty());
    if (why.isEmpty()) {
        name_->clear();
    }
    return why.isEmpty();
}

void ComparePanel::Render() {
    name_->setPlaceholderText(pins_->NextName());
    list_->clear();
    // Borrowed from the answers the pins hold, so used within this call only. The order is that of
    // All(), which the headers follow too.
    std::vector<const CaseHeadline*> pinned;
    for (const PinnedAnswer& p : pins_->All()) {
        list_->addItem(QStringLiteral("%1 (%2)").arg(p.name, SolutionName(*p.answer)));
        pinned.push_back(&p.answer->headline);
    }
    const std::vector<ComparisonRow> rows =
        CompareHeadlines(answer_ ? &answer_->headline : nullptr, pinned);

    QStringList headers{tr("Item"),
                        answer_ ? tr("Current (%1)").arg(SolutionName(*answer_)) : tr("Current")};
    for (const PinnedAnswer& p : pins_->All()) {
        headers << QStringLiteral("%1 (%2)").arg(p.name, SolutionName(*p.answer))
                << tr("%1 − current").arg(p.name);
    }
    // Takes the old headers away with the cells, so it comes before the new ones are set.
    table_->clear();
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ComparisonRow& row = rows[r];
        const int at = static_cast<int>(r);
        table_->setItem(at, 0, Cell(QString::fromStdString(row.label)));
        table_->setItem(at, 1, row.current ? ValueCell(*row.current, units_) : Cell(QString()));
        for (std::size_t k = 0; k < row.pinned.size(); ++k) {
            // Two columns come first, then a pair for each pin: pin 0 has columns 2 and 3, pin 1
            // has 4 and 5, as in the headers.
            const int column = 2 + 2 * static_cast<int>(k);
            table_->setItem(at, column,
                            row.pinned[k] ? ValueCell(*row.pinned[k], units_) : Cell(QString()));
            QTableWidgetItem* difference =
                Cell(QString::fromStdString(DifferenceText(row, k, units_)));
            if (const std::optional<double> d = PinnedDifference(row, k)) {
                // Converted by the kind of a difference, not of the value, because the two need
                // not convert alike: a temperature of 300 K is 26.85 °C, but a rise of 300 K is a
                // rise of 300 °C.
                difference->setData(Qt::UserRole,
                                    UnitsDisplay(*d, DifferenceKind(row.kind), units_).value);
                // Beyond the current answer's own error bar the difference is real.
                if (row.current && row.current->error && std::fabs(*d) > *row.current->error) {
                    // The sign does not matter and the limit itself is not beyond: with an error
                    // of 0.5, a difference of -0.8 is bold and one of 0.5 is not. Without an error
                    // estimate for the current value, no difference is.
                    QFont bold = difference->font();
                    bold.setBold(true);
                    difference->setFont(bold);
                    difference->setToolTip(
                        tr("Larger than the current answer's own error estimate"));
                }
            }
            table_->setItem(at, column + 1, difference);
        }
    }
    table_->resizeColumnsToContents();
}

}  // namespace vellmar::studio
