// Draws every image of the program, the still picture that the door-panel emulator sends as its camera,
// and the application icon of the desktop in its icon theme's sizes.
//
// Regenerate from the top of the source tree, after a build:
//   cmake --build build --target domivox-artwork
//   QT_QPA_PLATFORM=offscreen build/tools/artwork/domivox-artwork resources/img tools/doorpanel/visitor.jpg
//   desktop/icons
// The second and third arguments are optional. Look at the result before committing it.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Builds each image from a Painting, a function that draws on a QPainter given the image size.
// Functions such as answerPhone() or flag() return a Painting with its colours bound, artworks()
// pairs them with names and sizes, and rendered() runs them on a fresh transparent image. Round
// icons first switch to unit coordinates, while the envelope, flags and porch scene work in
// pixels, so helpers fit only one of the two systems. main() writes the sets in turn and goes on
// after a failure, so one run reports every file that could not be written.
struct Tone
{
    QColor light;
    QColor base;
    QColor dark;
};

const Tone kGreen{QColor(0x5b, 0xcc, 0x72), QColor(0x2a, 0xa4, 0x48), QColor(0x1b, 0x78, 0x33)};
const Tone kRed{QColor(0xf2, 0x6b, 0x60), QColor(0xd8, 0x35, 0x2b), QColor(0xa3, 0x23, 0x1b)};
const Tone kBlue{QColor(0x52, 0x9a, 0xf2), QColor(0x1f, 0x6f, 0xd6), QColor(0x15, 0x50, 0xa3)};
const Tone kGrey{QColor(0xb8, 0xbd, 0xc3), QColor(0x8c, 0x92, 0x99), QColor(0x65, 0x6b, 0x72)};

const QColor kOrange(0xf5, 0x8a, 0x1f);
const QColor kWordLogoGrey(0x80, 0x86, 0x8c);
const QString kWordLogoText = QStringLiteral("Domivox");
const QString kLogoFontFamily = QStringLiteral("DejaVu Sans");

const QSize kFlagSize(40, 30);
// The porch, street and visitor below use fixed pixel positions made for this size; another size
// would stretch only the parts that read the size, such as the walls and floor.
const QSize kVisitorSize(640, 480);
const int kVisitorJpegQuality = 88;

using Painting = std::function<void(QPainter &, const QSizeF &)>;

// One output file: rendered() calls paint with a painter on an empty image of this size, and
// writeArtworks() saves it under fileName.
struct Artwork
{
    QString fileName;
    QSize size;
    Painting paint;
};

QColor mixed(const QColor &from, const QColor &to, qreal amount)
{
    return QColor::fromRgbF(
        from.redF() + (to.redF() - from.redF()) * amount, from.greenF() + (to.greenF() - from.greenF()) * amount,
        from.blueF() + (to.blueF() - from.blueF()) * amount, from.alphaF() + (to.alphaF() - from.alphaF()) * amount);
}

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

// Boolean path operations flatten curves with a fixed tolerance in path units; working on a magnified
// copy keeps shapes drawn in unit coordinates round.
const qreal kBooleanMagnification = 256;

QPainterPath magnified(const QPainterPath &path, qreal factor)
{
    return QTransform::fromScale(factor, factor).map(path);
}

QPainterPath fineUnion(const QPainterPath &a, const QPainterPath &b)
{
    // Both operands must grow by the same factor and the result shrink by its inverse, or the
    // shapes no longer line up. A corner radius of 0.11 is about 28 units during the operation,
    // large against the flattening tolerance.
    const qreal m = kBooleanMagnification;
    return magnified(magnified(a, m).united(magnified(b, m)).simplified(), 1 / m);
}

QPainterPath fineDifference(const QPainterPath &a, const QPainterPath &b)
{
    const qreal m = kBooleanMagnification;
    return magnified(magnified(a, m).subtracted(magnified(b, m)), 1 / m);
}

QImage rendered(const QSize &size, const Painting &paint)
{
    // The premultiplied format is what blurred() works on; the transparent fill is needed because
    // a new QImage holds undefined pixels.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter, QSizeF(size));
    return image;
}

// One pass of a box blur along a row or a column; premultiplied pixels average correctly.
void blurLine(QRgb *first, int count, int stride, int radius)
{
    // The line is written in place, yet the window still needs original values behind the current
    // pixel, hence the copy.
    std::vector<QRgb> copy(count);
    for (int i = 0; i < count; ++i)
        copy[i] = first[i * stride];
    // Beyond either end the border pixel repeats, so the window always holds the same number of
    // pixels and the edges do not fade.
    auto at = [&](int i) { return copy[std::clamp(i, 0, count - 1)]; };
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](QRgb pixel, int sign) {
        sum[0] += sign * qAlpha(pixel);
        sum[1] += sign * qRed(pixel);
        sum[2] += sign * qGreen(pixel);
        sum[3] += sign * qBlue(pixel);
    };
    // Fills the window for pixel 0. From here on, sum covers i - radius to i + radius whenever
    // pixel i is written.
    for (int i = -radius; i <= radius; ++i)
        add(at(i), 1);
    const int window = 2 * radius + 1;
    for (int i = 0; i < count; ++i) {
        // The sums start with alpha, while qRgba takes it last. Dividing all four by the same
        // window and rounding down keeps each colour at or below alpha, as premultiplied pixels
        // require. With radius 1, neighbours 0, 0 and 90 give 90 / 3 = 30.
        first[i * stride] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
        // Slides the window by one: the oldest pixel leaves and the next one enters, so the cost
        // per pixel does not grow with the radius.
        add(at(i - radius), -1);
        add(at(i + radius + 1), 1);
    }
}

// Three box passes each way come close to a Gaussian blur.
QImage blurred(QImage image, int radius)
{
    // blurLine() reads pixels as 32-bit premultiplied values. At 4 bytes each, rows have no
    // padding, which is why y * width finds the start of a row.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    // bits() detaches the image from any shared data, so the caller's copy stays as it was.
    auto *pixels = reinterpret_cast<QRgb *>(image.bits());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            blurLine(pixels + y * width, width, 1, radius);
        // Columns are blurred from the result of the rows; the two directions together make a
        // two-dimensional blur at the cost of two lines.
        for (int x = 0; x < width; ++x)
            blurLine(pixels + x, height, width, radius);
    }
    return image;
}

// Paints a soft shadow of a shape, offset downwards, before the shape itself is drawn.
void paintShadow(QPainter &painter, const QSizeF &size, const QPainterPath &shape, qreal opacity, int blur, qreal drop)
{
    // The shape is drawn on its own image in untransformed pixels, so it must be given in image
    // pixels and the target painter must not be scaled yet. An opacity of 0.35 becomes alpha 89.
    const QImage shadow = rendered(size.toSize(), [&](QPainter &p, const QSizeF &) {
        p.translate(0, drop);
        p.fillPath(shape, QColor(0, 0, 0, qRound(255 * opacity)));
    });
    painter.drawImage(0, 0, blurred(shadow, blur));
}

// Unit coordinates for round icons: origin at the centre, the circle of radius 1 just inside the image.
void useDiscCoordinates(QPainter &painter, const QSizeF &size)
{
    // The 1.5 pixels leave room for smoothed edges: a 256 pixel icon gets a radius of 126.5. In a
    // 161 x 159 image the shorter side decides, giving 78.
    const qreal radius = std::min(size.width(), size.height()) / 2 - 1.5;
    painter.translate(size.width() / 2, size.height() / 2);
    // Pen widths scale as well from here on, so they are given in units too: 0.03 is nearly 4
    // pixels in a 256 pixel icon.
    painter.scale(radius, radius);
}

// The gradient runs from y = -1 to y = 1 in the painter's current coordinates, so it spans the
// whole disc only after useDiscCoordinates().
QBrush discBrush(const Tone &tone)
{
    QLinearGradient gradient(0, -1, 0, 1);
    gradient.setColorAt(0, tone.light);
    gradient.setColorAt(0.55, tone.base);
    gradient.setColorAt(1, tone.dark);
    return gradient;
}

void paintDisc(QPainter &painter, const Tone &tone)
{
    painter.setPen(QPen(tone.dark, 0.03));
    painter.setBrush(discBrush(tone));
    // Half the pen width, 0.015, lies outside the ellipse, so the edge ends exactly at radius 1.
    painter.drawEllipse(QPointF(0, 0), 0.985, 0.985);

    // The shine reaches full transparency at y = 0.1, above the ellipse's lower end at 0.17, so no
    // edge shows across the disc.
    QLinearGradient shine(0, -0.95, 0, 0.1);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(-0.78, -0.93, 1.56, 1.1));
}

// A coloured ring round a pale face, for the handset icons.
void paintRing(QPainter &painter, const Tone &tone)
{
    QRadialGradient face(QPointF(0, -0.35), 1.4);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, mixed(Qt::white, tone.light, 0.35));
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawEllipse(QPointF(0, 0), 0.92, 0.92);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(discBrush(tone), 0.13));
    // The stroke covers radii 0.85 to 0.98 and so hides the rim of the face, which ends at 0.92.
    painter.drawEllipse(QPointF(0, 0), 0.915, 0.915);
}

// A handset lying flat, ear and mouth pieces facing down: an arched handle with a cup at each end.
QPainterPath handsetPath()
{
    const QPointF centre(0, 0.78);
    const qreal outer = 0.98;
    const qreal inner = 0.77;
    const qreal halfSpan = 36;
    QPainterPath shape;
    const QRectF outerBox(centre - QPointF(outer, outer), QSizeF(2 * outer, 2 * outer));
    const QRectF innerBox(centre - QPointF(inner, inner), QSizeF(2 * inner, 2 * inner));
    // Qt measures angles counter-clockwise from three o'clock, so the outer arc runs from 54 to
    // 126 degrees, over the top. The inner arc runs back the opposite way, and arcTo() adds the
    // straight line between them, giving a closed band 0.21 thick.
    shape.arcMoveTo(outerBox, 90 - halfSpan);
    shape.arcTo(outerBox, 90 - halfSpan, 2 * halfSpan);
    shape.arcTo(innerBox, 90 + halfSpan, -2 * halfSpan);
    shape.closeSubpath();

    for (int side : {-1, 1}) {
        QPainterPath cup;
        cup.addRoundedRect(QRectF(-0.165 + side * 0.045, -0.01, 0.33, 0.38), 0.11, 0.11);
        // Transforms apply to the cup in reverse order: up by the outer radius, turned by 36
        // degrees to its side, then moved to the arc's centre. The cup's origin on the right lands
        // near (0.58, -0.01), at the end of the handle.
        QTransform place;
        place.translate(centre.x(), centre.y());
        place.rotate(side * halfSpan);
        place.translate(0, -outer);
        shape = fineUnion(shape, place.map(cup));
    }
    return shape;
}

void paintHandset(QPainter &painter, const QColor &color, qreal angle)
{
    // Without the save and restore, the rotation and scale would carry over to whatever is painted
    // next.
    painter.save();
    painter.rotate(angle);
    painter.scale(1.12, 1.12);
    // Applied to the path before scale and rotation, so the shift follows the handset's own axis
    // at any angle.
    painter.translate(0, -0.05);
    painter.fillPath(handsetPath(), color);
    painter.restore();
}

Painting answerPhone(const Tone &tone)
{
    // The tone is captured by value because the returned function runs after the call that made it
    // has ended.
    return [tone](QPainter &painter, const QSizeF &size) {
        useDiscCoordinates(painter, size);
        paintRing(painter, tone);
        // Shifts only the handset: the ring is already painted and stays centred.
        painter.translate(0.02, 0.02);
        paintHandset(painter, tone.base, -135);
    };
}

void paintHangUpPhone(QPainter &painter, const QSizeF &size)
{
    useDiscCoordinates(painter, size);
    paintRing(painter, kRed);
    paintHandset(painter, kRed.base, 0);
}

QPainterPath speechBubble(const QRectF &body, qreal tailFrom, qreal tailTo, const QPointF &tip)
{
    QPainterPath bubble;
    bubble.addRoundedRect(body, 0.17, 0.17);
    QPainterPath tail;
    // The tail starts 0.05 inside the body, so the two shapes overlap and the union leaves no seam
    // between them.
    tail.moveTo(tailFrom, body.bottom() - 0.05);
    tail.lineTo(tailTo, body.bottom() - 0.05);
    tail.lineTo(tip);
    tail.closeSubpath();
    return fineUnion(bubble, tail);
}

Painting talk(const Tone &tone)
{
    return [tone](QPainter &painter, const QSizeF &size) {
        useDiscCoordinates(painter, size);
        paintDisc(painter, tone);

        const QPainterPath back = speechBubble(QRectF(-0.6, -0.52, 0.82, 0.58), -0.42, -0.2, {-0.52, 0.24});
        const QRectF frontBody(-0.2, -0.14, 0.8, 0.56);
        const QPainterPath front = speechBubble(frontBody, 0.18, 0.4, {0.5, 0.64});
        // The stroke is centred on the front bubble's outline and reaches 0.08 outwards. Cutting
        // it and the front bubble itself from the back one leaves a clear band through which the
        // disc shows.
        QPainterPathStroker gap;
        gap.setWidth(0.16);
        gap.setJoinStyle(Qt::RoundJoin);
        // The back bubble is translucent, so any part of it left under the front one would be
        // blended there; the difference removes that part first.
        painter.fillPath(fineDifference(back, fineUnion(gap.createStroke(front), front)), QColor(255, 255, 255, 200));
        painter.fillPath(front, Qt::white);

        painter.setPen(Qt::NoPen);
        painter.setBrush(tone.base);
        // Three dots on the body's centre (0.2, 0.14), at x = 0.01, 0.2 and 0.39.
        for (int i = -1; i <= 1; ++i)
            painter.drawEllipse(QPointF(frontBody.center().x() + i * 0.19, frontBody.center().y()), 0.06, 0.06);
    };
}

void paintWalker(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(-0.36, -0.4), 0.105, 0.105);

    QPen limb(Qt::white, 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(limb);
    painter.setBrush(Qt::NoBrush);
    // Arms start at the shoulder and legs at the hip, so moving either point moves the attached
    // limbs and the trunk together. The round caps hide the joints.
    const QPointF shoulder(-0.36, -0.2);
    const QPointF hip(-0.42, 0.1);
    painter.drawLine(shoulder, hip);
    painter.drawPolyline(polygon({shoulder, {-0.26, -0.06}, {-0.17, 0.04}}));
    painter.drawPolyline(polygon({shoulder, {-0.47, -0.05}, {-0.55, 0.06}}));
    painter.drawPolyline(polygon({hip, {-0.32, 0.28}, {-0.27, 0.48}}));
    painter.drawPolyline(polygon({hip, {-0.52, 0.28}, {-0.64, 0.44}}));
}

void paintOpenDoor(QPainter &painter, const Tone &tone)
{
    // Spans x from 0.06 to 0.52 and y from -0.56 to 0.5. The dark fill stays visible only left of
    // x = 0.33, where the leaf begins.
    const QRectF frame(0.06, -0.56, 0.46, 1.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.dark);
    painter.drawRect(frame);

    // The leaf has swung inwards on its right hinge: its far edge looks shorter.
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawPolygon(polygon({{frame.right(), frame.top()},
                                 {frame.right(), frame.bottom()},
                                 {0.33, frame.bottom() - 0.1},
                                 {0.33, frame.top() + 0.08}}));

    // The frame comes after the leaf, so its stroke covers the hinge edge. The polyline leaves the
    // bottom open, and the ground line closes it while running on to both sides.
    painter.setPen(QPen(Qt::white, 0.07, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(polygon({frame.bottomLeft(), frame.topLeft(), frame.topRight(), frame.bottomRight()}));
    painter.drawLine(QPointF(-0.72, frame.bottom()), QPointF(0.72, frame.bottom()));
}

void paintArrow(QPainter &painter, const QPointF &from, const QPointF &to)
{
    painter.setPen(QPen(Qt::white, 0.1, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops 0.12 short of the tip and the head is 0.19 long, so they overlap and the
    // blunt end stays hidden. The head has a fixed direction: this draws only level arrows that
    // point right.
    painter.drawLine(from, to - QPointF(0.12, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(polygon({to, to + QPointF(-0.19, -0.15), to + QPointF(-0.19, 0.15)}));
}

void paintDoorOpening(QPainter &painter, const QSizeF &size)
{
    useDiscCoordinates(painter, size);
    paintDisc(painter, kGreen);
    // Moves door, walker and arrow down together; the disc is already painted.
    painter.translate(0, 0.03);
    paintOpenDoor(painter, kGreen);
    paintWalker(painter);
    paintArrow(painter, {-0.1, -0.12}, {0.3, -0.12});
}

void paintEnvelope(QPainter &painter, const QSizeF &size)
{
    const QRectF body(size.width() * 0.11, size.height() * 0.22, size.width() * 0.78, size.height() * 0.56);
    QPainterPath outline;
    outline.addRoundedRect(body, 8, 8);
    // Must precede both the fill and the outline, or the shadow would darken the white paper.
    paintShadow(painter, size, outline, 0.35, 3, 3);

    painter.setPen(QPen(QColor(0, 0, 0, 80), 1.5));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);

    // Inset, corner radius and pen widths are plain pixels while the body follows the image size,
    // so at another size the proportions change.
    const qreal inset = 6;
    const QPointF fold(body.center().x(), body.center().y() + 4);
    painter.setPen(QPen(QColor(0x9a, 0xa0, 0xa6), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(
        polygon({body.topLeft() + QPointF(inset, inset), fold, body.topRight() + QPointF(-inset, inset)}));
    painter.setPen(QPen(QColor(0xc4, 0xc9, 0xce), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(body.bottomLeft() + QPointF(inset, -inset), body.center() + QPointF(-14, 12));
    painter.drawLine(body.bottomRight() + QPointF(-inset, -inset), body.center() + QPointF(14, 12));
}

Painting microphone(const QColor &color)
{
    return [color](QPainter &painter, const QSizeF &size) {
        // Everything below is laid out on a 96 x 96 grid, which this scale fits to the image.
        painter.scale(size.width() / 96, size.height() / 96);
        const QRectF capsule(34, 8, 28, 48);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(capsule, 14, 14);
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawRoundedRect(QRectF(capsule.left() + 6, capsule.top() + 8, 5, 22), 2.5, 2.5);

        painter.setPen(QPen(color, 6, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        QPainterPath holder;
        const QRectF bend(21, 16, 54, 50);
        // Starting at the left, 180 degrees counter-clockwise pass through the bottom to the
        // right, which makes a U. Its lowest point is y = 16 + 50 = 66, exactly where the stem
        // starts.
        holder.arcMoveTo(bend, 180);
        holder.arcTo(bend, 180, 180);
        painter.drawPath(holder);
        painter.drawLine(QPointF(48, 66), QPointF(48, 82));
        painter.drawLine(QPointF(34, 85), QPointF(62, 85));
    };
}

Painting exclamationDisc(const Tone &tone)
{
    return [tone](QPainter &painter, const QSizeF &size) {
        useDiscCoordinates(painter, size);
        paintDisc(painter, tone);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // A corner radius of half the width turns both ends of the bar into semicircles. The bar
        // ends at y = 0.16 and the dot starts at 0.315, which keeps them apart.
        painter.drawRoundedRect(QRectF(-0.095, -0.58, 0.19, 0.74), 0.095, 0.095);
        painter.drawEllipse(QPointF(0, 0.43), 0.115, 0.115);
    };
}

// Ten shaded dots round a circle.
void paintDotRing(QPainter &painter, const QSizeF &size)
{
    const int dots = 10;
    const qreal dotRadius = 6.2;
    const QPointF centre(size.width() / 2, size.height() / 2);
    // Leaves a dot's radius and a small margin outside the ring of centres: in the 72 x 73 icon,
    // 36 - 6.2 - 1.5 = 28.3.
    const qreal ring = std::min(size.width(), size.height()) / 2 - dotRadius - 1.5;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < dots; ++i) {
        QTransform turn;
        // The first dot sits at the top, the others follow clockwise, 36 degrees apart.
        turn.rotate(-90 + i * 360.0 / dots);
        const QPointF dot = centre + turn.map(QPointF(ring, 0));
        // The light centre lies about 2.2 pixels up and left of the dot's middle, which makes the
        // dot look like a ball lit from that side.
        QRadialGradient shade(dot - QPointF(dotRadius, dotRadius) * 0.35, dotRadius * 1.5);
        shade.setColorAt(0, kOrange.lighter(125));
        shade.setColorAt(1, kOrange.darker(115));
        painter.setBrush(shade);
        painter.drawEllipse(dot, dotRadius, dotRadius);
    }
}

void paintStripes(QPainter &painter, const QSizeF &size, const std::vector<QColor> &colors, Qt::Orientation orientation)
{
    const int count = int(colors.size());
    for (int i = 0; i < count; ++i) {
        // Qt::Vertical means upright stripes laid from left to right. The division is in floating
        // point: three stripes in 40 pixels start at 0, 13.33 and 26.67, so no column is left over
        // at the end.
        const QRectF stripe = orientation == Qt::Vertical
                                  ? QRectF(size.width() * i / count, 0, size.width() / count, size.height())
                                  : QRectF(0, size.height() * i / count, size.width(), size.height() / count);
        painter.fillRect(stripe, colors[i]);
    }
}

// One arm of the red diagonal cross, from the centre to a corner, set off to the arm's counter-clockwise side.
void paintRedDiagonalArm(QPainter &painter, const QPointF &corner, qreal width)
{
    const QPointF centre(30, 15);
    const QPointF along = corner - centre;
    const qreal length = std::hypot(along.x(), along.y());
    // The direction to the corner turned by 90 degrees, cut to length 1 and stretched to the arm's
    // width. For the corner (0, 0) it is about (-0.89, 1.79), for (60, 30) the opposite, so facing
    // arms are offset to opposite sides.
    const QPointF side = QPointF(along.y(), -along.x()) / length * width;
    painter.drawPolygon(polygon({centre, corner, corner + side, centre + side}));
}

// Drawn on the flag's own 60 x 30 grid, then squeezed to the image.
void paintUnitedKingdom(QPainter &painter, const QSizeF &size)
{
    const QColor blue(0x01, 0x21, 0x69);
    const QColor red(0xc8, 0x10, 0x2e);
    painter.save();
    // On a 40 x 30 image the width shrinks to two thirds and the height stays as it is.
    painter.scale(size.width() / 60, size.height() / 30);
    painter.fillRect(QRectF(0, 0, 60, 30), blue);
    // The diagonals' wide pen and the offset red arms reach beyond the corners of the field; the
    // clip cuts them there.
    painter.setClipRect(QRectF(0, 0, 60, 30));
    painter.setPen(QPen(Qt::white, 6));
    painter.drawLine(QPointF(0, 0), QPointF(60, 30));
    painter.drawLine(QPointF(0, 30), QPointF(60, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    for (const QPointF &corner : {QPointF(0, 0), QPointF(60, 0), QPointF(60, 30), QPointF(0, 30)})
        paintRedDiagonalArm(painter, corner, 2);
    // The order matters: the upright cross covers the centre where the diagonals meet, and its red
    // bars, 6 wide on 10 of white, leave a white edge of 2 on each side.
    painter.fillRect(QRectF(25, 0, 10, 30), Qt::white);
    painter.fillRect(QRectF(0, 10, 60, 10), Qt::white);
    painter.fillRect(QRectF(27, 0, 6, 30), red);
    painter.fillRect(QRectF(0, 12, 60, 6), red);
    // flag() goes on with the same painter for the edge and the badge, which expect pixels and no
    // clip.
    painter.restore();
}

void paintFlagEdge(QPainter &painter, const QSizeF &size)
{
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel of inset puts the one-pixel pen on pixel centres, so the edge stays sharp
    // instead of spreading over two pixels.
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

void paintCheckBadge(QPainter &painter, const QSizeF &size)
{
    const qreal radius = size.height() * 0.3;
    // On a 40 x 30 flag the radius is 9 and the centre (30, 20). The margin of 1 holds the outer
    // half of the 1.6 wide border.
    const QPointF centre(size.width() - radius - 1, size.height() - radius - 1);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.setBrush(discBrush(kGreen));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The tick is laid out for a badge of radius 8, and u scales it to the real one: 1.125 for
    // radius 9.
    const qreal u = radius / 8;
    painter.drawPolyline(polygon(
        {centre + QPointF(-4.2 * u, 0.2 * u), centre + QPointF(-1.2 * u, 3.2 * u), centre + QPointF(4.2 * u, -3 * u)}));
}

Painting flag(const Painting &field, bool checked)
{
    // Copies the field, because the list it comes from is gone when the flag is painted. The edge
    // and the badge come last so that the field cannot cover them.
    return [field, checked](QPainter &painter, const QSizeF &size) {
        field(painter, size);
        paintFlagEdge(painter, size);
        if (checked)
            paintCheckBadge(painter, size);
    };
}

Painting stripedFlag(std::vector<QColor> colors, Qt::Orientation orientation)
{
    return [colors, orientation](QPainter &painter, const QSizeF &size) {
        paintStripes(painter, size, colors, orientation);
    };
}

QFont logoFont()
{
    QFont font(kLogoFontFamily);
    font.setBold(true);
    // Large on purpose: the size matters only for the precision of the outlines, since wordLogo()
    // scales them to the image. main() also asks this font which family is really used.
    font.setPixelSize(200);
    return font;
}

// The word as outlines, scaled to fill the image less a margin, so it stays crisp at any size.
Painting wordLogo(const QColor &color)
{
    return [color](QPainter &painter, const QSizeF &size) {
        QPainterPath word;
        word.addText(0, 0, logoFont(), kWordLogoText);
        const QRectF bounds = word.boundingRect();
        const QSizeF room = size * 0.86;
        // The smaller ratio makes the word fit both ways without distortion. In a 338 x 120 image
        // the room is about 291 x 103.
        const qreal scale = std::min(room.width() / bounds.width(), room.height() / bounds.height());
        painter.translate(size.width() / 2, size.height() / 2);
        painter.scale(scale, scale);
        // Text outlines start at the baseline, not at a corner, so the centre of their bounds is
        // first moved to the origin, then scaled, then placed in the middle of the image.
        painter.translate(-bounds.center());
        painter.fillPath(word, color);
    };
}

std::vector<Artwork> artworks()
{
    std::vector<Artwork> list{
        {"ico.png", {72, 73}, paintDotRing},
        {"phoneon_old.png", {161, 159}, answerPhone(kGreen)},
        {"phoneon_disabled_old.png", {161, 159}, answerPhone(kGrey)},
        {"phoneoff.png", {161, 159}, paintHangUpPhone},
        {"phoneon.png", {256, 256}, talk(kGreen)},
        {"phoneon_disabled.png", {256, 256}, talk(kGrey)},
        {"icon_open.png", {176, 164}, paintDoorOpening},
        {"ic_mail_white_48pt_3x.png", {144, 144}, paintEnvelope},
        {"ic_mic_green_48dp.png", {96, 96}, microphone(kGreen.base)},
        {"ic_mic_red_48dp.png", {96, 96}, microphone(kRed.base)},
        {"ic_error_red_36pt_3x.png", {108, 108}, exclamationDisc(kRed)},
        {"ic_error_blue_36pt_3x.png", {72, 72}, exclamationDisc(kBlue)},
        {"logo.png", {338, 120}, wordLogo(Qt::black)},
        {"Porthelia.png", {273, 100}, wordLogo(kWordLogoGrey)},
    };
    const std::vector<std::pair<QString, Painting>> flags{
        {"fr", stripedFlag({QColor(0x00, 0x55, 0xa4), Qt::white, QColor(0xef, 0x41, 0x35)}, Qt::Vertical)},
        {"en", paintUnitedKingdom},
        {"de", stripedFlag({Qt::black, QColor(0xdd, 0x00, 0x00), QColor(0xff, 0xce, 0x00)}, Qt::Horizontal)},
        {"nl", stripedFlag({QColor(0xae, 0x1c, 0x28), Qt::white, QColor(0x21, 0x46, 0x8b)}, Qt::Horizontal)},
    };
    // Each code yields two files, fr.png and fr_check.png for example, so one new entry above adds
    // both.
    for (const auto &[code, field] : flags) {
        list.push_back({code + ".png", kFlagSize, flag(field, false)});
        list.push_back({code + "_check.png", kFlagSize, flag(field, true)});
    }
    return list;
}

// The door-panel camera's view: a porch, the street beyond, a visitor before the lens.
const QPointF kVanishingPoint(320, 228);
// The far end of the porch, x from 226 to 414 and y from 96 to 366. Ceiling, walls and floor all
// end at its corners. The vanishing point sits on its vertical middle line, 226 + 94 = 320; keep
// them aligned or the floor tiles lean.
const QRectF kPorchOpening(226, 96, 188, 270);

// Sets brushes only and relies on the caller having switched the pen off; otherwise every surface
// would get an outline.
void paintPorchSurfaces(QPainter &painter, const QSizeF &size)
{
    const QRectF far = kPorchOpening;
    const qreal w = size.width();
    const qreal h = size.height();

    QLinearGradient ceiling(0, 0, 0, far.top());
    ceiling.setColorAt(0, QColor(0xc9, 0xc3, 0xb8));
    ceiling.setColorAt(1, QColor(0xa9, 0xa2, 0x96));
    painter.setBrush(ceiling);
    painter.drawPolygon(polygon({{0, 0}, {w, 0}, far.topRight(), far.topLeft()}));

    for (bool left : {true, false}) {
        // Each wall's gradient runs from its image edge to the opening, so both grow lighter
        // towards the street.
        QLinearGradient wall(left ? 0 : w, 0, left ? far.left() : far.right(), 0);
        wall.setColorAt(0, QColor(0x7d, 0x70, 0x60));
        wall.setColorAt(1, QColor(0xb5, 0xa6, 0x8f));
        painter.setBrush(wall);
        const qreal edge = left ? 0 : w;
        const QPointF top = left ? far.topLeft() : far.topRight();
        const QPointF bottom = left ? far.bottomLeft() : far.bottomRight();
        painter.drawPolygon(polygon({{edge, 0}, top, bottom, {edge, h}}));
    }

    QLinearGradient floor(0, far.bottom(), 0, h);
    floor.setColorAt(0, QColor(0x8e, 0x8a, 0x84));
    floor.setColorAt(1, QColor(0x5e, 0x5a, 0x55));
    painter.setBrush(floor);
    painter.drawPolygon(polygon({{0, h}, {w, h}, far.bottomRight(), far.bottomLeft()}));
}

// Grout lines of the floor tiles, spaced as a receding plane would space them.
void paintFloorTiles(QPainter &painter, const QSizeF &size)
{
    const QRectF far = kPorchOpening;
    const QPointF vp = kVanishingPoint;
    painter.save();
    // The lines to the vanishing point start above the floor, and the clip keeps them off the far
    // opening and the walls.
    painter.setClipRegion(QRegion(
        polygon({{0, size.height()}, {size.width(), size.height()}, far.bottomRight(), far.bottomLeft()}).toPolygon()));
    painter.setPen(QPen(QColor(0x4a, 0x47, 0x43, 150), 1.2));
    const qreal nearDrop = size.height() - vp.y();
    // A line at a given depth lies at 228 + 252 / depth: 480 for depth 1, about 445 for 1.16.
    // Equal steps in depth thus crowd together in the distance. The last line is at 368 for depth
    // 1.8, as the next would pass the floor's far edge at 366.
    for (qreal depth = 1.0; vp.y() + nearDrop / depth > far.bottom(); depth += 0.16)
        painter.drawLine(QPointF(0, vp.y() + nearDrop / depth), QPointF(size.width(), vp.y() + nearDrop / depth));
    // Starts well outside the image, because lines aimed at far-off points still cross the floor
    // near its distant edge. The factor 1.2 carries each line past the bottom border.
    for (qreal x = -560; x <= size.width() + 560; x += 140)
        painter.drawLine(vp, vp + (QPointF(x, size.height()) - vp) * 1.2);
    painter.restore();
}

void paintStreet(QPainter &painter)
{
    const QRectF far = kPorchOpening;
    QLinearGradient sky(0, far.top(), 0, far.top() + 70);
    sky.setColorAt(0, QColor(0xc4, 0xdc, 0xf0));
    sky.setColorAt(1, QColor(0xee, 0xf4, 0xf8));
    painter.fillRect(far, sky);

    // Covers y from 154 to 314. The window grid, 176 wide and 140 high with its left and top
    // margins, stays inside its 188 x 160; more rows or columns would spill out.
    const QRectF facade(far.left(), far.top() + 58, far.width(), 160);
    painter.fillRect(facade, QColor(0xe6, 0xd9, 0xc4));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            painter.fillRect(QRectF(facade.left() + 12 + column * 36, facade.top() + 14 + row * 48, 20, 30),
                             QColor(0x9d, 0xa9, 0xb3));
    painter.fillRect(QRectF(far.left(), facade.bottom(), far.width(), far.bottom() - facade.bottom()),
                     QColor(0xc2, 0xbe, 0xb6));

    painter.setPen(QPen(QColor(0x34, 0x36, 0x3a), 9));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, so the 9 pixel frame hides the seams where the street meets the walls and the
    // ceiling.
    painter.drawRect(far.adjusted(-4, -4, 4, 0));
}

void paintCeilingLamp(QPainter &painter)
{
    const QPointF lamp(320, 44);
    QRadialGradient glow(lamp, 150);
    glow.setColorAt(0, QColor(255, 246, 220, 150));
    glow.setColorAt(1, QColor(255, 246, 220, 0));
    // paintStreet() leaves its thick frame pen set, which would otherwise outline the glow.
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(lamp, 150, 110);
    painter.setBrush(QColor(0xff, 0xfb, 0xee));
    painter.drawEllipse(lamp, 46, 9);
}

QPainterPath visitorShape()
{
    QPainterPath body;
    // Fixed positions in the 640 x 480 scene. The body begins on the bottom border, so the figure
    // looks cut off by the picture, not floating in it.
    body.moveTo(150, 480);
    body.lineTo(158, 330);
    body.cubicTo(162, 292, 186, 282, 226, 272);
    body.cubicTo(252, 266, 270, 258, 278, 226);
    body.lineTo(322, 226);
    body.cubicTo(330, 258, 348, 266, 374, 272);
    body.cubicTo(414, 282, 438, 292, 442, 330);
    body.lineTo(450, 480);
    body.closeSubpath();
    QPainterPath head;
    // The ears are centred on the edge of the head, at 300 - 41 and 300 + 41. With the default
    // odd-even rule, the overlapping halves would become holes.
    head.setFillRule(Qt::WindingFill);
    head.addEllipse(QPointF(300, 184), 41, 52);
    head.addEllipse(QPointF(259, 192), 8, 14);
    head.addEllipse(QPointF(341, 192), 8, 14);
    // The head reaches down to y = 236 and the neck starts at 226; this overlap joins them into
    // one outline.
    return fineUnion(body, head);
}

// Backlit by the street: a dark figure with a faint bright rim.
void paintVisitor(QPainter &painter, const QSizeF &size)
{
    const QPainterPath shape = visitorShape();
    const QImage halo =
        rendered(size.toSize(), [&](QPainter &p, const QSizeF &) { p.fillPath(shape, QColor(255, 250, 235, 150)); });
    // Three passes of radius 4 spread the light by at most 12 pixels. The opaque figure painted
    // over it covers the inside and leaves just the rim.
    painter.drawImage(0, 0, blurred(halo, 4));

    QLinearGradient cloth(0, 130, 0, 480);
    cloth.setColorAt(0, QColor(0x2b, 0x2f, 0x36));
    cloth.setColorAt(1, QColor(0x15, 0x18, 0x1d));
    painter.fillPath(shape, cloth);
}

void paintLensVignette(QPainter &painter, const QSizeF &size)
{
    // Darkening starts at 55% of a radius of about 397 pixels, some 218 from the centre. The
    // corners are 400 away and so get the full strength.
    QRadialGradient vignette(QPointF(size.width() / 2, size.height() / 2), size.width() * 0.62);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 150));
    painter.fillRect(QRectF(QPointF(0, 0), size), vignette);
}

void paintCornerName(QPainter &painter, const QSizeF &size)
{
    QFont font(kLogoFontFamily);
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    // Only the right and bottom sides are pulled in, since the text is aligned to that corner. The
    // dark copy, one pixel lower and to the right, goes first so that the name stays readable on
    // light and dark ground.
    const QRectF corner(0, 0, size.width() - 12, size.height() - 10);
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawText(corner.translated(1, 1), Qt::AlignRight | Qt::AlignBottom, kWordLogoText);
    painter.setPen(QColor(255, 255, 255, 210));
    painter.drawText(corner, Qt::AlignRight | Qt::AlignBottom, kWordLogoText);
}

QImage visitorPicture(const QSize &size)
{
    QImage picture = rendered(size, [](QPainter &painter, const QSizeF &area) {
        painter.setPen(Qt::NoPen);
        // Painted from back to front: the street covers the far edge of the floor tiles and the
        // visitor covers everything behind. Each step relies on the pen state described here: none
        // at the start, restored by the tiles.
        paintPorchSurfaces(painter, area);
        paintFloorTiles(painter, area);
        paintStreet(painter);
        paintCeilingLamp(painter);
        paintVisitor(painter, area);
    });
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The vignette must come after the visitor, to darken the whole scene, and before the name,
    // which would lose contrast under it.
    paintLensVignette(painter, QSizeF(size));
    paintCornerName(painter, QSizeF(size));
    painter.end();
    // JPEG holds no transparency, so the alpha channel is dropped here.
    return picture.convertToFormat(QImage::Format_RGB32);
}

bool makeFolder(const QString &folder, QTextStream &err)
{
    // mkpath() creates missing parents too and also succeeds when the folder already exists, so
    // repeated runs are no error.
    if (QDir().mkpath(folder))
        return true;
    err << "cannot create the folder " << folder << "\n";
    return false;
}

bool save(const QImage &image, const QString &path, const char *format, int quality, QTextStream &err)
{
    // A quality of -1 asks Qt for the format's default. Failures are reported here with their
    // path, so callers only pass the result on.
    if (image.save(path, format, quality))
        return true;
    err << "cannot write " << path << "\n";
    return false;
}

bool writeArtworks(const QString &folder, QTextStream &err)
{
    if (!makeFolder(folder, err))
        return false;
    bool ok = true;
    // save() stands left of && on purpose: with ok first, one failure would skip all later images.
    // The result stays false once anything has failed.
    for (const Artwork &art : artworks())
        ok = save(rendered(art.size, art.paint), QDir(folder).filePath(art.fileName), "PNG", -1, err) && ok;
    return ok;
}

// The application icon is the tray icon, the green handset, square in each size the desktop asks for.
bool writeApplicationIcons(const QString &themeFolder, QTextStream &err)
{
    bool ok = true;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %2 marks take the same side, giving for example hicolor/48x48/apps below the theme
        // folder.
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(themeFolder).arg(side);
        // A folder that cannot be created skips only its own icon; the loop goes on with the next
        // size, and ok remembers the failure.
        ok =
            makeFolder(folder, err)
            && save(rendered({side, side}, answerPhone(kGreen)), folder + QLatin1String("/domivox.png"), "PNG", -1, err)
            && ok;
    }
    return ok;
}

bool writeVisitorPicture(const QString &path, QTextStream &err)
{
    // Only the parent folder is created, as path names the file itself. Nothing is painted if that
    // fails.
    return makeFolder(QFileInfo(path).absolutePath(), err)
           && save(visitorPicture(kVisitorSize), path, "JPG", kVisitorJpegQuality, err);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QGuiApplication is constructed, which picks its platform from this
    // variable. The program then runs without a display, and a value already set by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program name counts as an argument, so this allows one to three real ones. Wrong usage
    // exits with 2, a failed write with 1.
    if (args.size() < 2 || args.size() > 4) {
        err << "usage: " << QFileInfo(args.value(0)).fileName() << " IMAGE_FOLDER [VISITOR_JPEG [ICON_THEME_FOLDER]]\n";
        return 2;
    }
    // QFontInfo tells the family Qt really found, which may be a substitute. That changes how the
    // words look but still gives usable images, so it is a warning and leaves the exit code alone.
    const QString logoFamily = QFontInfo(logoFont()).family();
    if (logoFamily != kLogoFontFamily)
        err << "warning: " << kLogoFontFamily << " is not installed; the word logos use " << logoFamily << "\n";

    bool ok = writeArtworks(args.at(1), err);
    // As in writeArtworks(), the call comes before && ok, so a failure in one set does not keep
    // the next from being written.
    if (args.size() >= 3)
        ok = writeVisitorPicture(args.at(2), err) && ok;
    if (args.size() == 4)
        ok = writeApplicationIcons(args.at(3), err) && ok;
    return ok ? 0 : 1;
}
