#pragma once

#include "BrelinEngine/Calendar.h"

#include <array>
#include <string>
#include <string_view>

namespace brelin::ShortcutVariables {

// The variable names, in the order the settings list them.
const std::array<std::string_view, 6>& names();
// Weekday names indexed from Sunday.
const std::array<std::string_view, 7>& weekdayNames();

// The text with every variable replaced by its value at `date` as seen by `calendar`.
std::string expand(std::string_view text, Instant date, const Calendar& calendar);

} // namespace brelin::ShortcutVariables
