#pragma once

// A private folder for the targets that go through files, on a memory file system when there is
// one, so that every write's flush to disk costs nothing. Removed when the process ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace brelin::fuzz {

inline const std::filesystem::path& folder() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                             ? "/dev/shm"
                                             : std::filesystem::temp_directory_path();
            std::string pattern = (base / "brelin-fuzz-XXXXXX").string();
            path = ::mkdtemp(pattern.data());
            ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder instance;
    return instance.path;
}

} // namespace brelin::fuzz
