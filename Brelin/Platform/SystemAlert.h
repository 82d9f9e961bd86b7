#pragma once

namespace brelin {

// The system's alert sound.
class SystemAlert {
public:
    virtual ~SystemAlert() = default;
    virtual void beep() = 0;
};

} // namespace brelin
