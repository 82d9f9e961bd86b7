#pragma once

#include "Brelin/Platform/StatusBar.h"

#include <QObject>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace brelin {

// The status item as a tray icon (StatusNotifierItem or XEmbed): a left click toggles, a right click
// opens the menu built for that moment.
class QtStatusBar final : public StatusBar {
public:
    QtStatusBar();
    ~QtStatusBar() override;

    void createItem(ClickHandler onClick) override;
    void setImage(const std::optional<std::string>& imageName) override;
    void setToolTip(const std::string& toolTip) override;
    void popUpMenu(const Menu& menu) override;

    QSystemTrayIcon* trayIcon() const { return tray_.get(); }

private:
    std::unique_ptr<QSystemTrayIcon> tray_;
    ClickHandler onClick_;
};

} // namespace brelin
