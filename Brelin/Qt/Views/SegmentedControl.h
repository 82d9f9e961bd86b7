#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace brelin {

// A row of segments of which one is selected, like a picker shown whole.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    SegmentedControl(QStringList titles, QWidget* parent = nullptr);

    int selectedIndex() const { return selected_; }
    // Changes the selection without telling `onSelect`.
    void setSelectedIndex(int index);
    // Told the segment the user chose.
    std::function<void(int)> onSelect;

    // Where segment `index` is drawn, in the widget's coordinates.
    QRect segmentRect(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int segmentWidth(int index) const;
    void choose(int index);

    QStringList titles_;
    int selected_ = 0;
    bool hasKeyboardFocus_ = false;
};

} // namespace brelin
