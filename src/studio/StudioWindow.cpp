#include "studio/StudioWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CaseEntry.h"
#include "case/CaseFile.h"
#include "material/MaterialFile.h"
#include "studio/AnswerViews.h"
#include "studio/CaseDocument.h"
#include "studio/CasePanel.h"
#include "studio/HeadlinePanel.h"
#include "studio/LiveSolver.h"
#include "studio/StudioActions.h"

namespace vellmar::studio {

StudioWindow::StudioWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("studio"));
    setWindowTitle(tr("Vellmar Studio"));

    solver_ = new LiveSolver(this);
    case_ = new CasePanel;
    headline_ = new HeadlinePanel;
    views_ = new QTabWidget;
    views_->setObjectName(QStringLiteral("views"));
    views_->hide();  // until a view is added

    auto* caseScroll = new QScrollArea;
    caseScroll->setObjectName(QStringLiteral("case_scroll"));
    caseScroll->setWidget(case_);
    caseScroll->setWidgetResizable(true);
    caseScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Never narrower than the panel's own least width, so that no field is cut off.
    caseScroll->setMinimumWidth(case_->minimumSizeHint().width() +
                                caseScroll->verticalScrollBar()->sizeHint().width() +
                                2 * caseScroll->frameWidth());
    auto* headlineScroll = new QScrollArea;
    headlineScroll->setWidget(headline_);
    headlineScroll->setWidgetResizable(true);

    auto* right = new QSplitter(Qt::Vertical);
    right->setObjectName(QStringLiteral("answer_split"));
    right->addWidget(headlineScroll);
    right->addWidget(views_);
    // The answer is what the window is for: it keeps the height its lines need (within
    // about half the screen, so that the plots keep some room), and the views below take
    // what is left.
    right->setStretchFactor(0, 0);
    right->setStretchFactor(1, 1);
    right->setCollapsible(0, false);
    const auto fitAnswer = [this, headlineScroll] {
        int height = headline_->sizeHint().height() + 2 * headlineScroll->frameWidth();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            height = std::min(height, screen->availableGeometry().height() * 11 / 20);
        }
        headlineScroll->setMinimumHeight(height);
    };
    fitAnswer();
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("studio_split"));
    split->addWidget(caseScroll);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    document_ = new CaseDocument(case_, this);
    // As large as the case and its answer want, within the screen's room.
    QSize size(1180, 780);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(QSize(room.width() - 16, room.height() - 48));
    }
    resize(size);
    actions_ = new StudioActions(this, document_);  // restores the size the user left

    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] {
        if (trailing_) {
            trailing_ = false;
            SolveNow();
        }
    });
    connect(case_, &CasePanel::Changed, this, &StudioWindow::CaseChanged);
    connect(solver_, &LiveSolver::Solved, headline_, &HeadlinePanel::ShowAnswer);
    connect(solver_, &LiveSolver::Failed, headline_, &HeadlinePanel::ShowFailure);
    // An answer's lines (warnings among them) come and go: the answer's room follows them.
    connect(solver_, &LiveSolver::Solved, this, fitAnswer, Qt::QueuedConnection);
    connect(solver_, &LiveSolver::Failed, this, fitAnswer, Qt::QueuedConnection);

    AddAnswerViews(*this);
    CaseChanged(case_->CurrentCase().has_value());
}

StudioWindow::~StudioWindow() = default;

bool StudioWindow::OpenCase(const QString& path) {
    QString failure;
    if (!document_->Open(path, &failure)) {
        solver_->Cancel();
        headline_->ShowFailure(failure);
        return false;
    }
    return true;
}

void StudioWindow::AddView(QWidget* view, const QString& title) {
    views_->addTab(view, title);
    views_->show();
}

void StudioWindow::CaseChanged(bool valid) {
    if (!valid) {
        // Nothing runs on a wrong field: its message stands beside it.
        settle_.stop();
        trailing_ = false;
        solver_->Cancel();
        headline_->MarkStale(tr("a field is wrong (see its message)"));
        return;
    }
    headline_->MarkStale(tr("solving the changed case…"));
    // The first change after a quiet spell is solved at once; the changes that follow it
    // closely (typing) are solved together once they settle. The run of a case already
    // changed again is stopped, so that its answer never shows as the current one.
    if (settle_.isActive()) {
        solver_->Cancel();
        trailing_ = true;
    } else {
        SolveNow();
    }
    settle_.start();
}

void StudioWindow::SolveNow() {
    std::optional<vellmar::Case> c = case_->CurrentCase();
    if (c) {
        solver_->Submit(std::move(*c));
    }
}

}  // namespace vellmar::studio
