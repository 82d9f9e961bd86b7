/*
 * Draws the keycap badge from shapes scaled by one factor, either into a pixmap or in a widget.
 * Both callers first work out a rectangle with the badge's proportions.
 */
#include "Brelin/Qt/Views/KeycapPainter.h"

#include "Brelin/Qt/Views/ViewStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brelin {

void paintKeycapBadge(QPainter& painter, const QRectF& rect, const KeycapBadge::Style& style) {
    const QPalette palette; // the style's colours are fixed sRGB values
    // Taken from the width alone; the height of rect is not read, so rect should have the
    // proportions 24 to 23.5.
    double scale = rect.width() / keycapBadgeWidth;
    // The face is 21 high and the lip shows 2.5 below it, together 23.5.
    QRectF face(rect.x(), rect.y(), keycapBadgeWidth * scale, 21 * scale);
    double radius = 6.5 * scale;
    double rimWidth = 2.5 * scale;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViewStyle::color(style.lip, palette));
    // The same shape moved down and drawn first, so the face covers all but its lower edge.
    painter.drawRoundedRect(face.translated(0, 2.5 * scale), radius, radius);
    painter.setBrush(ViewStyle::color(style.face, palette));
    painter.drawRoundedRect(face, radius, radius);

    QPen rim(ViewStyle::color(style.rim, palette), rimWidth);
    rim.setMiterLimit(10);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path. Moving in by half its width, 1.25 at scale 1, keeps the rim
    // inside the face, with a radius of 5.25.
    double inset = rimWidth / 2;
    painter.drawRoundedRect(face.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);

    QFont letter = ViewStyle::font(12, QFont::Black);
    // Qt needs a pixel size above zero, hence the minimum for tiny badges.
    letter.setPixelSize(std::max(1, static_cast<int>(std::lround(12 * scale))));
    painter.setFont(letter);
    painter.setPen(ViewStyle::color(style.ink, palette));
    painter.drawText(face, Qt::AlignCenter, ViewStyle::text(style.letter));
    painter.restore();
}

QPixmap keycapBadgePixmap(const KeycapBadge::Style& style, int side) {
    QPixmap image(side, side);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // For a side of 48 the height is 47, leaving 0.5 above and below.
    double height = keycapBadgeHeight * side / keycapBadgeWidth;
    paintKeycapBadge(painter, QRectF(0, (side - height) / 2, side, height), style);
    return image;
}

KeycapBadgeView::KeycapBadgeView(KeycapBadge::Style style, double scale, QWidget* parent)
    : QWidget(parent), style_(std::move(style)), scale_(scale) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeycapBadgeView::sizeHint() const {
    // Rounded up so nothing is cut: at scale 1, 24 by 23.5 becomes 24 by 24.
    return {static_cast<int>(std::ceil(keycapBadgeWidth * scale_)),
            static_cast<int>(std::ceil(keycapBadgeHeight * scale_))};
}

void KeycapBadgeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QSizeF natural(keycapBadgeWidth * scale_, keycapBadgeHeight * scale_);
    QPointF origin((width() - natural.width()) / 2, (height() - natural.height()) / 2);
    paintKeycapBadge(painter, QRectF(origin, natural), style_);
}

} // namespace brelin
