#include "gui/RowText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QRect>

namespace vellmar {

namespace {

// The glyphs that reach highest and lowest in the names people give files: capitals and
// ascenders, digits, descenders, the underscore below the baseline, and brackets, which
// in most faces span both.
const QString kReachingGlyphs =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZbdfhklt0123456789gjpqy_|()[]{}");

constexpr int kSmallestReadable = 6;  // [px] of character height

// The open-box sign, U+2423, which stands for a blank; the middle dot where a face has none.
constexpr char16_t kOpenBox = u'\u2423';
constexpr char16_t kMiddleDot = u'\u00b7';

//! The ink's top and bottom rows relative to the baseline (top negative), with a pixel
//! to spare on each side for the antialiased edges.
QRect InkRows(const QFontMetrics& metrics, const QString& text) {
    return metrics.tightBoundingRect(text).adjusted(0, -1, 0, 1);
}

}  // namespace

RowTextLayout FitRowText(const QFont& font, int rowHeight) {
    RowTextLayout layout;
    layout.font = font;
    int size = QFontInfo(font).pixelSize();
    for (;; --size) {
        layout.font.setPixelSize(size);
        const QFontMetrics metrics(layout.font);
        const QRect ink = InkRows(metrics, kReachingGlyphs);
        if (ink.height() <= rowHeight || size <= kSmallestReadable) {
            // Centred: the spare rows split evenly above and below the ink.
            layout.baseline = (rowHeight - ink.height()) / 2 - ink.top();
            return layout;
        }
    }
}

QString VisibleName(const QString& name, const QFont& font, QList<bool>* marked) {
    const QChar sign =
        QFontMetrics(font).inFont(QChar(kOpenBox)) ? QChar(kOpenBox) : QChar(kMiddleDot);
    qsizetype first = 0;
    while (first < name.size() && name[first] == QLatin1Char(' ')) {
        ++first;
    }
    qsizetype last = name.size();
    while (last > first && name[last - 1] == QLatin1Char(' ')) {
        --last;
    }
    QString shown = name;
    if (marked != nullptr) {
        marked->fill(false, name.size());
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i < first || i >= last) {
            shown[i] = sign;
            if (marked != nullptr) {
                (*marked)[i] = true;
            }
        }
    }
    return shown;
}

void DrawRowText(QPainter& painter, const QRect& rect, const QString& name,
                 const RowTextLayout& layout, const QColor& color, const QColor& background) {
    QList<bool> marked;
    const QString shown = VisibleName(name, layout.font, &marked);
    const QColor faint((color.red() + background.red()) / 2,
                       (color.green() + background.green()) / 2,
                       (color.blue() + background.blue()) / 2);
    const QFontMetrics metrics(layout.font);
    painter.save();
    painter.setFont(layout.font);
    // A name shorter than the row draws in one piece, so that kerning and ligatures come
    // out as anywhere else; the marked blanks at its ends are drawn on their own.
    qsizetype start = 0;
    while (start < shown.size()) {
        qsizetype end = start;
        while (end < shown.size() && marked[end] == marked[start]) {
            ++end;
        }
        const int x = rect.left() + metrics.horizontalAdvance(shown.left(start));
        painter.setPen(marked[start] ? faint : color);
        painter.drawText(QPoint(x, rect.top() + layout.baseline), shown.mid(start, end - start));
        start = end;
    }
    painter.restore();
}

}  // namespace vellmar
