#pragma once

#include "Brelin/Platform/SystemAlert.h"

namespace brelin {

// Counts the beeps instead of sounding them.
class SimulatedSystemAlert final : public SystemAlert {
public:
    void beep() override { ++beepCount_; }
    int beepCount() const { return beepCount_; }

private:
    int beepCount_ = 0;
};

} // namespace brelin
