#pragma once

#include "Brelin/Qt/Views/Symbols.h"

#include <QAbstractButton>

class QPushButton;

#include <string>

namespace brelin {

// A borderless button: a symbol, a title, or a symbol followed by a title, in one colour.
class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(std::string symbol, const QString& title, SymbolView::Tone tone, double symbolSize = 14,
                 QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    SymbolView::Tone tone_;
    double symbolSize_;
};

// A push button with the windows' font and room around its title.
QPushButton* textButton(const QString& title);

// The filled, tinted button of the main action of a page.
void makeProminent(QAbstractButton* button, int minimumWidth = 0, bool large = false);

} // namespace brelin
