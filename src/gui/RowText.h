#pragma once
// Text in rows of a fixed, small height: the file-browsing controls keep rows of 12 and 16
// pixels, and a face at its full character height does not fit such a row with its
// descenders (the "p" of "alpha.txt") and underscores ("m_d02.png"). The text is set in the
// largest size of the face whose ink fits the row, on one baseline for every row.

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;

namespace vellmar {

//! How text is set in a row: its font and the baseline's distance from the row's top.
struct RowTextLayout {
    QFont font;
    int baseline = 0;  //!< [px] from the row's top edge
};

//! The largest size of `font` (at most its own) whose letters, digits, brackets,
//! descenders and underscore all lie inside a row of `rowHeight` pixels, with the baseline
//! that centres them there. Below 6 pixels nothing is readable, so the search stops there.
RowTextLayout FitRowText(const QFont& font, int rowHeight);

//! The text shown for a file name: the name itself, except that blanks at its start and
//! end, which are part of the name but draw no ink, are shown by the open-box sign ␣ (or
//! a middle dot where the face has no open box). `marked` tells, character by character
//! of the result, whether it stands for such a blank.
QString VisibleName(const QString& name, const QFont& font, QList<bool>* marked = nullptr);

//! Draws `name` in the row `rect` with `layout`, starting at the row's left edge: the
//! characters in `color`, the blank markers in a tone halfway to `background`.
void DrawRowText(QPainter& painter, const QRect& rect, const QString& name,
                 const RowTextLayout& layout, const QColor& color, const QColor& background);

}  // namespace vellmar
