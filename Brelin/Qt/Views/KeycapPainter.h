#pragma once

#include "Brelin/Core/KeycapBadge.h"

#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace brelin {

// The natural size of a keycap badge: the key's face and the lip below it.
inline constexpr double keycapBadgeWidth = 24;
inline constexpr double keycapBadgeHeight = 23.5;

// Draws the V/E keycap filling `rect` (scaled from its natural size).
void paintKeycapBadge(QPainter& painter, const QRectF& rect, const KeycapBadge::Style& style);
// The keycap alone, centred on a transparent square of `side` pixels (icons of the tray).
QPixmap keycapBadgePixmap(const KeycapBadge::Style& style, int side);

// A keycap badge at its natural size, times `scale`.
class KeycapBadgeView : public QWidget {
    Q_OBJECT

public:
    explicit KeycapBadgeView(KeycapBadge::Style style, double scale = 1, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeycapBadge::Style style_;
    double scale_;
};

} // namespace brelin
