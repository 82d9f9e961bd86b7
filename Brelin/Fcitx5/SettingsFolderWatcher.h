#pragma once

#include "BrelinShared/DefaultsDatabase.h"

#include <fcitx-utils/event.h>

#include <filesystem>
#include <map>
#include <memory>

namespace brelin {

// Brings settings that another process writes (`brelin settings set …`, the settings window) into
// fcitx5's process. Every write replaces the settings file by a rename, so the folders where that
// shows are watched through inotify on fcitx5's event loop, and each change there lets the database
// compare and notify: the settings folder, the folder above it (so that a settings folder deleted
// and made again is watched again; while it is gone, the nearest folder above it that exists), and
// the folder of the file a settings file that is a symbolic link points to.
class SettingsFolderWatcher {
public:
    SettingsFolderWatcher(fcitx::EventLoop& loop, std::shared_ptr<DefaultsDatabase> defaults);
    ~SettingsFolderWatcher();
    SettingsFolderWatcher(const SettingsFolderWatcher&) = delete;
    SettingsFolderWatcher& operator=(const SettingsFolderWatcher&) = delete;

private:
    void watchWhereWritesShow();
    void readEvents();

    std::shared_ptr<DefaultsDatabase> defaults_;
    int inotify_ = -1;
    std::map<std::filesystem::path, int> watches_;
    std::unique_ptr<fcitx::EventSourceIO> source_;
};

} // namespace brelin
