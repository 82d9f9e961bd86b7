#pragma once

#include <string>

namespace brelin {

// Why a backup file was refused. Nothing is changed when restoring fails.
struct SettingsBackupError {
    // In the order in which they are checked, except `invalidValue`, which is checked last.
    enum class Kind {
        invalidValue,     // a setting of the wrong kind; `key` is its stored key
        unreadable,       // not a property list, or its top level is not a dictionary
        notABrelinBackup, // no matching "format" string, or no "settings" dictionary
        newerVersion,     // "version" missing, not an integer, or above the version this program writes
    };

    Kind kind;
    std::string key; // only for `invalidValue`

    static SettingsBackupError invalidValue(std::string key) { return {Kind::invalidValue, std::move(key)}; }
    static SettingsBackupError unreadable() { return {Kind::unreadable, {}}; }
    static SettingsBackupError notABrelinBackup() { return {Kind::notABrelinBackup, {}}; }
    static SettingsBackupError newerVersion() { return {Kind::newerVersion, {}}; }

    bool operator==(const SettingsBackupError&) const = default;
};

// The text the user is shown for the failure.
std::string message(const SettingsBackupError& error);

// A backup that could not be written out.
struct SettingsBackupWriteError {
    std::string description;
    bool operator==(const SettingsBackupWriteError&) const = default;
};

} // namespace brelin
