#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QPainter;

namespace brelin {

// The small line drawings the windows use beside their texts, known by the names of the system
// symbols they stand for ("keyboard", "info.circle", "minus.circle"…), and the application's logo
// ("AppIcon"). Each is drawn in the square centred in `box`.
namespace Symbols {
void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color);
// A drawing at `size` logical pixels for a screen of the given pixel ratio.
QPixmap pixmap(std::string_view name, double size, const QColor& color, double pixelRatio = 2);
} // namespace Symbols

// A widget showing one symbol in a colour taken from its palette at each paint, so that it follows
// the light and dark appearance.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    using Tone = std::function<QColor(const QPalette&)>;

    SymbolView(std::string name, double size, Tone tone, QWidget* parent = nullptr);
    void setTone(Tone tone);
    void setName(std::string name);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    double size_;
    Tone tone_;
};

} // namespace brelin
