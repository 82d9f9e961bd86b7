/*
 * Lists the names known for the font at the front application's caret, or nothing when no
 * application is in front or it does not answer.
 */
#include "tests/Support/Simulated/SimulatedFocusedTextFont.h"

namespace brelin {

std::vector<std::string> SimulatedFocusedTextFont::namesBeforeCursor() {
    // Counted before the checks, so requests that get no answer count too.
    ++requestCount_;
    SimulatedApplication* front = front_();
    if (front == nullptr || front->access != FocusAccess::answers)
        return {};
    const FontFace& font = front->field.fontBeforeCaret();
    std::vector<std::string> names;
    for (const std::optional<std::string>& name : {font.name, font.family, font.visibleName})
        if (name)
            names.push_back(*name);
    return names;
}

} // namespace brelin
