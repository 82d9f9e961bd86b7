#pragma once

#include "BrelinShared/FileContents.h"
#include "BrelinShared/Preferences.h"
#include "BrelinShared/PropertyList.h"
#include "BrelinShared/SettingsBackupError.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <set>
#include <span>
#include <vector>

// The settings backup file: an XML property list {"format": the backup format of BrelinIdentity,
// "version": 1, "settings": stored key → stored value}. Every value is checked before anything is
// restored, so a file with one bad value changes nothing.
namespace brelin::SettingsBackup {

inline constexpr std::int64_t version = 1;

// The largest file a restore reads. Every backup is written within it, and within what a restore
// stores, so that each one restores.
inline constexpr std::size_t maximumFileSize = fileContentsLimit;

// The kinds of value a setting may hold in a backup: the kinds it is stored as.
using ValueKind = SettingKind;

// The current mode and the base mode: never saved, never restored.
const std::set<Preferences::Key>& excludedKeys();
// Every key but the excluded ones, in the order of the keys: 24 keys.
const std::vector<Preferences::Key>& backedUpKeys();

bool isValid(const PropertyList& value, ValueKind kind);

// Fails where a restore of the file would: a list larger than the store keeps, or a file larger than
// a restore reads.
std::expected<PropertyList::Data, SettingsBackupWriteError> encode(const PropertyList::Dictionary& settings);
// The settings of a valid file, only those of backed-up keys.
std::expected<PropertyList::Dictionary, SettingsBackupError> decode(std::span<const std::uint8_t> bytes);

} // namespace brelin::SettingsBackup
