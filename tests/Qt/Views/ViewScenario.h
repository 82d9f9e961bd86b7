#pragma once

#include "Brelin/Qt/Views/ContentViews.h"
#include "tests/Brelin/DesktopScenario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace brelin {

// The palettes a desktop gives in its light and dark appearance.
QPalette lightPalette();
QPalette darkPalette();

// The application on the simulated desktop, with its windows' views built as the Qt backend builds
// them, and shown offscreen.
class ViewScenario : public DesktopScenario {
protected:
    ~ViewScenario() override;

    ViewContext context() { return ViewContext{*app, desktop.platform()}; }
    // The view of the window holding `content`, shown.
    QWidget* open(std::string_view content);

    // The first button of `root` whose accessible name or text is `title`.
    static QAbstractButton* button(QWidget* root, const QString& title);
    // Chooses the entry `title` of a picker, through its pop-up list as the user would.
    static void choose(QComboBox* picker, const QString& title);
    // Types the text into the widget key by key, letters with diacritics too.
    static void type(QWidget* widget, const QString& text);
    // Lets the loop delete what was scheduled for deletion.
    static void settle();

    std::unique_ptr<QWidget> view;
};

} // namespace brelin
