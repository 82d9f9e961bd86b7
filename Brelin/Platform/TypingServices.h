#pragma once

#include "Brelin/Platform/FocusedTextFont.h"
#include "Brelin/Platform/InputFramework.h"
#include "Brelin/Platform/InputSources.h"
#include "Brelin/Platform/Workspace.h"
#include "BrelinShared/MainQueue.h"

namespace brelin {

// What typing needs of its host, and all that a typing-only host (an input framework's own process)
// has to supply. The host outlives everything built on it.
struct TypingServices {
    MainQueue& mainQueue;
    InputFramework& inputFramework;
    FocusedTextFont& focusedTextFont;
    Workspace& workspace;
    InputSources& inputSources;
};

} // namespace brelin
