#pragma once
// The answer at a glance: the headline of the newest solved case in the chosen units, its
// figures and warnings. While a changed case is being solved the last answer stays, marked
// stale; a case that cannot be solved shows why in place of the numbers.

#include <QWidget>
#include <memory>
#include <vector>

#include "studio/LiveSolver.h"
#include "units/Quantity.h"

class QComboBox;
class QFormLayout;
class QLabel;

namespace vellmar::studio {

class PathSectionsTable;

class HeadlinePanel : public QWidget {
    Q_OBJECT

  public:
    explicit HeadlinePanel(QWidget* parent = nullptr);

    void ShowAnswer(std::shared_ptr<const LiveAnswer> answer);
    //! Marks the answer shown as no longer the case's, saying why.
    void MarkStale(const QString& why);
    void ShowFailure(const QString& message);

    bool IsStale() const { return stale_; }
    UnitSystem Units() const;
    //! The text shown for the item labelled `label` ("Pressure drop"); empty when none.
    QString ValueText(const QString& label) const;
    std::shared_ptr<const LiveAnswer> Answer() const { return answer_; }
    //! The message shown in place of the numbers; empty while they are shown.
    QString FailureText() const;
    //! The answer of a flow path section by section; hidden for one tube.
    PathSectionsTable* Sections() const { return sections_; }

  signals:
    //! The headline now shows a new answer or failure (repainted).
    void Shown();
    //! The user chose other units for the answer (shown anew already).
    void UnitsChanged(UnitSystem units);

  private:
    void Render();
    void SetStatus();

    QComboBox* units_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* solution_ = nullptr;
    QWidget* values_ = nullptr;
    QFormLayout* form_ = nullptr;
    QLabel* failure_ = nullptr;
    QLabel* warnings_ = nullptr;
    PathSectionsTable* sections_ = nullptr;
    std::vector<std::pair<QString, QLabel*>> rows_;
    std::shared_ptr<const LiveAnswer> answer_;
    bool stale_ = false;
    QString staleWhy_;
};

//! The object name of the value shown for an item labelled `label`: "value_" and the label
//! in lower case with every run of other characters as one underscore
//! ("value_wall_shear_rate_inlet").
QString ValueObjectName(const QString& label);

}  // namespace vellmar::studio
