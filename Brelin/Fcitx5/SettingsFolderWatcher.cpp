#include "Brelin/Fcitx5/SettingsFolderWatcher.h"

#include <array>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

namespace brelin {

namespace {

constexpr std::uint32_t folderChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

// The folder itself, or the nearest folder above it that exists.
std::filesystem::path nearestExisting(std::filesystem::path folder) {
    std::error_code error;
    while (!std::filesystem::is_directory(folder, error) && folder.has_parent_path() &&
           folder != folder.parent_path())
        folder = folder.parent_path();
    return folder.lexically_normal();
}

} // namespace

SettingsFolderWatcher::SettingsFolderWatcher(fcitx::EventLoop& loop,
                                             std::shared_ptr<DefaultsDatabase> defaults)
    : defaults_(std::move(defaults)), inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (inotify_ < 0)
        return;
    std::error_code ignored;
    std::filesystem::create_directories(defaults_->file().parent_path(), ignored);
    watchWhereWritesShow();
    source_ = loop.addIOEvent(inotify_, fcitx::IOEventFlag::In,
                              [this](fcitx::EventSourceIO*, int, fcitx::IOEventFlags) {
                                  readEvents();
                                  return true;
                              });
}

SettingsFolderWatcher::~SettingsFolderWatcher() {
    source_.reset();
    if (inotify_ >= 0)
        ::close(inotify_);
}

// The watches are set again first, so that a write right after a folder came back is seen by the new
// watch or by the comparison.
void SettingsFolderWatcher::readEvents() {
    std::array<char, 4096> buffer;
    while (::read(inotify_, buffer.data(), buffer.size()) > 0) {
    }
    watchWhereWritesShow();
    defaults_->noticeExternalChanges();
}

void SettingsFolderWatcher::watchWhereWritesShow() {
    const std::filesystem::path file = defaults_->file();
    const std::filesystem::path folder = file.parent_path();
    std::set<std::filesystem::path> wanted{nearestExisting(folder)};
    if (folder.has_parent_path())
        wanted.insert(nearestExisting(folder.parent_path()));
    std::error_code error;
    if (std::filesystem::path target = std::filesystem::canonical(file, error); !error)
        wanted.insert(target.parent_path());

    for (auto watched = watches_.begin(); watched != watches_.end();) {
        if (wanted.contains(watched->first) && std::filesystem::is_directory(watched->first, error)) {
            ++watched;
            continue;
        }
        ::inotify_rm_watch(inotify_, watched->second);
        watched = watches_.erase(watched);
    }
    // Adding a watch again for a folder made anew under the same name gives it a new descriptor.
    for (const std::filesystem::path& path : wanted)
        if (int descriptor = ::inotify_add_watch(inotify_, path.c_str(), folderChanges); descriptor >= 0)
            watches_[path] = descriptor;
}

} // namespace brelin
