#pragma once

#include "BrelinShared/DefaultsDatabase.h"

#include <QFileSystemWatcher>
#include <memory>

namespace brelin {

// Brings settings that another process writes (`brelin settings set …`) into this one. Every write
// replaces the settings file by a rename, so the folders where that shows are watched, and each change
// there lets the database compare and notify: the settings folder, the folder above it (so that a
// settings folder deleted and made again, as removing every trace of the settings does, is watched
// again; while it is gone, the nearest folder above it that exists), and the folder of the file a
// settings file that is a symbolic link points to.
class SettingsFileWatcher {
public:
    explicit SettingsFileWatcher(std::shared_ptr<DefaultsDatabase> defaults);

private:
    void watchWhereWritesShow();

    std::shared_ptr<DefaultsDatabase> defaults_;
    QFileSystemWatcher watcher_;
};

} // namespace brelin
