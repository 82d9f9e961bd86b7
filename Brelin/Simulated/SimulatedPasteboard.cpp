/*
 * Keeps text and RTF in independent slots: setting one leaves the other and the change count
 * alone, while clearContents empties both and raises the count.
 */
#include "Brelin/Simulated/SimulatedPasteboard.h"

namespace brelin {

void SimulatedPasteboard::clearContents() {
    text_.reset();
    rtf_.reset();
    holdsOther_ = false;
    ++changeCount_;
}

bool SimulatedPasteboard::setString(const std::string& text) {
    text_ = text;
    return true;
}

bool SimulatedPasteboard::setRtfData(const std::vector<std::uint8_t>& data) {
    rtf_ = data;
    return true;
}

void SimulatedPasteboard::holdOtherContents() {
    clearContents();
    holdsOther_ = true;
}

} // namespace brelin
