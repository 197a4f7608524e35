/*
 * Turns changes of the panel's inputs into undo steps, and reads and writes them as case files.
 * The panel's Changed signal and each field's editingFinished lead to Commit, which compares the
 * panel with committed_, the entry of the last step, and pushes a before-and-after pair if they
 * differ. Undo and redo come back through Apply, which writes an entry into the panel with
 * applying_ set, so that the panel's signals make no new step. UpdateModified derives the modified
 * state from the history's clean mark and from text not yet committed.
 */
#include "studio/CaseDocument.h"

#include <QComboBox>
#include <QLineEdit>
#include <QUndoCommand>
#include <QUndoStack>

#include "case/CaseFile.h"
#include "case/CaseSaving.h"
#include "files/OutputFile.h"
#include "studio/CasePanel.h"

namespace vellmar::studio {

namespace {

//! Whether `a` and `b` hold the same flow path: texts, units and walls.
bool SameSections(const CaseEntry& a, const CaseEntry& b) {
    if (a.sections.size() != b.sections.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.sections.size(); ++k) {
        const SectionEntry& x = a.sections[k];
        const SectionEntry& y = b.sections[k];
        if (x.wall != y.wall) {
            return false;
        }
        for (int f = 0; f < SectionFieldCount; ++f) {
            if (x.field[f].text != y.field[f].text || x.field[f].unit != y.field[f].unit) {
                return false;
            }
        }
    }
    return true;
}

//! Whether `a` and `b` differ in anything but the fields' texts: a unit, the material, the
//! solution, the flow path. Such a change is a step of its own at once; a text waits for
//! its commit. A section's cell is committed as its edit ends, so that the path's changes
//! are all steps at once.
bool SameChoices(const CaseEntry& a, const CaseEntry& b) {
    for (int f = 0; f < EntryFieldCount; ++f) {
        if (a.field[f].unit != b.field[f].unit) {
            return false;
        }
    }
    return a.materialSource == b.materialSource && a.material == b.material &&
           a.materialFile == b.materialFile && a.solution == b.solution && SameSections(a, b);
}

//! What a step changed, for the Edit menu ("Undo Tube diameter").
QString StepName(const CaseEntry& before, const CaseEntry& after) {
    for (int f = 0; f < EntryFieldCount; ++f) {
        if (before.field[f].text != after.field[f].text ||
            before.field[f].unit != after.field[f].unit) {
            const std::string_view label = InfoOf(static_cast<EntryField>(f)).label;
            return QString::fromUtf8(label.data(), static_cast<int>(label.size()));
        }
    }
    // Tested before the solution: a step that turns a flow path on may also switch the method, and
    // is then named after the path.
    if (!SameSections(before, after)) {
        return CaseDocument::tr("Flow path");
    }
    if (before.solution != after.solution) {
        return CaseDocument::tr("Method");
    }
    return CaseDocument::tr("Material");
}

// One undo step, holding the whole entry before and after the edit. The history owns the steps and
// the document owns the history, so document_ is there whenever a step runs.
class EntryStep : public QUndoCommand {
  public:
    EntryStep(CaseDocument* document, CaseEntry before, CaseEntry after)
        : QUndoCommand(StepName(before, after)),
          document_(document),
          before_(std::move(before)),
          after_(std::move(after)) {}

    void undo() override { document_->Apply(before_); }
    void redo() override {
        if (done_) {
            document_->Apply(after_);
        }
        done_ = true;  // the first redo is the edit itself, already in the panel
    }

  private:
    CaseDocument* document_;
    CaseEntry before_;
    CaseEntry after_;
    bool done_ = false;
};

}  // namespace

// Texts are compared as typed, not as numbers: 2 and 2.0 in a field make two different entries.
bool SameEntry(const CaseEntry& a, const CaseEntry& b) {
    for (int f = 0; f < EntryFieldCount; ++f) {
        if (a.field[f].text != b.field[f].text) {
            return false;
        }
    }
    return SameChoices(a, b);
}

CaseDocument::CaseDocument(CasePanel* panel, QObject* parent)
    : QObject(parent), panel_(panel), history_(new QUndoStack(this)) {
    committed_ = panel_->Entry();
    connect(panel_, &CasePanel::Changed, this, &CaseDocument::PanelChanged);
    for (int f = 0; f < EntryFieldCount; ++f) {
        QLineEdit* edit = panel_->Field(static_cast<EntryField>(f))->Edit();
        connect(edit, &QLineEdit::editingFinished, this, &CaseDocument::Commit);
    }
    connect(history_, &QUndoStack::cleanChanged, this, &CaseDocument::UpdateModified);
}

void CaseDocument::PanelChanged() {
    if (applying_) {
        return;
    }
    // A letter typed in an entry field does not commit here, it only updates the modified state. A
    // choice does, and text still pending then goes into the same step, since Commit takes the
    // whole entry.
    if (!SameChoices(panel_->Entry(), committed_)) {
        Commit();
    }
    UpdateModified();
}

void CaseDocument::Commit() {
    if (applying_) {
        return;
    }
    CaseEntry entry = panel_->Entry();
    if (SameEntry(entry, committed_)) {
        return;
    }
    // committed_ moves on before the push, since the push can emit cleanChanged and UpdateModified
    // would then compare the panel with the old entry.
    CaseEntry before = std::exchange(committed_, entry);
    history_->push(new EntryStep(this, std::move(before), std::move(entry)));
    UpdateModified();
}

void CaseDocument::Undo() {
    // Text still being typed becomes a step first, so that undo takes back that text and not the
    // step before it.
    Commit();
    history_->undo();
}

void CaseDocument::Redo() {
    // If this pushes a pending edit, the stack drops the undone steps and the redo below finds
    // nothing to do.
    Commit();
    history_->redo();
}

void CaseDocument::Apply(const CaseEntry& entry) {
    applying_ = true;
    // The units first, so that each text is shown as it was typed.
    for (int f = 0; f < EntryFieldCount; ++f) {
        QComboBox* unit = panel_->Field(static_cast<EntryField>(f))->Unit();
        const int index = unit->findText(QString::fromStdString(entry.field[f].unit));
        if (index >= 0 && index != unit->currentIndex()) {
            unit->setCurrentIndex(index);
        }
    }
    panel_->Sections()->AdoptUnits(entry.sections);
    panel_->SetEntry(entry);
    // Read back from the panel rather than copied from the entry: should the panel show a text
    // differently, a copy would count as a change.
    committed_ = panel_->Entry();
    applying_ = false;
    UpdateModified();
}

bool CaseDocument::Open(const QString& path, QString* error) {
    CaseEntry entry;
    CaseFile file;
    try {
        // Reading and conversion fill locals only, so a fault in either leaves the panel, the
        // history and the path as they were.
        file = ReadCaseFile(path.toStdString());
        entry = CaseEntryOf(file);
    } catch (const VellmarError& e) {
        if (error != nullptr) {
            *error = QString::fromStdString(e.what());
        }
        return false;
    }
    applying_ = true;
    // In the units the user picked before, with the separator the fields are typed with.
    panel_->SetEntry(EntryWithSeparator(entry, '.', panel_->Separator()));
    committed_ = panel_->Entry();
    applying_ = false;
    const std::optional<CaseText>& output = file.field[CaseFieldCount - 1];
    resultFile_ = output ? std::optional<std::string>(output->text) : std::nullopt;
    summaryFile_ = file.summary ? std::optional<std::string>(file.summary->text) : std::nullopt;
    history_->clear();
    path_ = path;
    emit PathChanged(path_);
    UpdateModified();
    return true;
}

bool CaseDocument::SaveAs(const QString& path, QString* error) {
    // A text typed but not yet committed becomes a step now, so that setClean below marks the
    // state that was written.
    Commit();
    const auto fail = [error](const QString& message) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    };
    const std::optional<Case> c = panel_->CurrentCase();
    if (!c) {
        // The first fault found is reported: a field's message, then the flow path's, and the
        // material if neither has one.
        for (int f = 0; f < EntryFieldCount; ++f) {
            const QuantityField* field = panel_->Field(static_cast<EntryField>(f));
            if (!field->Message().isEmpty()) {
                return fail(tr("The case cannot be saved while %1 is wrong: %2")
                                .arg(QString::fromUtf8(
                                         InfoOf(field->Field()).label.data(),
                                         static_cast<int>(InfoOf(field->Field()).label.size())),
                                     field->Message()));
            }
        }
        const QString sections = panel_->Sections()->MessageText();
        if (!sections.isEmpty()) {
            return fail(tr("The case cannot be saved while its flow path is wrong: %1")
                            .arg(sections.section(QLatin1Char('\n'), 0, 0)));
        }
        return fail(tr("The case cannot be saved: its material is not chosen."));
    }
    try {
        const std::string target = path.toStdString();
        const std::string text = CaseFileTextOf(WithOutputNames(*c), target);
        ReplacedFile file;
        file.Open(target);
        file.Write(text);
        file.Commit();
    } catch (const VellmarError& e) {
        return fail(QString::fromStdString(e.what()));
    }
    // Marks this step as the saved one: undoing past it makes the case modified, and redoing back
    // to it unmodified again.
    history_->setClean();
    if (path_ != path) {
        path_ = path;
        emit PathChanged(path_);
    }
    UpdateModified();
    return true;
}

Case CaseDocument::WithOutputNames(Case c) const {
    // A name is put in only if the opened file gave one; otherwise the case keeps its own.
    if (resultFile_) {
        c.output.resultFile = *resultFile_;
    }
    if (summaryFile_) {
        c.output.summaryFile = summaryFile_;
    }
    return c;
}

void CaseDocument::UpdateModified() {
    const bool modified = !history_->isClean() || !SameEntry(panel_->Entry(), committed_);
    if (modified != modified_) {
        modified_ = modified;
        emit ModifiedChanged(modified_);
    }
}

}  // namespace vellmar::studio
