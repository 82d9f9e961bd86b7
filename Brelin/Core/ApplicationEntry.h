#pragma once

#include "Brelin/Core/AppDelegate.h"

namespace brelin {

// What the program entry does before the backend runs its application loop: no Dock icon, one
// delegate, and launching finished. The backend keeps the delegate for the life of the process.
std::shared_ptr<AppDelegate> startApplication(Preferences preferences, Platform platform);

} // namespace brelin
