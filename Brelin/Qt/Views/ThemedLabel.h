#pragma once

#include <QLabel>

#include <functional>

namespace brelin {

// A label whose text colour is worked out from the palette (primary, secondary, accent…) and again
// each time the palette changes, so that it follows the light and dark appearance.
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    using Tone = std::function<QColor(const QPalette&)>;

    static QColor primaryTone(const QPalette& palette);
    static QColor secondaryTone(const QPalette& palette);
    static QColor accentTone(const QPalette& palette);

    ThemedLabel(const QString& text, const QFont& font, Tone tone = primaryTone, QWidget* parent = nullptr);
    void setTone(Tone tone);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTone(const QPalette& base);

    Tone tone_;
    bool isApplying_ = false;
};

} // namespace brelin
