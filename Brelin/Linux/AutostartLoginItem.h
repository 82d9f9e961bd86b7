#pragma once

#include "Brelin/Platform/LoginItem.h"

#include <filesystem>
#include <optional>
#include <string>

namespace brelin {

// The login item as an XDG autostart entry: a desktop file named after the application in the
// user's autostart folder, which the session starts at login. Its status is read back from the file,
// so an entry the user disabled in the session's settings counts as not registered.
class AutostartLoginItem final : public LoginItem {
public:
    // `folder` is the autostart folder, `executable` the program the entry starts (with `app`),
    // `identifier` the entry's name without ".desktop".
    AutostartLoginItem(std::filesystem::path folder, std::filesystem::path executable,
                       std::string identifier);

    // The entry of this running program in the user's autostart folder.
    static AutostartLoginItem forRunningProgram();

    // `$XDG_CONFIG_HOME/autostart`, where XDG_CONFIG_HOME counts only when it is an absolute path;
    // `~/.config/autostart` otherwise.
    static std::filesystem::path userAutostartFolder();
    // The executable of this process, as the kernel knows it.
    static std::optional<std::filesystem::path> runningExecutable();

    // The contents of the entry.
    std::string entryText() const;
    const std::filesystem::path& entryFile() const { return entryFile_; }

    std::expected<void, LoginItemError> registerItem() override;
    std::expected<void, LoginItemError> unregisterItem() override;
    LoginItemStatus status() override;

private:
    std::filesystem::path entryFile_;
    std::filesystem::path executable_;
};

} // namespace brelin
