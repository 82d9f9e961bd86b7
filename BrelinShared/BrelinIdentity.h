#pragma once

#include <string_view>

// The application's reverse-DNS names. They locate every stored setting and mark every backup file,
// so they never change from one version to the next.
namespace brelin::BrelinIdentity {

inline constexpr std::string_view domain = "vn.brelin";
inline constexpr std::string_view bundleIdentifier = "vn.brelin.Brelin";
inline constexpr std::string_view preferencesSuite = "vn.brelin.preferences";
inline constexpr std::string_view settingsBackupFormat = "vn.brelin.settings-backup";

} // namespace brelin::BrelinIdentity
