#include "Brelin/Qt/SettingsFileWatcher.h"

#include <QDir>
#include <QStringList>
#include <filesystem>

namespace brelin {

namespace {

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.lexically_normal().string());
}

// The folder itself, or the nearest folder above it that exists.
std::filesystem::path nearestExisting(std::filesystem::path folder) {
    std::error_code error;
    while (!std::filesystem::is_directory(folder, error) && folder.has_parent_path() &&
           folder != folder.parent_path())
        folder = folder.parent_path();
    return folder;
}

} // namespace

SettingsFileWatcher::SettingsFileWatcher(std::shared_ptr<DefaultsDatabase> defaults)
    : defaults_(std::move(defaults)) {
    QDir().mkpath(text(defaults_->file().parent_path()));
    watchWhereWritesShow();
    // The watches are set again first, so that a write right after a folder came back is seen by
    // the new watch or by this comparison.
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_, [this](const QString&) {
        watchWhereWritesShow();
        defaults_->noticeExternalChanges();
    });
}

void SettingsFileWatcher::watchWhereWritesShow() {
    const std::filesystem::path file = defaults_->file();
    const std::filesystem::path folder = file.parent_path();
    QStringList wanted{text(nearestExisting(folder))};
    if (folder.has_parent_path())
        wanted.append(text(nearestExisting(folder.parent_path())));
    std::error_code error;
    if (std::filesystem::path target = std::filesystem::canonical(file, error); !error)
        wanted.append(text(target.parent_path()));
    wanted.removeDuplicates();

    QStringList stale;
    for (const QString& watched : watcher_.directories())
        if (!wanted.contains(watched))
            stale.append(watched);
    if (!stale.isEmpty())
        watcher_.removePaths(stale);
    QStringList added;
    for (const QString& path : wanted)
        if (!watcher_.directories().contains(path))
            added.append(path);
    if (!added.isEmpty())
        watcher_.addPaths(added);
}

} // namespace brelin
