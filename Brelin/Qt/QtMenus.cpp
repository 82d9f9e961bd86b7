/*
 * Walks a described menu recursively and builds the matching Qt menu, whose actions call the
 * described ones. Each submenu is a child of the menu holding it, so deleting the outermost frees
 * the whole tree.
 */
#include "Brelin/Qt/QtMenus.h"

#include <QMenu>

namespace brelin::QtMenus {

QMenu* build(const Menu& menu, QWidget* parent) {
    auto* built = new QMenu(parent);
    for (const MenuItem& item : menu.items) {
        // Tested first, so a hidden separator or submenu is left out too.
        if (item.isHidden)
            continue;
        if (item.isSeparator) {
            built->addSeparator();
            continue;
        }
        QString title = QString::fromStdString(item.title);
        // An item with a submenu only opens it; an action set on the same item is not connected.
        if (item.submenu) {
            QMenu* submenu = build(*item.submenu, built);
            submenu->setTitle(title);
            built->addMenu(submenu)->setEnabled(item.isEnabled);
            continue;
        }
        QAction* action = built->addAction(title);
        action->setEnabled(item.isEnabled && item.action != nullptr);
        if (item.isChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The lambda holds its own copy of the action, so the described menu needn't outlive the
        // built one.
        if (item.action)
            QObject::connect(action, &QAction::triggered, built, [run = item.action] { run(); });
    }
    return built;
}

} // namespace brelin::QtMenus
