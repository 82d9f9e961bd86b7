/*
 * Draws a two-state button by hand from its checked, enabled and focus states, while
 * QAbstractButton handles clicks and toggling. The fixed size policy keeps layouts at the 36 by 20
 * size hint.
 */
#include "Brelin/Qt/Views/ToggleSwitch.h"

#include "Brelin/Qt/Views/ViewStyle.h"

#include <QFocusEvent>
#include <QPainter>

namespace brelin {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {36, 20};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset makes the track 35 by 19 at the default size, with a radius of 9.5.
    QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette& p = palette();
    bool dark = ViewStyle::isDark(p);
    QColor fill =
        isChecked() ? ViewStyle::color(Theme::controlTint(), p) : ViewStyle::primary(p, dark ? 0.2 : 0.1);
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    double radius = track.height() / 2;
    painter.drawRoundedRect(track, radius, radius);

    // The knob keeps 2 pixels from the track's edge. By default it is 15 wide, with its left side
    // at 2.5 when off and 35.5 - 2 - 15 = 18.5 when on.
    double knob = track.height() - 4;
    double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    QRectF knobRect(x, track.top() + 2, knob, knob);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knobRect.translated(0, 0.6));
    painter.setBrush(dark && !isChecked() ? QColor(205, 205, 205) : QColor(255, 255, 255));
    painter.drawEllipse(knobRect);
    // The flag is not cleared when focus leaves, so hasFocus() is needed as well.
    if (hasFocus() && hasKeyboardFocus_) {
        painter.setBrush(Qt::NoBrush);
        QColor ring = ViewStyle::color(Theme::controlTint(), p);
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 2));
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

void ToggleSwitch::focusInEvent(QFocusEvent* event) {
    // Only focus the keyboard brought gets a ring; a click or a page change does not.
    hasKeyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

} // namespace brelin
