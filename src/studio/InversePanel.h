#pragma once
// Asking backwards: which value of one input (flow rate, mass throughput, length,
// diameter, a temperature) brings one output to a target, every root with its
// uncertainty and branch, or the reachable interval when none does; a root goes into the
// case panel as one undoable edit. Below, the ranked table of what the answer hinges on:
// each headline output's elasticity with respect to each input. Both run in the
// background with a Stop button; the window stays live.

#include <QWidget>
#include <optional>
#include <vector>

#include "inverse/Sensitivities.h"
#include "inverse/SolveFor.h"
#include "units/Quantity.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vellmar::studio {

class BackgroundTask;
class CaseDocument;
class CasePanel;

class InversePanel : public QWidget {
    Q_OBJECT

  public:
    InversePanel(CasePanel* panel, CaseDocument* document, QWidget* parent = nullptr);

    //! Shows every number in `units` (the headline's), the answers shown anew.
    void SetUnits(UnitSystem units);

    //! Starts solving for the chosen input; a fault in the question is shown at once.
    void Solve();
    //! Starts the sensitivity table of the panel's case.
    void ComputeSensitivities();
    //! Puts root `index` of the answer shown into the case panel as one edit.
    void UseRoot(int index);

    BackgroundTask* SolveTask() const { return solveTask_; }
    BackgroundTask* SensitivityTask() const { return sensitivityTask_; }
    //! The answer shown; nothing before the first, or while a question is refused.
    const std::optional<InverseAnswer>& Answer() const { return answer_; }

  private:
    void InputPicked();
    void OutputPicked();
    void ShowAnswer();
    void ShowSensitivities();
    void SetBusy();

    CasePanel* panel_;
    CaseDocument* document_;
    UnitSystem units_ = UnitSystem::Cgs;
    QComboBox* input_ = nullptr;
    QComboBox* output_ = nullptr;
    QLineEdit* target_ = nullptr;
    QComboBox* targetUnit_ = nullptr;
    QLineEdit* rangeLow_ = nullptr;
    QLineEdit* rangeHigh_ = nullptr;
    QComboBox* rangeUnit_ = nullptr;
    QPushButton* solve_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* message_ = nullptr;
    QTableWidget* roots_ = nullptr;
    QPushButton* sensitivities_ = nullptr;
    QPushButton* stopSensitivities_ = nullptr;
    QLabel* sensitivityStatus_ = nullptr;
    QTableWidget* table_ = nullptr;
    BackgroundTask* solveTask_ = nullptr;
    BackgroundTask* sensitivityTask_ = nullptr;
    std::optional<InverseAnswer> answer_;
    std::optional<SensitivityTable> sensitivity_;
};

//! The units a value of `quantity` may be typed in, those of the cgs, SI and plant systems
//! (each once), the one of `system` first.
std::vector<std::string> UnitsOfQuantity(Quantity quantity, UnitSystem system);

}  // namespace vellmar::studio
