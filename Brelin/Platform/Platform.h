#pragma once

#include "Brelin/Platform/ShellServices.h"
#include "Brelin/Platform/TypingServices.h"

namespace brelin {

// Every platform service the application uses, handed to it at start by the backend that provides
// them. The backend outlives the application objects built on it.
struct Platform : TypingServices, ShellServices {
    Platform(TypingServices typing, ShellServices shell) : TypingServices(typing), ShellServices(shell) {}

    const TypingServices& typing() const { return *this; }
    const ShellServices& shell() const { return *this; }
};

} // namespace brelin
