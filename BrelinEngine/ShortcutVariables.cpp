/*
 * Fills the date and time variables of a shortcut's text. `expand` reads the calendar once,
 * prepares a value for each name and replaces the names one after another in its own copy of the
 * text.
 */
#include "BrelinEngine/ShortcutVariables.h"

#include <utility>

namespace brelin::ShortcutVariables {

namespace {

std::string twoDigits(int n) {
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

// The search resumes behind the inserted value, so a value is not searched again for the same
// name.
void replaceAll(std::string& text, std::string_view name, const std::string& value) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
}

} // namespace

const std::array<std::string_view, 6>& names() {
    static const std::array<std::string_view, 6> all{"{date}", "{time}",  "{weekday}",
                                                     "{day}",  "{month}", "{year}"};
    return all;
}

const std::array<std::string_view, 7>& weekdayNames() {
    static const std::array<std::string_view, 7> all{"Chủ nhật", "Thứ Hai", "Thứ Ba", "Thứ Tư",
                                                     "Thứ Năm",  "Thứ Sáu", "Thứ Bảy"};
    return all;
}

std::string expand(std::string_view text, Instant date, const Calendar& calendar) {
    std::string out(text);
    // Without a brace there can be no variable, which spares the calendar work.
    if (text.find('{') == std::string_view::npos)
        return out;
    DateComponents c = calendar.components(date);
    // A component the calendar leaves out becomes 0, or Sunday for the weekday.
    int year = c.year.value_or(0), month = c.month.value_or(0), day = c.day.value_or(0);
    int hour = c.hour.value_or(0), minute = c.minute.value_or(0), weekday = c.weekday.value_or(1);
    // Weekdays count from 1 for Sunday. The double remainder keeps the index within 0 to 6 for
    // other numbers too: 0 gives (-1 + 7) % 7 = 6, Saturday.
    const std::pair<std::string_view, std::string> values[] = {
        {"{date}", twoDigits(day) + "/" + twoDigits(month) + "/" + std::to_string(year)},
        {"{time}", twoDigits(hour) + ":" + twoDigits(minute)},
        {"{weekday}", std::string(weekdayNames()[static_cast<std::size_t>(((weekday - 1) % 7 + 7) % 7)])},
        {"{day}", twoDigits(day)},
        {"{month}", twoDigits(month)},
        {"{year}", std::to_string(year)},
    };
    for (const auto& [name, value] : values)
        replaceAll(out, name, value);
    return out;
}

} // namespace brelin::ShortcutVariables
