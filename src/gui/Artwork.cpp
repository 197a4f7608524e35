/*
 * Paints the program's pictures in code: the dimensioned sketch of tube flow, the application icon
 * and two button glyphs. Each public function fills a fresh pixmap and paints on it from back to
 * front, so later shapes cover earlier ones. The tube sketch is split into helpers that share one
 * painter and place everything relative to the axis row and the tube constants. Some of them draw
 * with the pen the previous helper left, so their order matters for colour as well as for overlap.
 */
#include "gui/Artwork.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <cmath>

#include "gui/VclForms.h"

namespace vellmar {

namespace {

const QColor WallGrey{176, 176, 176};
const QColor WallHatch{112, 112, 112};
const QColor FluidBlue{190, 225, 255};
const QColor RingBlue{0, 0, 150};
const QColor ProfileRed{170, 0, 0};
const QColor Ink{0, 0, 0};

// The tube in the picture [px]: inlet and outlet columns, inner radius, wall thickness.
constexpr int TubeInlet = 40;
constexpr int TubeOutlet = 262;
constexpr int TubeRadius = 36;
constexpr int WallThickness = 10;
constexpr int FluidTop = TubePictureAxisRow - TubeRadius;     // first fluid row
constexpr int FluidBottom = TubePictureAxisRow + TubeRadius;  // first row of the lower wall

//! A line from `from` to `to` with a filled head at `to`.
void DrawArrow(QPainter& painter, QPointF from, QPointF to, double head = 4.0) {
    // The caller's pen gives the colour of both shaft and head.
    painter.drawLine(from, to);
    // Runs backwards from the tip, so that both sides of the head start at `to`. Turning them by
    // 25 degrees either way makes a head of 4 px about 3.6 px long and 3.4 px wide.
    const QLineF shaft(to, from);
    QLineF side = shaft.unitVector();
    side.setLength(head);
    QLineF left = side;
    left.setAngle(shaft.angle() + 25.0);
    QLineF right = side;
    right.setAngle(shaft.angle() - 25.0);
    // The brush is put back afterwards; otherwise shapes the caller draws later would be filled.
    const QBrush brush = painter.brush();
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(QPolygonF({to, left.p2(), right.p2()}));
    painter.setBrush(brush);
}

// `left` and `top` fix the top left corner of the text, not its baseline.
void DrawLabel(QPainter& painter, int left, int top, const QString& text) {
    painter.drawText(QRect(left, top, 60, 14), Qt::AlignLeft | Qt::AlignTop, text);
}

void DrawTube(QPainter& painter) {
    const int length = TubeOutlet - TubeInlet;
    const QRect upperWall(TubeInlet, FluidTop - WallThickness, length, WallThickness);
    const QRect lowerWall(TubeInlet, FluidBottom, length, WallThickness);
    painter.fillRect(TubeInlet, FluidTop, length, FluidBottom - FluidTop, FluidBlue);
    for (const QRect& wall : {upperWall, lowerWall}) {
        painter.fillRect(wall, WallGrey);
        // The pattern leaves the gaps between its lines unpainted, so the grey below shows
        // through.
        painter.fillRect(wall, QBrush(WallHatch, Qt::BDiagPattern));
        painter.setPen(Ink);
        // A 1 px outline reaches one pixel beyond the rectangle's width and height; shrinking by
        // one keeps it on the wall.
        painter.drawRect(wall.adjusted(0, 0, -1, -1));
    }
}

void DrawCentreLine(QPainter& painter) {
    // Through the tube and beyond both ends; the window clips the right end.
    QPen pen(Ink);
    // Dash and gap lengths count in pen widths: a long dash, a gap, a short dash, a gap.
    pen.setDashPattern({8.0, 3.0, 2.0, 3.0});
    painter.setPen(pen);
    painter.drawLine(30, TubePictureAxisRow, 300, TubePictureAxisRow);
    // Back to a solid line, which DrawCoordinates relies on as it sets no pen.
    painter.setPen(Ink);
}

void DrawCoordinates(QPainter& painter) {
    const QPointF origin(6, TubePictureAxisRow);
    // Rows grow downwards, so the positive r direction has the smaller row.
    DrawArrow(painter, origin, QPointF(6, TubePictureAxisRow - 20));
    DrawArrow(painter, origin, QPointF(28, TubePictureAxisRow));
    DrawLabel(painter, 10, TubePictureAxisRow - 24, QStringLiteral("r"));
    DrawLabel(painter, 18, TubePictureAxisRow + 2, QStringLiteral("z"));
    // The radius R, from the centre line to the inner face of the upper wall.
    DrawArrow(painter, QPointF(56, TubePictureAxisRow), QPointF(56, FluidTop));
    DrawLabel(painter, 60, FluidTop + 6, QStringLiteral("R"));
}

void DrawRingElement(QPainter& painter) {
    // The element is the section of a ring: at radius r, thickness Δr, length Δz.
    constexpr int left = 148;
    constexpr int length = 16;    // Δz
    constexpr int thickness = 8;  // Δr
    constexpr int radius = 22;    // r, to the middle of the ring
    // With r = 22 and Δr = 8 the upper section starts 26 rows above the axis and the lower one 18
    // rows below it. Both stay inside the tube radius of 36.
    const int upperTop = TubePictureAxisRow - radius - thickness / 2;
    const int lowerTop = TubePictureAxisRow + radius - thickness / 2;
    painter.fillRect(left, upperTop, length, thickness, RingBlue);
    painter.fillRect(left, lowerTop, length, thickness, RingBlue);

    painter.setPen(Ink);
    DrawArrow(painter, QPointF(140, TubePictureAxisRow), QPointF(140, TubePictureAxisRow - radius),
              3.5);
    DrawLabel(painter, 131, TubePictureAxisRow - 17, QStringLiteral("r"));
    // These two lines carry the first and last row of the ring out to the right, hence the
    // thickness - 1.
    painter.drawLine(left + length + 1, upperTop, left + length + 10, upperTop);
    painter.drawLine(left + length + 1, upperTop + thickness - 1, left + length + 10,
                     upperTop + thickness - 1);
    DrawLabel(painter, left + length + 10, upperTop - 3, QStringLiteral("Δr"));

    // Dimension lines under the lower wall: z from the inlet to the element, and Δz.
    const int below = FluidBottom + WallThickness + 1;
    painter.drawLine(TubeInlet, below, TubeInlet, below + 14);
    // The element's lines are longer than the inlet's because they serve both rows, z at 9 px and
    // Δz at 30 px below their start.
    painter.drawLine(left, below, left, below + 34);
    painter.drawLine(left + length - 1, below, left + length - 1, below + 34);
    const int zRow = below + 9;
    // Two arrows leave the midpoint, column 94, and so form one dimension line with a head at each
    // end.
    DrawArrow(painter, QPointF((TubeInlet + left) / 2.0, zRow), QPointF(TubeInlet, zRow));
    DrawArrow(painter, QPointF((TubeInlet + left) / 2.0, zRow), QPointF(left, zRow));
    DrawLabel(painter, (TubeInlet + left) / 2 - 3, zRow + 1, QStringLiteral("z"));
    const int dzRow = below + 30;
    // At 16 px the element is too narrow for arrows inside it, so they point at it from both
    // sides.
    DrawArrow(painter, QPointF(left - 12, dzRow), QPointF(left, dzRow));
    DrawArrow(painter, QPointF(left + length + 11, dzRow), QPointF(left + length - 1, dzRow));
    DrawLabel(painter, left + length + 13, dzRow - 8, QStringLiteral("Δz"));
}

void DrawVelocityProfile(QPainter& painter) {
    // Fully developed laminar flow: v(r) = vmax (1 - (r/R)²).
    constexpr int base = 196;
    constexpr double peak = 34.0;  // arrow length on the centre line
    // Arrow length at a distance from the axis: 34 px at 0, about 18.9 at 24 and 0 at the wall,
    // 36.
    auto reach = [](double offset) {
        const double ratio = offset / TubeRadius;
        return peak * (1.0 - ratio * ratio);
    };
    painter.setPen(ProfileRed);
    painter.drawLine(base, FluidTop, base, FluidBottom - 1);
    // Stops at 32, where the arrow is still about 7 px long; at the wall it would have no length
    // to give its head a direction.
    for (int offset = -32; offset <= 32; offset += 8) {
        const double row = TubePictureAxisRow + offset;
        DrawArrow(painter, QPointF(base, row), QPointF(base + reach(offset), row), 3.5);
    }
    QPainterPath curve;
    // The curve takes a point in every row from wall to wall and passes through the arrow tips. It
    // stays unfilled because DrawArrow has restored the empty brush.
    for (int offset = -TubeRadius; offset <= TubeRadius; ++offset) {
        const QPointF point(base + reach(offset), TubePictureAxisRow + offset);
        if (offset == -TubeRadius) {
            curve.moveTo(point);
        } else {
            curve.lineTo(point);
        }
    }
    painter.drawPath(curve);
    // The label, and DrawWallTemperature after it, are drawn in this pen.
    painter.setPen(Ink);
    DrawLabel(painter, base + static_cast<int>(peak) + 5, TubePictureAxisRow - 15,
              QStringLiteral("v(r)"));
}

void DrawWallTemperature(QPainter& painter) {
    const int below = FluidBottom + WallThickness;
    DrawLabel(painter, 216, below + 16, QStringLiteral("T=Tw"));
    DrawArrow(painter, QPointF(238, below + 16), QPointF(246, below + 1));
}

//! A check mark three pixels thick.
void DrawCheck(QPainter& painter, const QColor& color) {
    QPen pen(color, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(7, 13), QPointF(15, 4)}));
}

}  // namespace

// DrawTube must come first, since its fills would cover the other parts. The slanted font set here
// serves all the labels.
QPixmap TubePicture() {
    QPixmap picture(TubePictureSize);
    // A new pixmap holds undefined pixels until it is filled.
    picture.fill(TubePictureBackground);
    QPainter painter(&picture);
    QFont font = FormFont(12);
    font.setItalic(true);
    painter.setFont(font);
    DrawTube(painter);
    DrawCentreLine(painter);
    DrawCoordinates(painter);
    DrawRingElement(painter);
    DrawVelocityProfile(painter);
    DrawWallTemperature(painter);
    return picture;
}

QIcon ApplicationIcon() {
    QPixmap icon(ApplicationIconSize);
    icon.fill(TubePictureBackground);
    QPainter painter(&icon);
    painter.fillRect(1, 9, 30, 14, FluidBlue);
    painter.fillRect(1, 5, 30, 4, WallGrey);
    painter.fillRect(1, 23, 30, 4, WallGrey);
    painter.setPen(Ink);
    // Width and height are one less than in the fill above, so that the outline lies on the wall's
    // edge pixels.
    painter.drawRect(1, 5, 29, 3);
    painter.drawRect(1, 23, 29, 3);
    painter.setPen(ProfileRed);
    painter.drawLine(7, 9, 7, 22);
    for (int offset = -6; offset <= 6; offset += 3) {
        // A parabola in whole pixels that reaches zero at the wall, 7 rows out: offsets 0, 3 and 6
        // give 16, 14 and 5.
        const int reach = 16 - (16 * offset * offset) / 49;
        painter.drawLine(7, 16 + offset, 7 + reach, 16 + offset);
    }
    painter.setPen(QPen(RingBlue, 1.0, Qt::DashLine));
    painter.drawLine(0, 16, 31, 16);
    return QIcon(icon);
}

// The transparent ground lets whatever lies behind the glyph show around the check mark.
QPixmap OkGlyph() {
    QPixmap glyph(GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    DrawCheck(painter, QColor(0, 128, 0));
    return glyph;
}

QPixmap CloseGlyph() {
    QPixmap glyph(GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    // The doorway, dark inside, with the leaf swung open towards the viewer.
    painter.setPen(Ink);
    painter.setBrush(QColor(0, 72, 72));
    painter.drawRect(8, 1, 8, 15);
    painter.setBrush(QColor(210, 170, 40));
    // The leaf shares the doorway's left edge as its hinge; its free edge sits lower at both ends,
    // which gives the impression of depth.
    painter.drawPolygon(
        QPolygonF({QPointF(8, 1), QPointF(13, 3), QPointF(13, 17), QPointF(8, 16)}));
    painter.drawPoint(11, 9);
    // The way out: a green arrow leaving to the left.
    const QColor green(0, 128, 0);
    painter.setPen(QPen(green, 2.0));
    painter.drawLine(QPointF(7, 9), QPointF(3, 9));
    // Back to a thin pen, as the 2 px one would thicken the arrowhead. The head spans columns 0 to
    // 4 and so overlaps the end of the shaft at 3.
    painter.setPen(green);
    painter.setBrush(green);
    painter.drawPolygon(QPolygonF({QPointF(0, 9), QPointF(4, 5), QPointF(4, 13)}));
    return glyph;
}

}  // namespace vellmar
