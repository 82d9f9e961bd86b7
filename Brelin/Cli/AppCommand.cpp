#include "Brelin/Cli/Commands.h"
#include "Brelin/Core/ApplicationEntry.h"
#include "Brelin/Linux/AutostartLoginItem.h"
#include "Brelin/Linux/IbusConnection.h"
#include "Brelin/Linux/IbusKeyboardEvents.h"
#include "Brelin/Linux/IbusStatusMenu.h"
#include "Brelin/Linux/InputSources.h"
#include "Brelin/Linux/LinuxAccessibility.h"
#include "Brelin/Linux/LinuxWorkspace.h"
#include "Brelin/Qt/QtBundle.h"
#include "Brelin/Qt/QtDialogs.h"
#include "Brelin/Qt/QtMainQueue.h"
#include "Brelin/Qt/QtNoticePanel.h"
#include "Brelin/Qt/QtPasteboard.h"
#include "Brelin/Qt/QtStatusBar.h"
#include "Brelin/Qt/QtWindows.h"
#include "Brelin/Qt/SettingsFileWatcher.h"
#include "Brelin/Qt/SingleInstance.h"
#include "Brelin/Qt/Views/ContentViews.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <iostream>

namespace brelin::cli {

namespace {

// The status item: a tray icon where the desktop has a tray, else the mode and the menu as the
// properties of the focused engine (GNOME shows them in its input-source menu). The choice is made
// once, at start.
std::unique_ptr<StatusBar> makeStatusBar(MainQueue& mainQueue, IbusKeyboardEvents& keyboard) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return std::make_unique<QtStatusBar>();
    return std::make_unique<IbusStatusMenu>(
        mainQueue, [&keyboard] { return IbusStatusMenu::panelOf(keyboard.focusedEngine()); });
}

int runApplication(bool startedByIbus) {
    // This process is an IBus client of its own engine for its own windows: a client that waited
    // for the daemon's answer to each key would wait for this very process and hang.
    unsetenv("IBUS_ENABLE_SYNC_MODE");
    static int argc = 1;
    static char name[] = "brelin";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName("Brelin");
    QApplication::setDesktopFileName("brelin");
    auto instance = SingleInstance::claim();
    if (!instance) {
        std::cerr << "brelin app: " << SingleInstance::describe(instance.error()) << "\n";
        return instance.error() == SingleInstance::Refusal::handedOver ? exitSuccess : exitFailure;
    }

    auto queue = std::make_shared<QtMainQueue>();
    installMainQueue(queue);
    Preferences& preferences = Preferences::shared();

    IbusConnection ibus(startedByIbus);
    InputSources inputSources;
    IbusKeyboardEvents keyboard([&ibus] { return ibus.isReachable(); });
    LinuxAccessibility accessibility(ibus, inputSources);
    LinuxWorkspace workspace(*queue, [] { return QGuiApplication::focusWindow() != nullptr; });
    QtBundle bundle;
    std::unique_ptr<StatusBar> statusBar = makeStatusBar(*queue, keyboard);
    auto* engineMenu = dynamic_cast<IbusStatusMenu*>(statusBar.get());
    keyboard.onFocusedClient = [&workspace, engineMenu](const std::string& client) {
        workspace.focusedClientChanged(client);
        // After the workspace, so that the menu names the application that now has the focus.
        if (engineMenu != nullptr)
            engineMenu->focusChanged();
    };
    keyboard.onPropertyActivated = [engineMenu](IBusEngine*, const std::string& name) {
        if (engineMenu != nullptr)
            engineMenu->activate(name);
    };
    QtPasteboard pasteboard;
    QtSystemAlert systemAlert;
    QtDialogs dialogs;
    AutostartLoginItem loginItem = AutostartLoginItem::forRunningProgram();
    QtWindows windows;
    QtNoticePanel noticePanel;
    Platform platform{*queue,     keyboard,    accessibility, workspace, bundle,  *statusBar,
                      pasteboard, systemAlert, dialogs,       loginItem, windows, noticePanel};

    SettingsFileWatcher settingsWatcher(preferences.defaults());
    // Check marks follow every setting, not only those that change the mode's image or tool tip.
    DefaultsDatabase::Observation menuObservation;
    if (engineMenu != nullptr)
        menuObservation = preferences.observeChanges([engineMenu] { engineMenu->menuMayHaveChanged(); });
    std::shared_ptr<AppDelegate> delegate =
        startApplication(preferences, platform, [&](AppDelegate& started) {
            windows.setContentViewFactory([&started, platform](const WindowSpec& spec, QWidget* parent) {
                return createContentView(spec, ViewContext{started, platform}, parent);
            });
        });
    (*instance)->setOnReopen([&delegate] {
        bool visible = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
            visible = visible || (widget->isVisible() && widget->isWindow());
        delegate->applicationShouldHandleReopen(visible);
    });
    int status = application.exec();
    installMainQueue(nullptr);
    return status;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int runApp(bool startedByIbus) {
    if (!hasDisplay()) {
        std::cerr << "brelin app: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run it on the desktop, or use `brelin type` in a terminal\n";
        return exitFailure;
    }
    return runApplication(startedByIbus);
}

bool prefersApplication() {
    if (hasDisplay()) {
        std::cerr << "brelin: starting the desktop application (a graphical session is present); "
                     "`brelin type` opens the typing pad\n";
        return true;
    }
    std::cerr
        << "brelin: opening the typing pad (no graphical session: DISPLAY and WAYLAND_DISPLAY are unset)\n";
    return false;
}

void addAppCommand(CLI::App& app, int& status) {
    auto* command =
        app.add_subcommand("app", "Run the desktop application: the input method, its tray icon and "
                                  "its windows");
    auto startedByIbus = std::make_shared<bool>(false);
    command->add_flag("--ibus", *startedByIbus, "Started by ibus-daemon from the installed component");
    command->callback([&status, startedByIbus] { status = runApp(*startedByIbus); });
}

} // namespace brelin::cli
