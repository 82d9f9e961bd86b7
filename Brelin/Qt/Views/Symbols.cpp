/*
 * Draws the symbols of the interface as vector shapes, so they stay sharp at any size.
 * Symbols::paint maps a 24 by 24 unit box onto the target rectangle and picks a drawing function
 * by name; each function works purely in those units. Symbols::pixmap and SymbolView both end in
 * that call, one painting into an image and the other into a widget.
 */
#include "Brelin/Qt/Views/Symbols.h"

#include "Brelin/Core/KeycapBadge.h"
#include "Brelin/Qt/Views/KeycapPainter.h"
#include "Brelin/Qt/Views/ViewStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace brelin {

namespace {

// Every drawing is made in a 24 × 24 box and scaled to the one asked for.
constexpr double unit = 24;

// The width is in box units and scales with the symbol: 1.8 becomes 0.9 pixels in a 12 pixel
// symbol. Round caps let lines drawn one by one, such as those of the arrow, meet without notches.
QPen linePen(const QColor& color, double width = 1.8) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void keyboard(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 5.5, 20, 13), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Two rows of six keys. The last column spans 17.85 to 19.55, inside the frame's right edge at
    // 22, and the second row ends at 12.8, above the space bar at 14.2.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            p.drawRoundedRect(QRectF(4.6 + column * 2.65, 8.2 + row * 2.9, 1.7, 1.7), 0.4, 0.4);
    p.drawRoundedRect(QRectF(7.5, 14.2, 9, 1.8), 0.6, 0.6);
}

void textformat(QPainter& p, const QColor& c) {
    QFont big = ViewStyle::font(15, QFont::DemiBold);
    // Sized in pixels because the painter is already scaled; one pixel here is one unit of the
    // box, whereas a point size would also depend on the screen's resolution.
    big.setPixelSize(17);
    p.setFont(big);
    p.setPen(c);
    p.drawText(QRectF(0, 1, 14.5, 21), Qt::AlignRight | Qt::AlignBottom, "A");
    QFont small = big;
    small.setPixelSize(12);
    p.setFont(small);
    // The smaller letter has a smaller descent, so its box ends at 21 instead of 22 to bring the
    // two baselines close together.
    p.drawText(QRectF(14, 1, 10, 20), Qt::AlignLeft | Qt::AlignBottom, "a");
}

void book(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 2.5, 2.5);
    p.drawLine(QPointF(7.5, 2.8), QPointF(7.5, 21.2));
    QFont letter = ViewStyle::font(10, QFont::Bold);
    letter.setPixelSize(10);
    p.setFont(letter);
    // The text box starts at the spine line, which centres the letter on the cover to its right
    // rather than on the whole book.
    p.drawText(QRectF(7.5, 3, 12, 17), Qt::AlignCenter, "A");
}

void sliders(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 1.6));
    // Horizontal position of the knob on each line, top to bottom; the y of a knob must match that
    // of its line, 6, 12 and 18.
    const double knobs[3] = {15, 8, 13};
    for (int i = 0; i < 3; ++i) {
        double y = 6 + i * 6;
        p.drawLine(QPointF(2.5, y), QPointF(21.5, y));
    }
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(knobs[i], 6 + i * 6), 2.6, 2.6);
}

// Outlines a toothed wheel by walking once around the centre, with four points per tooth: up from
// the inner radius, across the tip, and down again. With 8 teeth a step is 45 degrees, so a tooth
// is 28.8 degrees wide at its base and 16.2 at its tip, leaving 16.2 degrees between neighbours.
QPainterPath gear(QPointF centre, double outer, double inner, int teeth) {
    QPainterPath path;
    double step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        double a = i * step;
        auto at = [&](double angle, double radius) {
            return QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        };
        QPointF points[4] = {at(a - step * 0.32, inner), at(a - step * 0.18, outer),
                             at(a + step * 0.18, outer), at(a + step * 0.32, inner)};
        // Only the first tooth starts the outline; for the others this line is the valley that
        // joins them to the tooth before.
        if (i == 0)
            path.moveTo(points[0]);
        else
            path.lineTo(points[0]);
        for (int k = 1; k < 4; ++k)
            path.lineTo(points[k]);
    }
    path.closeSubpath();
    // A second closed shape inside the first, which odd-even filling turns into the hole. For an
    // inner radius of 6.2 the hole has a radius of about 2.6.
    path.addEllipse(centre, inner * 0.42, inner * 0.42);
    return path;
}

void gears(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath big = gear({9.5, 14.5}, 8, 6.2, 8);
    QPainterPath small = gear({18.5, 6.5}, 5, 3.8, 6);
    big.setFillRule(Qt::OddEvenFill);
    small.setFillRule(Qt::OddEvenFill);
    p.drawPath(big);
    p.drawPath(small);
}

// The ring shared by several symbols. It leaves an outline pen and no brush on the painter, so
// callers set their own before adding the inside.
void circle(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
}

void info(QPainter& p, const QColor& c) {
    circle(p, c);
    p.setPen(linePen(c, 2));
    p.drawLine(QPointF(12, 10.8), QPointF(12, 16.8));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 7.4), 1.3, 1.3);
}

void arrowRight(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2.2));
    p.drawLine(QPointF(4, 12), QPointF(20, 12));
    p.drawLine(QPointF(13.5, 5.5), QPointF(20, 12));
    p.drawLine(QPointF(13.5, 18.5), QPointF(20, 12));
}

void minusCircle(QPainter& p, const QColor& c) {
    circle(p, c);
    p.setPen(linePen(c, 1.8));
    p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
}

void plus(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2.2));
    p.drawLine(QPointF(12, 4), QPointF(12, 20));
    p.drawLine(QPointF(4, 12), QPointF(20, 12));
}

void magnifier(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(linePen(c, 2.6));
    // The handle starts just past the lens: at 45 degrees the rim lies at 10 + 6.5 * 0.707, about
    // 14.6.
    p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
}

void ellipsisCircle(QPainter& p, const QColor& c) {
    circle(p, c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (double x : {7.5, 12.0, 16.5})
        p.drawEllipse(QPointF(x, 12), 1.4, 1.4);
}

// Starts and ends at the bottom tip. The right half mirrors the left about x = 12, each x becoming
// 24 - x (7.2 and 16.8, for example), so a change to one side needs its counterpart on the other.
void heart(QPainter& p, const QColor& c) {
    QPainterPath path;
    path.moveTo(12, 20.5);
    path.cubicTo(4, 15, 2, 11.5, 2, 8.2);
    path.cubicTo(2, 5, 4.5, 3, 7.2, 3);
    path.cubicTo(9.2, 3, 11, 4.2, 12, 6);
    path.cubicTo(13, 4.2, 14.8, 3, 16.8, 3);
    path.cubicTo(19.5, 3, 22, 5, 22, 8.2);
    path.cubicTo(22, 11.5, 20, 15, 12, 20.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

void lockShield(QPainter& p, const QColor& c) {
    // Mirrored about x = 12 like the heart.
    QPainterPath shield;
    shield.moveTo(12, 2.5);
    shield.cubicTo(15, 4.3, 18, 5, 20.5, 5);
    shield.cubicTo(20.5, 13.5, 17.5, 18.5, 12, 21.5);
    shield.cubicTo(6.5, 18.5, 3.5, 13.5, 3.5, 5);
    shield.cubicTo(6, 5, 9, 4.3, 12, 2.5);
    p.setPen(linePen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shield);
    p.setPen(linePen(c, 1.4));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half of the ellipse. Its ends lie at y = 10.2, where the two straight legs
    // of the shackle take over.
    p.drawArc(QRectF(9.8, 7.6, 4.4, 5.2), 0, 180 * 16);
    p.drawLine(QPointF(9.8, 10.2), QPointF(9.8, 11.5));
    p.drawLine(QPointF(14.2, 10.2), QPointF(14.2, 11.5));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8.6, 11.3, 6.8, 5.4), 1, 1);
}

void key(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7.5, 12), 4.5, 4.5);
    // The shank begins at x = 12, exactly on the ring's edge (7.5 + 4.5).
    p.drawLine(QPointF(12, 12), QPointF(21, 12));
    p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
    p.drawLine(QPointF(21, 12), QPointF(21, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(6.5, 12), 1.2, 1.2);
}

// The application's logo: a blue rounded square holding the Vietnamese keycap.
void logo(QPainter& p) {
    QLinearGradient fill(0, 0, 0, unit);
    fill.setColorAt(0, QColor::fromRgbF(0.30f, 0.60f, 0.98f));
    fill.setColorAt(1, QColor::fromRgbF(0.07f, 0.36f, 0.84f));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 5.2, 5.2);
    KeycapBadge::Style style = KeycapBadge::Style::vietnamese();
    style.rim = Color::srgb(1, 1, 1);
    style.lip = Color::srgb(0.78, 0.86, 0.98);
    style.face = Color::srgb(1, 1, 1);
    // Keeps the badge's own scaling local. At 0.56 its 24 units become 13.44, which leaves a blue
    // border around it on the 22 unit square.
    p.save();
    p.translate(12, 11.2);
    p.scale(0.56, 0.56);
    paintKeycapBadge(p, QRectF(-12, -12, 24, 23.5), style);
    p.restore();
}

} // namespace

// Fits the drawing into the largest centred square of the box. For a 76 by 20 box at x = 0 the
// side is 20, the drawing starts at 38 - 10 = 28, and a unit is 20 / 24 of a pixel. The saved
// state lets the drawing functions change pen, brush and font without cleaning up.
void Symbols::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color) {
    double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The move comes before the scaling because its distances are in the caller's units.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / unit, side / unit);
    // A name without a branch draws the logo, which ignores the colour, so a misspelt name shows
    // up as the logo.
    if (name == "keyboard")
        keyboard(painter, color);
    else if (name == "textformat")
        textformat(painter, color);
    else if (name == "character.book.closed")
        book(painter, color);
    else if (name == "slider.horizontal.3")
        sliders(painter, color);
    else if (name == "gearshape.2")
        gears(painter, color);
    else if (name == "info.circle")
        info(painter, color);
    else if (name == "arrow.right")
        arrowRight(painter, color);
    else if (name == "minus.circle")
        minusCircle(painter, color);
    else if (name == "plus")
        plus(painter, color);
    else if (name == "magnifyingglass")
        magnifier(painter, color);
    else if (name == "ellipsis.circle")
        ellipsisCircle(painter, color);
    else if (name == "heart.fill")
        heart(painter, color);
    else if (name == "lock.shield")
        lockShield(painter, color);
    else if (name == "key")
        key(painter, color);
    else
        logo(painter);
    painter.restore();
}

QPixmap Symbols::pixmap(std::string_view name, double size, const QColor& color, double pixelRatio) {
    // The size is in logical pixels; 15 at a ratio of 1.25 needs 18.75 device pixels and gets 19.
    int pixels = static_cast<int>(std::ceil(size * pixelRatio));
    QPixmap image(pixels, pixels);
    // A new pixmap's content is undefined, so it has to be cleared before drawing.
    image.fill(Qt::transparent);
    // Set before the painter opens, so that painting below can use logical pixels.
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    paint(painter, name, QRectF(0, 0, size, size), color);
    return image;
}

SymbolView::SymbolView(std::string name, double size, Tone tone, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), tone_(std::move(tone)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setTone(Tone tone) {
    tone_ = std::move(tone);
    update();
}

// Every symbol fills the same square, so a new name needs a repaint but no new layout.
void SymbolView::setName(std::string name) {
    name_ = std::move(name);
    update();
}

QSize SymbolView::sizeHint() const {
    // Rounded up so a fractional size is not cut: 13.5 asks for 14.
    int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The tone is asked at each paint and so follows the palette; without one the symbol takes the
    // window's text colour.
    Symbols::paint(painter, name_, QRectF(rect()),
                   tone_ ? tone_(palette()) : palette().color(QPalette::WindowText));
}

} // namespace brelin
