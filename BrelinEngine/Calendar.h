#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brelin {

using Instant = std::chrono::system_clock::time_point;

// The time source of a composer.
using Clock = std::function<Instant()>;
Clock systemClock();

// The calendar components of an instant; a component the calendar cannot give is absent.
struct DateComponents {
    std::optional<int> year;
    std::optional<int> month;   // 1–12
    std::optional<int> day;     // 1–31
    std::optional<int> hour;    // 0–23
    std::optional<int> minute;  // 0–59
    std::optional<int> weekday; // 1 = Sunday … 7 = Saturday
    bool operator==(const DateComponents&) const = default;
};

// How an instant reads on the user's calendar.
class Calendar {
public:
    virtual ~Calendar() = default;
    virtual DateComponents components(Instant instant) const = 0;
};

// The Gregorian calendar in the local time zone, through the C library.
class LocalCalendar final : public Calendar {
public:
    DateComponents components(Instant instant) const override;
    static std::shared_ptr<const Calendar> shared();
};

} // namespace brelin
