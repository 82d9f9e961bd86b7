#pragma once

#include "Brelin/Platform/Workspace.h"
#include "Brelin/Simulated/SimulatedTextField.h"

namespace brelin {

// How an application answers Accessibility questions about its focused element.
enum class FocusAccess {
    answers,            // a text field that answers every text attribute
    timesOut,           // the application is busy and answers nothing within the messaging timeout
    noText,             // the focused element is not text (a button): it has no selected range
    noAttributedString, // a text element that does not answer for attributed text
    noFocusedElement,   // nothing has the focus
};

// A running application with one text field that has the keyboard focus whenever it is in front.
struct SimulatedApplication {
    RunningApplication info;
    SimulatedTextField field;
    FocusAccess access = FocusAccess::answers;
};

} // namespace brelin
