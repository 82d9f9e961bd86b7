#include "Brelin/App/DesktopApplication.h"

#include "Brelin/Core/ApplicationEntry.h"
#include "Brelin/Core/InstanceRequest.h"
#include "Brelin/Linux/AtSpiFocus.h"
#include "Brelin/Linux/AtSpiFocusedTextFont.h"
#include "Brelin/Linux/AutostartLoginItem.h"
#include "Brelin/Linux/FcitxControllerInputSources.h"
#include "Brelin/Linux/IbusConnection.h"
#include "Brelin/Linux/IbusInputMethod.h"
#include "Brelin/Linux/IbusStatusMenu.h"
#include "Brelin/Linux/LinuxInputSources.h"
#include "Brelin/Linux/LinuxInstalledApplications.h"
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

namespace brelin {

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;

// The status item: a tray icon where the desktop has a tray, else the mode and the menu as the
// properties of the focused engine (GNOME shows them in its input-source menu). The choice is made
// once, at start.
std::unique_ptr<StatusBar> makeStatusBar(MainQueue& mainQueue, IbusInputMethod& inputMethod) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return std::make_unique<QtStatusBar>();
    return std::make_unique<IbusStatusMenu>(
        mainQueue, [&inputMethod] { return IbusStatusMenu::panelOf(inputMethod.focusedEngine()); });
}

// A Wayland client can neither keep a window from taking the keyboard focus nor place it, and the
// notice must do both: shown at once after a chord, it would take the keys typed next. On Xwayland
// it is a window the compositor never focuses, placed where it asks, and its opacity is honoured.
// A platform the user asked for is kept. True when the choice was made here, to be taken back once Qt
// has read it, so that programs started from here choose for themselves.
bool preferXwayland() {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr || std::getenv("WAYLAND_DISPLAY") == nullptr ||
        std::getenv("DISPLAY") == nullptr)
        return false;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

} // namespace

int runDesktopApplication(DesktopApplicationStart start) {
    // This process is an IBus client of its own engine for its own windows: a client that waited
    // for the daemon's answer to each key would wait for this very process and hang.
    unsetenv("IBUS_ENABLE_SYNC_MODE");
    static int argc = 1;
    static char name[] = "brelin";
    static char* argv[] = {name, nullptr};
    bool choseXwayland = preferXwayland();
    QApplication application(argc, argv);
    if (choseXwayland)
        unsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName("Brelin");
    QApplication::setDesktopFileName(BRELIN_APPLICATION_ID);
    auto instance = SingleInstance::claim(InstanceRequest{start.convertingClipboard}.line());
    if (!instance) {
        std::cerr << "brelin app: " << SingleInstance::describe(instance.error()) << "\n";
        return instance.error() == SingleInstance::Refusal::handedOver ? exitSuccess : exitFailure;
    }

    auto queue = std::make_shared<QtMainQueue>();
    installMainQueue(queue);
    Preferences& preferences = Preferences::shared();

    // Typing.
    IbusConnection ibus(start.byIbus);
    // The daemon keeps no engine once the one in use died; when that was this program, it takes its
    // place again. An engine the user chose meanwhile stays.
    if (start.restartedAfterCrash && ibus.isReachable() && !ibus.hasGlobalEngine())
        ibus.selectEngineLater();
    IbusInputMethod inputMethod;
    LinuxInputSources ibusSources(*queue, ibus);
    // Under fcitx5 Brelin types in its addon; this program shows the onboarding and the settings.
    std::unique_ptr<FcitxControllerInputSources> fcitxSources;
    if (FcitxControllerInputSources::isFcitxSession())
        fcitxSources = std::make_unique<FcitxControllerInputSources>(*queue);
    InputSources& inputSources = fcitxSources ? static_cast<InputSources&>(*fcitxSources) : ibusSources;
    AtSpiFocus accessibleFocus;
    AtSpiFocusedTextFont focusedTextFont(accessibleFocus);
    LinuxWorkspace workspace(
        *queue, [] { return QGuiApplication::focusWindow() != nullptr; },
        [&accessibleFocus] { return accessibleFocus.lastFocusedProcess(); });
    accessibleFocus.onFocusChanged = [&workspace] { workspace.accessibleFocusChanged(); };

    // The shell around it.
    QtBundle bundle;
    std::unique_ptr<StatusBar> statusBar = makeStatusBar(*queue, inputMethod);
    auto* engineMenu = dynamic_cast<IbusStatusMenu*>(statusBar.get());
    inputMethod.onFocusedClient = [&workspace, engineMenu](const std::string& client) {
        workspace.focusedClientChanged(client);
        // After the workspace, so that the menu names the application that now has the focus.
        if (engineMenu != nullptr)
            engineMenu->focusChanged();
    };
    if (engineMenu != nullptr)
        ibusSources.onGnomeSwitch = [engineMenu](bool switching) { engineMenu->holdMenu(switching); };
    inputMethod.onPropertyActivated = [engineMenu](IBusEngine*, const std::string& name) {
        if (engineMenu != nullptr)
            engineMenu->activate(name);
    };
    QtPasteboard pasteboard;
    QtSystemAlert systemAlert;
    QtDialogs dialogs;
    AutostartLoginItem loginItem = AutostartLoginItem::forRunningProgram();
    QtWindows windows;
    QtNoticePanel noticePanel;
    LinuxInstalledApplications installedApplications;
    Platform platform(TypingServices{*queue, inputMethod, focusedTextFont, workspace, inputSources},
                      ShellServices{bundle, *statusBar, noticePanel, windows, dialogs, systemAlert,
                                    pasteboard, loginItem, installedApplications});

    SettingsFileWatcher settingsWatcher(preferences.defaults());
    // Check marks follow every setting, not only those that change the mode's image or tool tip.
    // ... and the per-application entries the application in front.
    DefaultsDatabase::Observation menuObservation;
    Subscription menuActivations;
    if (engineMenu != nullptr) {
        menuObservation = preferences.observeChanges([engineMenu] { engineMenu->menuMayHaveChanged(); });
        menuActivations = workspace.observeActivations(
            [engineMenu](const std::optional<RunningApplication>&) { engineMenu->menuMayHaveChanged(); });
    }
    std::shared_ptr<AppDelegate> delegate =
        startApplication(preferences, platform, [&](AppDelegate& started) {
            windows.setContentViewFactory([&started, platform](const WindowSpec& spec, QWidget* parent) {
                return createContentView(spec, ViewContext{started, platform}, parent);
            });
        });
    if (start.showingSettings)
        delegate->showSettings();
    auto convertClipboard = [&pasteboard, &systemAlert](const ClipboardConversion& conversion) {
        if (!ClipboardConversions::converter().convert(pasteboard, conversion))
            systemAlert.beep();
    };
    if (start.convertingClipboard)
        convertClipboard(*start.convertingClipboard);
    (*instance)->setOnRequest([&delegate, convertClipboard](const std::string& line) {
        std::optional<InstanceRequest> request = InstanceRequest::parse(line);
        if (!request)
            return;
        if (request->convertingClipboard) {
            convertClipboard(*request->convertingClipboard);
            return;
        }
        bool visible = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
            visible = visible || (widget->isVisible() && widget->isWindow());
        delegate->applicationShouldHandleReopen(visible);
    });
    int status = application.exec();
    installMainQueue(nullptr);
    return status;
}

} // namespace brelin
