#include "Brelin/Qt/Views/ThemedLabel.h"

#include "Brelin/Qt/Views/ViewStyle.h"

#include <QApplication>
#include <QEvent>

namespace brelin {

QColor ThemedLabel::primaryTone(const QPalette& palette) {
    return ViewStyle::primary(palette);
}

QColor ThemedLabel::secondaryTone(const QPalette& palette) {
    return ViewStyle::secondary(palette);
}

QColor ThemedLabel::accentTone(const QPalette& palette) {
    return ViewStyle::color(Theme::accentText(), palette);
}

ThemedLabel::ThemedLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QLabel(text, parent), tone_(std::move(tone)) {
    setFont(font);
    applyTone(parent ? parent->palette() : QApplication::palette());
}

void ThemedLabel::setTone(Tone tone) {
    tone_ = std::move(tone);
    applyTone(parentWidget() ? parentWidget()->palette() : QApplication::palette());
}

void ThemedLabel::elideText() {
    whole_ = text();
    setToolTip(*whole_);
    showElided();
    updateGeometry();
}

QSize ThemedLabel::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    if (whole_)
        hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")));
    return hint;
}

void ThemedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (whole_)
        showElided();
}

void ThemedLabel::showElided() {
    QString shown = fontMetrics().elidedText(*whole_, Qt::ElideRight, contentsRect().width());
    if (shown != text())
        setText(shown);
}

void ThemedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (isApplying_)
        return;
    // ParentChange matters for labels created without a parent and placed in a layout later.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyTone(QApplication::palette());
    else if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        applyTone(parentWidget() ? parentWidget()->palette() : QApplication::palette());
}

void ThemedLabel::applyTone(const QPalette& base) {
    // setPalette sends a PaletteChange back to this label, and the flag keeps changeEvent from
    // calling applyTone again without end.
    isApplying_ = true;
    QPalette own;
    QColor color = tone_(base);
    own.setColor(QPalette::WindowText, color);
    own.setColor(QPalette::Text, color);
    setPalette(own);
    isApplying_ = false;
}

} // namespace brelin
