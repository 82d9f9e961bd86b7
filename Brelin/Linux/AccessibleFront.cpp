#include "Brelin/Linux/AccessibleFront.h"

#include "Brelin/Linux/DesktopFiles.h"

namespace brelin {

bool AccessibleFront::follow(std::optional<int> focusedProcess) {
    if (!focusedProcess || (application_ && application_->processIdentifier == *focusedProcess))
        return false;
    std::optional<RunningApplication> application = DesktopFiles::applicationOfProcess(*focusedProcess);
    if (!application)
        return false;
    application_ = std::move(application);
    return true;
}

} // namespace brelin
