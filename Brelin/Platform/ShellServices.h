#pragma once

#include "Brelin/Platform/Bundle.h"
#include "Brelin/Platform/Dialogs.h"
#include "Brelin/Platform/InstalledApplications.h"
#include "Brelin/Platform/LoginItem.h"
#include "Brelin/Platform/NoticePanel.h"
#include "Brelin/Platform/Pasteboard.h"
#include "Brelin/Platform/StatusBar.h"
#include "Brelin/Platform/SystemAlert.h"
#include "Brelin/Platform/Windows.h"

namespace brelin {

// The desktop services of the application around typing: its status item, notice, windows and
// dialogs, the clipboard and the login item.
struct ShellServices {
    Bundle& bundle;
    StatusBar& statusBar;
    NoticePanel& noticePanel;
    Windows& windows;
    Dialogs& dialogs;
    SystemAlert& systemAlert;
    Pasteboard& pasteboard;
    LoginItem& loginItem;
    InstalledApplications& installedApplications;
};

} // namespace brelin
