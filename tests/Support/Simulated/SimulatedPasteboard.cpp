/*
 * Holds clipboard contents in memory. Only clearing raises the change count, so a clear followed
 * by writing both text and RTF counts as one change, and each write leaves the other
 * representations in place.
 */
#include "tests/Support/Simulated/SimulatedPasteboard.h"

#include <utility>

namespace brelin {

void SimulatedPasteboard::clearContents() {
    text_.reset();
    rtf_.reset();
    otherTypes_.clear();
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
    addOtherRepresentation("public.png");
}

void SimulatedPasteboard::addOtherRepresentation(std::string type) {
    otherTypes_.push_back(std::move(type));
}

} // namespace brelin
