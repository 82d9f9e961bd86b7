#pragma once

#include "BrelinShared/DefaultsDatabase.h"

#include <QFileSystemWatcher>
#include <memory>

namespace brelin {

// Brings settings that another process writes (`brelin settings set …`) into this one: the folder of
// the settings file is watched, since every write replaces the file by a rename, and each change
// there lets the database compare and notify.
class SettingsFileWatcher {
public:
    explicit SettingsFileWatcher(std::shared_ptr<DefaultsDatabase> defaults);

private:
    std::shared_ptr<DefaultsDatabase> defaults_;
    QFileSystemWatcher watcher_;
};

} // namespace brelin
