#pragma once

#include <QAbstractButton>

namespace brelin {

// A switch: a capsule with a knob, tinted when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool hasKeyboardFocus_ = false;
};

} // namespace brelin
