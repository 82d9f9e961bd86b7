#pragma once

// Terminals and code editors, where English is typed when the user prefers it there.

#include <span>
#include <string_view>
#include <unordered_set>

namespace brelin::DeveloperTools {

const std::unordered_set<std::string_view>& bundleIdentifiers();
std::span<const std::string_view> bundleIdentifierPrefixes();

// True when the identifier is one of `bundleIdentifiers` (exactly, case included) or begins with one
// of `bundleIdentifierPrefixes`.
bool contains(std::string_view bundleIdentifier);

} // namespace brelin::DeveloperTools
