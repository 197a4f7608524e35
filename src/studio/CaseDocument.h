#pragma once
// The case being edited as a document: the case file it came from or was saved to, whether
// it has changed since, and the undo history of its inputs. Each committed edit (a field
// left or confirmed with Return, a unit, the material or the solution picked) is one step;
// undoing a step puts the fields, units and material back as they were, and the case is
// solved again as after any change.

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "app/CaseEntry.h"
#include "case/Case.h"

class QUndoStack;

namespace vellmar::studio {

class CasePanel;

class CaseDocument : public QObject {
    Q_OBJECT

  public:
    explicit CaseDocument(CasePanel* panel, QObject* parent = nullptr);

    //! The case file, empty for a case not yet saved.
    const QString& Path() const { return path_; }
    bool IsModified() const { return modified_; }
    QUndoStack* History() const { return history_; }

    //! Reads the case file at `path` into the panel, as a new document with no history. On
    //! a fault nothing changes and `error` gets the reader's message (file, line, key).
    bool Open(const QString& path, QString* error);
    //! Writes the panel's case to `path` as a case file, replacing any file there only once
    //! the new one is complete; it is then the document's file. On a fault (a wrong field,
    //! a directory that cannot be written) nothing changes on the disk and `error` says why.
    bool SaveAs(const QString& path, QString* error);

    //! Makes the edit typed so far one step of the history (nothing when there is none).
    void Commit();
    void Undo();
    void Redo();

    //! `c` with the output files the case file named (the result file and the summary), so
    //! that a case opened and saved again keeps them.
    Case WithOutputNames(Case c) const;

    //! Restores `entry` in the panel, units included, as the committed state.
    void Apply(const CaseEntry& entry);

  signals:
    void ModifiedChanged(bool modified);
    void PathChanged(const QString& path);

  private:
    void PanelChanged();
    void UpdateModified();

    CasePanel* panel_;
    QUndoStack* history_;
    CaseEntry committed_;
    QString path_;
    std::optional<std::string> resultFile_;
    std::optional<std::string> summaryFile_;
    bool applying_ = false;
    bool modified_ = false;
};

//! Whether `a` and `b` hold the same texts, units, material and solution.
bool SameEntry(const CaseEntry& a, const CaseEntry& b);

}  // namespace vellmar::studio
