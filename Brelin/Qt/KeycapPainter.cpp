/*
 * Paints the keycap from a style's colours and letter with plain painter calls. One routine works
 * in the keycap's own units under a translated and scaled painter; another sizes that drawing to a
 * square pixmap. The painter's state is saved first and restored last, so the caller's transform,
 * pen, brush and font survive.
 */
#include "Brelin/Qt/KeycapPainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace brelin::KeycapPainter {

namespace {

constexpr double cornerRadius = 6.5;
constexpr double rimWidth = 2.5;
// The lip is the face's shape moved down, so faceHeight + lipOffset (21 + 2.5) has to match the
// header's height of 23.5, which pixmap relies on for centring.
constexpr double lipOffset = 2.5;
constexpr double faceWidth = 24;
constexpr double faceHeight = 21;

} // namespace

QColor color(const Color& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.opacity));
}

void paint(QPainter& painter, const KeycapBadge::Style& style, QPointF origin, double scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(origin);
    painter.scale(scale, scale);
    QRectF face(0, 0, faceWidth, faceHeight);

    painter.setPen(Qt::NoPen);
    painter.setBrush(color(style.lip));
    painter.drawRoundedRect(face.translated(0, lipOffset), cornerRadius, cornerRadius);
    painter.setBrush(color(style.face));
    painter.drawRoundedRect(face, cornerRadius, cornerRadius);

    QPen rim(color(style.rim), rimWidth);
    rim.setMiterLimit(10);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // A stroke straddles its path, so the path moves in by half the rim, 1.25, and its radius
    // drops to 5.25; the rim's outer edge then meets the face's edge.
    double inset = rimWidth / 2;
    painter.drawRoundedRect(face.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                            cornerRadius - inset);

    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Black);
    painter.setFont(font);
    painter.setPen(color(style.ink));
    painter.drawText(face, Qt::AlignCenter, QString::fromStdString(style.letter));
    painter.restore();
}

QPixmap pixmap(const KeycapBadge::Style& style, int side) {
    QPixmap image(side, side);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The width fills the square and the lower height is centred: side 48 gives scale 2, a
    // 47-pixel-high keycap and a top margin of 0.5.
    double scale = side / width;
    paint(painter, style, QPointF(0, (side - height * scale) / 2), scale);
    return image;
}

} // namespace brelin::KeycapPainter
