/*
 * Draws a row of equally wide segments and lets the user pick one by mouse or arrow key. The
 * titles set the geometry through segmentWidth and segmentRect, which painting and hit testing
 * share, so what is drawn is also what is clicked. User input goes through choose, which reports
 * to onSelect, while setSelectedIndex changes the same selected_ silently.
 */
#include "Brelin/Qt/Views/SegmentedControl.h"

#include "Brelin/Qt/Views/ViewStyle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace brelin {

namespace {
constexpr int controlHeight = 24;
constexpr int padding = 11;
} // namespace

SegmentedControl::SegmentedControl(QStringList titles, QWidget* parent)
    : QWidget(parent), titles_(std::move(titles)) {
    setFont(ViewStyle::font(12.5, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reads titles_ because the parameter has already been moved from.
    setAccessibleName(titles_.join(" / "));
}

void SegmentedControl::setSelectedIndex(int index) {
    if (index == selected_ || index < 0 || index >= titles_.size())
        return;
    selected_ = index;
    update();
}

// Every segment gets the same width whatever the index: a widest title of 40 pixels gives 40 + 2 *
// 11 = 62.
int SegmentedControl::segmentWidth(int index) const {
    int widest = 0;
    for (const QString& title : titles_)
        widest = std::max(widest, fontMetrics().horizontalAdvance(title));
    // Equal segments, as wide as the widest title needs.
    (void)index;
    return widest + 2 * padding;
}

// Segments start after a 2 pixel margin, so at a width of 62 the third one begins at 2 + 62 + 62 =
// 126.
QRect SegmentedControl::segmentRect(int index) const {
    int x = 2;
    for (int i = 0; i < index; ++i)
        x += segmentWidth(i);
    return {x, 2, segmentWidth(index), controlHeight - 4};
}

QSize SegmentedControl::sizeHint() const {
    // The 2 pixel margin at both ends.
    int width = 4;
    for (int i = 0; i < titles_.size(); ++i)
        width += segmentWidth(i);
    return {width, controlHeight};
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& p = palette();
    bool dark = ViewStyle::isDark(p);
    QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViewStyle::primary(p, dark ? 0.1 : 0.07));
    painter.drawRoundedRect(track, 7, 7);

    for (int i = 0; i < titles_.size(); ++i) {
        QRectF segment = segmentRect(i);
        if (i == selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, dark ? 60 : 28));
            // The shadow, shifted down a little; it has to be painted before the segment that
            // covers it.
            painter.drawRoundedRect(segment.translated(0, 0.7), 5.5, 5.5);
            painter.setBrush(dark ? QColor(99, 99, 102) : QColor(255, 255, 255));
            painter.drawRoundedRect(segment, 5.5, 5.5);
        } else if (i > 0 && i - 1 != selected_) {
            // Separators stand only between two unselected segments: with the second of four
            // selected, the only one drawn is between the third and fourth.
            painter.setPen(QPen(ViewStyle::primary(p, 0.15), 1));
            painter.drawLine(QPointF(segment.left(), segment.top() + 4),
                             QPointF(segment.left(), segment.bottom() - 4));
        }
        painter.setPen(ViewStyle::primary(p, i == selected_ ? 0.9 : 0.75));
        painter.drawText(segment, Qt::AlignCenter, titles_[i]);
    }
    if (hasFocus() && hasKeyboardFocus_) {
        QColor ring = ViewStyle::color(Theme::controlTint(), p);
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), 6, 6);
    }
}

// Out-of-range indexes are dropped, so the arrow keys stop at the ends instead of wrapping.
// Choosing the selected segment again still calls onSelect, and selected_ is already updated when
// the callback runs.
void SegmentedControl::choose(int index) {
    if (index < 0 || index >= titles_.size())
        return;
    selected_ = index;
    update();
    if (onSelect)
        onSelect(index);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
    // The hit area takes in the margin around the segments; where two areas overlap, the lower
    // index wins.
    for (int i = 0; i < titles_.size(); ++i)
        if (segmentRect(i).adjusted(-2, -2, 0, 2).contains(event->position().toPoint())) {
            choose(i);
            return;
        }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left)
        choose(selected_ - 1);
    else if (event->key() == Qt::Key_Right)
        choose(selected_ + 1);
    else
        QWidget::keyPressEvent(event);
}

void SegmentedControl::focusInEvent(QFocusEvent* event) {
    // Only focus the keyboard brought gets a ring; a click or a page change does not.
    hasKeyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
}

} // namespace brelin
