#pragma once

#include "Brelin/Core/AppDelegate.h"

#include <functional>

namespace brelin {

// What the program entry does before the backend runs its application loop: no Dock icon, one
// delegate, and launching finished. The backend keeps the delegate for the life of the process.
// `bind` runs once the delegate exists and before launching finishes (which may already open a
// window), for a backend whose views draw the delegate's models.
std::shared_ptr<AppDelegate> startApplication(Preferences preferences, Platform platform,
                                              const std::function<void(AppDelegate&)>& bind = {});

} // namespace brelin
