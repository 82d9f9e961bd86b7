/*
 * Reads the system clock and splits an instant into local date and time parts, giving no
 * components at all when the conversion fails.
 */
#include "BrelinEngine/Calendar.h"

#include <ctime>

namespace brelin {

Clock systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

DateComponents LocalCalendar::components(Instant instant) const {
    std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    // tm counts years from 1900 and months and weekdays from 0, so Sunday's 0 becomes 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_wday + 1};
}

std::shared_ptr<const Calendar> LocalCalendar::shared() {
    static const std::shared_ptr<const Calendar> calendar = std::make_shared<LocalCalendar>();
    return calendar;
}

} // namespace brelin
