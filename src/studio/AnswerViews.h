#pragma once
// The views of the answer below the headline: its plots and the comparison with pinned
// answers, both fed with every new answer and shown in the headline's units. The material's
// flow curves take the headline's units too, and the shear rates of each new answer; the
// material's uncertainty in the answer is asked for below the sensitivities.

namespace vellmar::studio {

class StudioWindow;
class PinnedAnswers;
class PlotsPanel;
class ComparePanel;
class InversePanel;
class SweepPanel;
class UncertaintyPanel;

struct AnswerViews {
    PinnedAnswers* pins = nullptr;
    PlotsPanel* plots = nullptr;
    ComparePanel* compare = nullptr;
    InversePanel* inverse = nullptr;
    SweepPanel* sweep = nullptr;
    UncertaintyPanel* uncertainty = nullptr;
};

//! Adds the plots and the comparison to `window` as views, connected to its solver and
//! headline; the window owns them.
AnswerViews AddAnswerViews(StudioWindow& window);

}  // namespace vellmar::studio
