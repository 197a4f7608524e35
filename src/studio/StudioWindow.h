#pragma once
// Vellmar Studio's main window: the case panel on the left, the answer on the right above a
// place for further views (plots, comparisons), each a tab. Every change of the case is
// solved at once in the background; a burst of changes is solved when it settles.

#include <QMainWindow>
#include <QTimer>
#include <optional>

#include "case/Case.h"

class QTabWidget;

namespace vellmar::studio {

class CaseDocument;
class CasePanel;
class HeadlinePanel;
class LiveSolver;
class StudioActions;

class StudioWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit StudioWindow(QWidget* parent = nullptr);
    ~StudioWindow() override;

    //! Opens the case file at `path` in the case panel; on a fault the panel keeps its case
    //! and the answer shows the reader's message. Returns whether it was read.
    bool OpenCase(const QString& path);

    //! Adds a view below the answer, as a tab titled `title`.
    void AddView(QWidget* view, const QString& title);

    CasePanel* Case() const { return case_; }
    HeadlinePanel* Headline() const { return headline_; }
    LiveSolver* Solver() const { return solver_; }
    QTabWidget* Views() const { return views_; }
    //! The case as a document (its file, modified state, undo) and the menus over it.
    CaseDocument* Document() const { return document_; }
    StudioActions* Actions() const { return actions_; }

    //! How long a burst of changes must be quiet before it is solved [ms].
    static constexpr int SettleMilliseconds = 150;

  private:
    void CaseChanged(bool valid);
    void SolveNow();

    CasePanel* case_ = nullptr;
    HeadlinePanel* headline_ = nullptr;
    LiveSolver* solver_ = nullptr;
    QTabWidget* views_ = nullptr;
    CaseDocument* document_ = nullptr;
    StudioActions* actions_ = nullptr;
    QTimer settle_;
    bool trailing_ = false;
};

}  // namespace vellmar::studio
