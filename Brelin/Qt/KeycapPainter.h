#pragma once

#include "Brelin/Core/KeycapBadge.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>

class QPainter;

namespace brelin {

// Draws the V/E keycap: a face with a rim over a lower lip, the letter in the middle.
namespace KeycapPainter {

// The keycap's size at scale 1, lip included.
inline constexpr double width = 24;
inline constexpr double height = 23.5;

QColor color(const Color& color);
// Draws the keycap with its top left corner at `origin`, `scale` times its size.
void paint(QPainter& painter, const KeycapBadge::Style& style, QPointF origin, double scale);
// The keycap alone on a transparent square of `side` pixels.
QPixmap pixmap(const KeycapBadge::Style& style, int side);

} // namespace KeycapPainter

} // namespace brelin
