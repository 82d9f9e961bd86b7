/*
 * Shows a system tray icon and turns its activations into clicks for the handler given to
 * createItem(). Until createItem() has run there is no icon, and setImage() and setToolTip() do
 * nothing.
 */
#include "Brelin/Qt/QtStatusBar.h"

#include "Brelin/Qt/QtBundle.h"
#include "Brelin/Qt/QtMenus.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace brelin {

QtStatusBar::QtStatusBar() = default;

QtStatusBar::~QtStatusBar() = default;

void QtStatusBar::createItem(ClickHandler onClick) {
    onClick_ = std::move(onClick);
    tray_ = std::make_unique<QSystemTrayIcon>();
    // Other reasons, such as a double or middle click, are ignored. The icon is also the
    // connection's context, so the connection ends with it.
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, tray_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (!onClick_)
                             return;
                         if (reason == QSystemTrayIcon::Trigger)
                             onClick_(StatusItemClick{StatusItemClick::Kind::leftMouseUp, {}});
                         else if (reason == QSystemTrayIcon::Context)
                             onClick_(StatusItemClick{StatusItemClick::Kind::rightMouseUp, {}});
                     });
    tray_->setIcon(QtBundle::icon("ModeVietnamese"));
    tray_->show();
}

void QtStatusBar::setImage(const std::optional<std::string>& imageName) {
    if (tray_)
        tray_->setIcon(imageName ? QtBundle::icon(*imageName) : QIcon());
}

void QtStatusBar::setToolTip(const std::string& toolTip) {
    if (tray_)
        tray_->setToolTip(QString::fromStdString(toolTip));
}

void QtStatusBar::popUpMenu(const Menu& menu) {
    std::unique_ptr<QMenu> shown(QtMenus::build(menu));
    // exec() returns only once the menu has closed, so the menu can be deleted at the end of this
    // scope.
    shown->exec(QCursor::pos());
}

} // namespace brelin
