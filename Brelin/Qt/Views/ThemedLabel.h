#pragma once

#include <QLabel>

#include <functional>
#include <optional>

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
    // From now on the label may be narrower than its text, which is then cut short with an ellipsis
    // and shown whole in the tool tip.
    void elideText();

    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTone(const QPalette& base);
    void showElided();

    Tone tone_;
    bool isApplying_ = false;
    // The whole text, while it is elided.
    std::optional<QString> whole_;
};

} // namespace brelin
