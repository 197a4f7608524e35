/*
 * Paints bevelled panels and unscaled pictures. A panel's painting works from the outside in: each
 * bevel draws its nested frames and returns the rectangle left inside, which the next bevel, the
 * fill and the caption then use. The setters only store values and schedule a repaint, so nothing
 * is drawn until the paint event.
 */
#include "gui/VclExtCtrls.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace vellmar {

namespace {

//! Draws `width` nested one-pixel frames inward from `rect`, each with `top` on its top and
//! left edges and `bottom` on its bottom and right edges, and returns the rectangle inside.
QRect DrawFrame3D(QPainter& painter, QRect rect, const QColor& top, const QColor& bottom,
                  int width) {
    for (int i = 0; i < width; ++i) {
        const int left = rect.left();
        const int right = rect.right();
        const int upper = rect.top();
        const int lower = rect.bottom();
        painter.setPen(top);
        // The two corners where the colours meet, bottom left and top right, go to `bottom`. With
        // a 10 by 6 rectangle at (0, 0), `top` covers column 0 down to row 4 and row 0 up to
        // column 8; `bottom` covers column 9 and row 5. The rectangle inside is 8 by 4 at (1, 1).
        painter.drawLine(left, lower - 1, left, upper);
        painter.drawLine(left, upper, right - 1, upper);
        painter.setPen(bottom);
        painter.drawLine(right, upper, right, lower);
        painter.drawLine(right, lower, left, lower);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

QRect DrawBevel(QPainter& painter, const QPalette& palette, QRect rect, Bevel bevel, int width) {
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    switch (bevel) {
        case Bevel::None:
            // A missing bevel takes no room, which FrameWidth must match by counting it as 0.
            return rect;
        case Bevel::Raised:
            return DrawFrame3D(painter, rect, light, dark, width);
        case Bevel::Lowered:
            return DrawFrame3D(painter, rect, dark, light, width);
    }
    return rect;
}

}  // namespace

TPanel::TPanel(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setBackgroundRole(QPalette::Button);
}

void TPanel::SetBevels(Bevel inner, Bevel outer, int bevelWidth) {
    inner_ = inner;
    outer_ = outer;
    bevelWidth_ = bevelWidth;
    update();
}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

int TPanel::FrameWidth() const {
    // Two bevels of width 2 give 4, one gives 2, none gives 0.
    return ((inner_ == Bevel::None ? 0 : 1) + (outer_ == Bevel::None ? 0 : 1)) * bevelWidth_;
}

void TPanel::AlignClient() {
    if (parentWidget() != nullptr) {
        setGeometry(parentWidget()->rect());
    }
}

void TPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QRect rect = this->rect();
    // The outer bevel must come first, since the rectangle it returns is where the inner one
    // starts. The fill then covers only what both left over and spares the frames.
    rect = DrawBevel(painter, palette(), rect, outer_, bevelWidth_);
    rect = DrawBevel(painter, palette(), rect, inner_, bevelWidth_);
    painter.fillRect(rect, palette().color(QPalette::Button));
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

TImage::TImage(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Until SetPicture supplies a picture, the pixmap is null and nothing is drawn.
    painter.drawPixmap(0, 0, picture_);
}

}  // namespace vellmar
