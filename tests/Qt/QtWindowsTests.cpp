// The application's windows: content built when first shown, closing hides, showing again brings the
// same window back.
#include "Brelin/Qt/QtWindows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace brelin {
namespace {

// Describes a titled, closable window from a title and a content name. It is not released when
// closed, since the tests still ask for its widget after closing it.
WindowSpec spec(std::string title, std::string content) {
    WindowSpec spec;
    spec.title = std::move(title);
    spec.content = std::move(content);
    spec.styleMask = windowStyle::titled | windowStyle::closable;
    spec.isReleasedWhenClosed = false;
    return spec;
}

TEST(QtWindows, TheContentFactoryMayArriveAfterTheWindowWasMade) {
    QtWindows windows;
    WindowId window = windows.createWindow(spec("Brelin", "settings"));
    std::vector<std::string> built;
    windows.setContentViewFactory([&](const WindowSpec& made, QWidget* parent) -> QWidget* {
        built.push_back(made.content);
        return new QLabel(QString::fromStdString(made.content), parent);
    });
    // Neither making the window nor setting the factory builds anything; the first show does. That
    // is why a factory that arrives after `createWindow` still serves the window.
    EXPECT_TRUE(built.empty());
    windows.makeKeyAndOrderFront(window);
    EXPECT_EQ(built, std::vector<std::string>{"settings"});
    EXPECT_EQ(windows.widget(window)->windowTitle(), "Brelin");
    EXPECT_TRUE(windows.widget(window)->isVisible());
}

TEST(QtWindows, ClosingHidesAndTheSameWindowComesBack) {
    QtWindows windows;
    windows.setAccessoryActivationPolicy();
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    windows.setContentViewFactory(
        [](const WindowSpec&, QWidget* parent) -> QWidget* { return new QLineEdit(parent); });
    WindowId window = windows.createWindow(spec("Brelin", "settings"));
    int closings = 0;
    windows.setWillClose(window, [&] { ++closings; });
    windows.makeKeyAndOrderFront(window);
    // The pointer and the text typed below are the two marks of identity: a rebuilt field would
    // have another address and be empty.
    auto* field = windows.widget(window)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setText("giữ nguyên");

    windows.close(window);
    EXPECT_EQ(closings, 1);
    // `widget` is still asked for after closing, so the window has to be hidden and kept, not
    // destroyed.
    EXPECT_FALSE(windows.widget(window)->isVisible());

    windows.makeKeyAndOrderFront(window);
    EXPECT_TRUE(windows.widget(window)->isVisible());
    EXPECT_EQ(windows.widget(window)->findChild<QLineEdit*>(), field);
    EXPECT_EQ(field->text(), "giữ nguyên");
}

TEST(QtWindows, NewContentReplacesTheOldOneAtTheNextShow) {
    QtWindows windows;
    int builds = 0;
    windows.setContentViewFactory([&](const WindowSpec& made, QWidget* parent) -> QWidget* {
        ++builds;
        return new QLabel(QString::fromStdString(made.content), parent);
    });
    WindowId window = windows.createWindow(spec("Chào mừng đến với Brelin", "onboarding"));
    windows.makeKeyAndOrderFront(window);
    // An update with an equal spec must not cost a rebuild, or whatever the user had entered would
    // be lost; `builds` stays at 1.
    windows.updateWindow(window, spec("Chào mừng đến với Brelin", "onboarding"));
    windows.makeKeyAndOrderFront(window);
    EXPECT_EQ(builds, 1);
    // Title and content name are unchanged and only the image differs, so the comparison of old
    // and new spec has to take in `imageName` as well.
    WindowSpec withLogo = spec("Chào mừng đến với Brelin", "onboarding");
    withLogo.imageName = "AppIcon";
    windows.updateWindow(window, withLogo);
    windows.makeKeyAndOrderFront(window);
    EXPECT_EQ(builds, 2);
    // `findChildren` also finds hidden children, so a count of one shows that the old label has
    // left the window and is not merely covered by the new one.
    EXPECT_EQ(windows.widget(window)->findChildren<QLabel*>().size(), 1);
}

} // namespace
} // namespace brelin
