#pragma once

#include "Brelin/Platform/FocusedTextFont.h"
#include "tests/Support/Simulated/SimulatedApplication.h"

#include <functional>

namespace brelin {

// The font at the caret of the application in front, as its field tells it.
class SimulatedFocusedTextFont final : public FocusedTextFont {
public:
    explicit SimulatedFocusedTextFont(std::function<SimulatedApplication*()> front)
        : front_(std::move(front)) {}

    std::vector<std::string> namesBeforeCursor() override;

    // Questions asked of the applications.
    int requestCount() const { return requestCount_; }

private:
    std::function<SimulatedApplication*()> front_;
    int requestCount_ = 0;
};

} // namespace brelin
