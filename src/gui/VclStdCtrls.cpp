/*
 * Gives labels, edits and group boxes an object name and, for the labels and boxes, a size or
 * frame worked out from font metrics. A label is measured when built and placed; a box measures
 * its caption at each paint.
 */
#include "gui/VclStdCtrls.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace vellmar {

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption)
    : QLabel(caption, parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    AutoSize();
}

void TLabel::Place(int left, int top) {
    move(left, top);
    AutoSize();
}

// Runs only when called, so after a later change of font or text, call this or Place again.
void TLabel::AutoSize() {
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption)
    : QWidget(parent), caption_(caption) {
    setObjectName(name);
    setBackgroundRole(QPalette::Button);
}

void TGroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();

    // The etched frame: a light rectangle with a dark one drawn one pixel up and to the
    // left, so that the edge looks cut into the surface.
    QRect frame(0, textHeight / 2 - 1, width(), height() - (textHeight / 2 - 1));
    // With a text height of 12 and a box height of 40, the light rectangle covers rows 6 to 39 and
    // the dark one 5 to 38.
    frame.adjust(1, 1, 0, 0);
    painter.setPen(palette().color(QPalette::Light));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1s.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    frame.translate(-1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    const QRect caption(8, 0, metrics.horizontalAdvance(caption_), textHeight);
    // Blanks the frame behind the caption, so it must follow both rectangles and precede the text.
    painter.fillRect(caption, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

}  // namespace vellmar
