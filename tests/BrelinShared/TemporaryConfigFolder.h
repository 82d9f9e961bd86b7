#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace brelin::testing {

// Points XDG_CONFIG_HOME at a fresh temporary folder for the life of the object, so that no test
// touches the user's real settings; the folder is removed afterwards.
class TemporaryConfigFolder {
public:
    TemporaryConfigFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brelin-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        previous_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    }
    ~TemporaryConfigFolder() {
        if (previous_)
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryConfigFolder(const TemporaryConfigFolder&) = delete;
    TemporaryConfigFolder& operator=(const TemporaryConfigFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The brelin folder inside, where the suites live.
    std::filesystem::path settingsFolder() const { return path_ / "brelin"; }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

} // namespace brelin::testing
