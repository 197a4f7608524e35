#pragma once
// What the material's own uncertainty does to the answer: for a material whose file
// carries the covariance of its fitted parameters, the pressure drop, the exit bulk
// temperature and the largest melt temperature of the case solved with the accurate
// solution, each with its numerical error bar beside the 95 % interval from the material,
// and which of the two dominates. It runs in the background with progress and a Stop
// button, and goes stale when the case changes. A material without a covariance leaves
// the button disabled, saying how to get one.

#include <QWidget>
#include <cstdint>
#include <optional>

#include "inverse/UncertaintyPropagation.h"
#include "units/Quantity.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vellmar::studio {

class BackgroundTask;
class CasePanel;

class UncertaintyPanel : public QWidget {
    Q_OBJECT

  public:
    explicit UncertaintyPanel(CasePanel* panel, QWidget* parent = nullptr);

    //! Shows every number in `units` (the headline's), the answer shown anew.
    void SetUnits(UnitSystem units);
    //! Starts carrying the material's uncertainty through the panel's case.
    void Compute();

    BackgroundTask* Task() const { return task_; }
    //! The answer shown; nothing before the first.
    const std::optional<PropagatedUncertainty>& Answer() const { return answer_; }
    //! The answer shown is of a case since changed.
    bool IsStale() const { return stale_; }

  private:
    void CaseChanged();
    void ShowAnswer();
    void SetBusy();

    CasePanel* panel_;
    UnitSystem units_ = UnitSystem::Cgs;
    QPushButton* run_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* about_ = nullptr;
    QLabel* dominant_ = nullptr;
    QTableWidget* table_ = nullptr;
    BackgroundTask* task_ = nullptr;
    std::optional<PropagatedUncertainty> answer_;
    //! Counts the case's changes, so that an answer of an older case shows as stale.
    std::uint64_t caseChanges_ = 0;
    bool stale_ = false;
    bool available_ = false;  //!< the case's material carries a covariance
};

}  // namespace vellmar::studio
