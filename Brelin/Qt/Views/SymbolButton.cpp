/*
 * Provides a borderless button that paints its own symbol and title, and two helpers that set up
 * ordinary push buttons. The size hint and the painting of SymbolButton rely on the same gap and
 * the same 1 pixel side margin, so a change to one must be made in the other.
 */
#include "Brelin/Qt/Views/SymbolButton.h"

#include "Brelin/Qt/Views/ViewStyle.h"

#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace brelin {

namespace {
constexpr int gap = 5;
} // namespace

SymbolButton::SymbolButton(std::string symbol, const QString& title, SymbolView::Tone tone, double symbolSize,
                           QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), tone_(std::move(tone)), symbolSize_(symbolSize) {
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolButton::sizeHint() const {
    int symbol = symbol_.empty() ? 0 : static_cast<int>(std::ceil(symbolSize_));
    int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    // The gap counts only when both parts are there: a 14 pixel symbol and a 40 pixel title need
    // 14 + 40 + 5 + 2 = 61, the symbol alone 16.
    int width = symbol + textWidth + (symbol && textWidth ? gap : 0) + 2;
    return {width, std::max(symbol, fontMetrics().height()) + 4};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Asked at each paint, so the colour follows the palette; the tone must be callable, as there
    // is no fallback.
    QColor color = tone_(palette());
    // Scales the tone's own opacity, so 0.5 becomes 0.2.
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.4f);
    if (isDown())
        color = color.darker(130);
    double x = 1;
    if (!symbol_.empty()) {
        Symbols::paint(painter, symbol_, QRectF(x, (height() - symbolSize_) / 2, symbolSize_, symbolSize_),
                       color);
        x += symbolSize_ + gap;
    }
    if (!text().isEmpty()) {
        painter.setPen(color);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

QPushButton* textButton(const QString& title) {
    auto* button = new QPushButton(title);
    button->setFont(ViewStyle::font(Theme::titleFont()));
    // Measured after the font is set, since the hint depends on it.
    button->setMinimumWidth(button->sizeHint().width() + 12);
    return button;
}

void makeProminent(QAbstractButton* button, int minimumWidth, bool large) {
    // The colours are written into the style sheet as fixed values, so a later palette change
    // needs another call. The rules select QPushButton, so another kind of button gets no fill
    // from them.
    QColor tint = ViewStyle::color(Theme::controlTint(), button->palette());
    button->setStyleSheet(
        QString("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                " padding: %3px 14px; }"
                "QPushButton:pressed { background: %4; }"
                "QPushButton:focus { outline: none; }")
            .arg(tint.name())
            .arg(large ? 7 : 5)
            .arg(large ? 6 : 3)
            .arg(tint.darker(120).name()));
    if (minimumWidth > 0)
        button->setMinimumWidth(minimumWidth);
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace brelin
