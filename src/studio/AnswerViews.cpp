#include "studio/AnswerViews.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "app/FlowCurves.h"
#include "studio/CasePanel.h"
#include "studio/ComparePanel.h"
#include "studio/FlowCurveView.h"
#include "studio/HeadlinePanel.h"
#include "studio/InversePanel.h"
#include "studio/LiveSolver.h"
#include "studio/PinnedAnswers.h"
#include "studio/PlotsPanel.h"
#include "studio/StudioWindow.h"
#include "studio/SweepPanel.h"
#include "studio/UncertaintyPanel.h"

namespace vellmar::studio {

AnswerViews AddAnswerViews(StudioWindow& window) {
    AnswerViews views;
    views.pins = new PinnedAnswers(&window);
    views.pins->setObjectName(QStringLiteral("pinned_answers"));
    views.plots = new PlotsPanel(views.pins);
    views.compare = new ComparePanel(views.pins);
    window.AddView(views.plots, StudioWindow::tr("Plots"));
    window.AddView(views.compare, StudioWindow::tr("Compare"));
    views.inverse = new InversePanel(window.Case(), window.Document());
    views.sweep = new SweepPanel(window.Case());
    views.uncertainty = new UncertaintyPanel(window.Case());
    // What the material's own uncertainty does to the answer goes with what the answer
    // hinges on, below the sensitivities: a tab of its own would crowd the tab bar of a
    // small screen.
    auto* backwards = new QWidget;
    auto* backwardsLayout = new QVBoxLayout(backwards);
    backwardsLayout->setContentsMargins(0, 0, 0, 0);
    backwardsLayout->addWidget(views.inverse);
    backwardsLayout->addWidget(views.uncertainty);
    // Room to spare goes below both, so that an answer filling in never moves the view.
    backwardsLayout->addStretch(1);
    // Each in a scroll area of its own, so that a short screen keeps the window's height.
    for (auto [view, title] :
         {std::pair<QWidget*, QString>{backwards, StudioWindow::tr("Ask backwards")},
          std::pair<QWidget*, QString>{views.sweep, StudioWindow::tr("Sweep")}}) {
        auto* scroll = new QScrollArea;
        scroll->setWidget(view);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Tab passes into the panel's fields, and the area scrolls to each: it needs no
        // focus of its own.
        scroll->setFocusPolicy(Qt::NoFocus);
        window.AddView(scroll, title);
    }
    // The shortcut pins from anywhere in the window, whichever view is shown.
    window.addAction(views.compare->PinAction());

    LiveSolver* solver = window.Solver();
    QObject::connect(solver, &LiveSolver::Solved, views.plots, &PlotsPanel::ShowAnswer);
    QObject::connect(solver, &LiveSolver::Solved, views.compare, &ComparePanel::ShowAnswer);

    // The material's flow curves span the shear rates of the newest answer's tube.
    FlowCurveView* flowCurves = window.Case()->Material()->FlowCurves();
    QObject::connect(solver, &LiveSolver::Solved, flowCurves,
                     [flowCurves](const std::shared_ptr<const LiveAnswer>& answer) {
                         flowCurves->SetSpan(ShearRateSpanOf(*answer->result));
                     });

    HeadlinePanel* headline = window.Headline();
    const auto units = [views, flowCurves](UnitSystem chosen) {
        views.plots->SetUnits(chosen);
        views.compare->SetUnits(chosen);
        flowCurves->SetUnits(chosen);
        views.inverse->SetUnits(chosen);
        views.sweep->SetUnits(chosen);
        views.uncertainty->SetUnits(chosen);
    };
    units(headline->Units());
    QObject::connect(headline, &HeadlinePanel::UnitsChanged, views.plots, units);
    return views;
}

}  // namespace vellmar::studio
