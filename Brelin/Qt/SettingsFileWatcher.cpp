#include "Brelin/Qt/SettingsFileWatcher.h"

#include <QDir>

namespace brelin {

SettingsFileWatcher::SettingsFileWatcher(std::shared_ptr<DefaultsDatabase> defaults)
    : defaults_(std::move(defaults)) {
    QString folder = QString::fromStdString(defaults_->file().parent_path().string());
    QDir().mkpath(folder);
    watcher_.addPath(folder);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_,
                     [this](const QString&) { defaults_->noticeExternalChanges(); });
}

} // namespace brelin
