#pragma once

#include "BrelinShared/Preferences.h"
#include "BrelinShared/PropertyList.h"

#include <expected>
#include <string>
#include <string_view>

namespace brelin::cli {

// The value the program reads for the key, after registered defaults and fallbacks, as text:
// true/false, a decimal integer, a plain string, or compact JSON for lists and dictionaries.
std::string settingValueText(const Preferences& preferences, Preferences::Key key);

// The text given on the command line as a value of the key's stored kind, or why it is not one.
std::expected<PropertyList, std::string> settingValue(Preferences::Key key, std::string_view text);

} // namespace brelin::cli
