#pragma once

#include "Brelin/Platform/Accessibility.h"
#include "Brelin/Platform/Bundle.h"
#include "Brelin/Platform/Dialogs.h"
#include "Brelin/Platform/KeyboardEvents.h"
#include "Brelin/Platform/LoginItem.h"
#include "Brelin/Platform/NoticePanel.h"
#include "Brelin/Platform/Pasteboard.h"
#include "Brelin/Platform/StatusBar.h"
#include "Brelin/Platform/SystemAlert.h"
#include "Brelin/Platform/Windows.h"
#include "Brelin/Platform/Workspace.h"
#include "BrelinShared/MainQueue.h"

namespace brelin {

// Every platform service the application uses, handed to it at start by the backend that provides
// them. The backend outlives the application objects built on it.
struct Platform {
    MainQueue& mainQueue;
    KeyboardEvents& keyboardEvents;
    Accessibility& accessibility;
    Workspace& workspace;
    Bundle& bundle;
    StatusBar& statusBar;
    Pasteboard& pasteboard;
    SystemAlert& systemAlert;
    Dialogs& dialogs;
    LoginItem& loginItem;
    Windows& windows;
    NoticePanel& noticePanel;
};

} // namespace brelin
