#pragma once
// Answers compared: pin the current answer under a name (typed beside the button; a wrong
// name is told beside it), and read the headline numbers of the current answer and of
// every pinned one side by side, each pinned number with its difference from the current
// one. A pinned standard solution beside the accurate solution of the same case shows the
// standard solution's error in its difference column.

#include <QWidget>
#include <memory>

#include "studio/LiveSolver.h"
#include "units/Quantity.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace vellmar::studio {

class PinnedAnswers;

class ComparePanel : public QWidget {
    Q_OBJECT

  public:
    explicit ComparePanel(PinnedAnswers* pins, QWidget* parent = nullptr);

    void ShowAnswer(std::shared_ptr<const LiveAnswer> answer);
    void SetUnits(UnitSystem units);

    //! Pins the current answer under the name typed, or the next free "Pin n" when none
    //! is; false, with the reason beside the name, when it cannot be pinned.
    bool PinCurrent();
    //! Pins the current answer (Ctrl+Shift+P), for the window to hold so that the shortcut
    //! works wherever the focus is.
    QAction* PinAction() const { return pinAction_; }

    //! The table's columns: the item, the current answer, then per pinned answer its value
    //! and its difference. Each value and difference cell holds its number in the units
    //! shown under Qt::UserRole.
    QTableWidget* Table() const { return table_; }

  private:
    void Render();

    PinnedAnswers* pins_ = nullptr;
    std::shared_ptr<const LiveAnswer> answer_;
    UnitSystem units_ = UnitSystem::Cgs;
    QLineEdit* name_ = nullptr;
    QLabel* message_ = nullptr;
    QListWidget* list_ = nullptr;
    QTableWidget* table_ = nullptr;
    QAction* pinAction_ = nullptr;
};

}  // namespace vellmar::studio
