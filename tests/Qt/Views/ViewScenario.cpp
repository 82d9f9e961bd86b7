/*
 * Builds and operates the views for the tests: fixed light and dark palettes, opening a window's
 * content, and input as a user would give it. open() keeps the one current view in `view`,
 * replacing the previous one, and the static helpers work on whatever widget they are given.
 * settle() runs the work Qt has put off, so that checks see the finished state.
 */
#include "ViewScenario.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTest>

namespace brelin {

QPalette lightPalette() {
    // The constructor derives every role from this button colour; the calls below then fix the
    // ones that matter, so the result does not depend on the machine's theme.
    QPalette palette(QColor(236, 236, 236));
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    palette.setColor(QPalette::WindowText, QColor(28, 28, 30));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QColor(28, 28, 30));
    palette.setColor(QPalette::Button, QColor(250, 250, 250));
    palette.setColor(QPalette::ButtonText, QColor(28, 28, 30));
    palette.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 90));
    palette.setColor(QPalette::Highlight, QColor(17, 99, 224));
    return palette;
}

QPalette darkPalette() {
    QPalette palette(QColor(50, 50, 52));
    palette.setColor(QPalette::Window, QColor(40, 40, 42));
    palette.setColor(QPalette::WindowText, QColor(235, 235, 240));
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::Text, QColor(235, 235, 240));
    palette.setColor(QPalette::Button, QColor(70, 70, 74));
    palette.setColor(QPalette::ButtonText, QColor(235, 235, 240));
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 90));
    palette.setColor(QPalette::Highlight, QColor(40, 120, 240));
    palette.setColor(QPalette::Light, QColor(90, 90, 94));
    palette.setColor(QPalette::Midlight, QColor(70, 70, 74));
    palette.setColor(QPalette::Dark, QColor(20, 20, 22));
    palette.setColor(QPalette::Mid, QColor(45, 45, 48));
    palette.setColor(QPalette::Shadow, Qt::black);
    return palette;
}

// The view goes first and its deferred deletions run here, while the application and desktop of
// the base class still exist.
ViewScenario::~ViewScenario() {
    view.reset();
    settle();
}

QWidget* ViewScenario::open(std::string_view content) {
    if (content == AppDelegate::settingsContent)
        app->showSettings();
    WindowSpec spec;
    spec.content = std::string(content);
    // The new view is built before reset() destroys the old one. The pointer returned stays owned
    // by `view`.
    view.reset(createContentView(spec, context()));
    view->show();
    return view.get();
}

// Hidden buttons are passed over, so the root must already be shown; with no match the result is
// null.
QAbstractButton* ViewScenario::button(QWidget* root, const QString& title) {
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>())
        if (candidate->isVisible() && (candidate->accessibleName() == title || candidate->text() == title))
            return candidate;
    return nullptr;
}

void ViewScenario::choose(QComboBox* picker, const QString& title) {
    picker->showPopup();
    QAbstractItemView* list = picker->view();
    int index = picker->findText(title);
    // ASSERT_GE leaves only this function, so the calling test goes on after the failure.
    ASSERT_GE(index, 0) << title.toStdString();
    QRect item = list->visualRect(picker->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    settle();
}

void ViewScenario::type(QWidget* widget, const QString& text) {
    // The letter travels as the event's text with an unknown key code, so "ế" needs no key of its
    // own.
    for (QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

void ViewScenario::settle() {
    // processEvents alone can leave deleteLater() requests waiting when no event loop is running,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace brelin
