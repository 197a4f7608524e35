#include "studio/AnswerViews.h"

#include <QComboBox>

#include "studio/ComparePanel.h"
#include "studio/HeadlinePanel.h"
#include "studio/LiveSolver.h"
#include "studio/PinnedAnswers.h"
#include "studio/PlotsPanel.h"
#include "studio/StudioWindow.h"

namespace vellmar::studio {

AnswerViews AddAnswerViews(StudioWindow& window) {
    AnswerViews views;
    views.pins = new PinnedAnswers(&window);
    views.pins->setObjectName(QStringLiteral("pinned_answers"));
    views.plots = new PlotsPanel(views.pins);
    views.compare = new ComparePanel(views.pins);
    window.AddView(views.plots, StudioWindow::tr("Plots"));
    window.AddView(views.compare, StudioWindow::tr("Compare"));
    // The shortcut pins from anywhere in the window, whichever view is shown.
    window.addAction(views.compare->PinAction());

    LiveSolver* solver = window.Solver();
    QObject::connect(solver, &LiveSolver::Solved, views.plots, &PlotsPanel::ShowAnswer);
    QObject::connect(solver, &LiveSolver::Solved, views.compare, &ComparePanel::ShowAnswer);

    HeadlinePanel* headline = window.Headline();
    const auto units = [headline, views] {
        views.plots->SetUnits(headline->Units());
        views.compare->SetUnits(headline->Units());
    };
    units();
    if (auto* chooser = headline->findChild<QComboBox*>(QStringLiteral("display_units"))) {
        QObject::connect(chooser, &QComboBox::currentIndexChanged, views.plots, units);
    }
    return views;
}

}  // namespace vellmar::studio
