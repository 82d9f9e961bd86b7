#pragma once

#include "Brelin/Platform/StatusBar.h"

#include <QObject>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace brelin {

// Where the status item goes when the desktop shows no tray (GNOME): its state and its menu,
// offered some other way (the IBus engine's properties).
class StatusItemFallback {
public:
    virtual ~StatusItemFallback() = default;
    virtual void showMode(const std::optional<std::string>& imageName, const std::string& toolTip) = 0;
    // The menu the fallback offers; asked afresh each time it is about to show it.
    virtual void setMenuProvider(std::function<Menu()> provider) = 0;
};

// The status item as a tray icon: a left click toggles, a right click opens the menu built for that
// moment. Without a tray, the fallback carries the icon and the menu.
class QtStatusBar final : public StatusBar {
public:
    explicit QtStatusBar(StatusItemFallback* fallback = nullptr);
    ~QtStatusBar() override;

    void createItem(ClickHandler onClick) override;
    void setImage(const std::optional<std::string>& imageName) override;
    void setToolTip(const std::string& toolTip) override;
    void popUpMenu(const Menu& menu) override;

    QSystemTrayIcon* trayIcon() const { return tray_.get(); }

private:
    StatusItemFallback* fallback_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    ClickHandler onClick_;
    std::optional<std::string> imageName_;
    std::string toolTip_;
};

} // namespace brelin
