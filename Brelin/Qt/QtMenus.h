#pragma once

#include "Brelin/Platform/Menu.h"

class QMenu;
class QWidget;

namespace brelin {

// A Qt menu for a menu the application describes: titles, check marks, separators, submenus, and
// the items' actions.
namespace QtMenus {
QMenu* build(const Menu& menu, QWidget* parent = nullptr);
} // namespace QtMenus

} // namespace brelin
