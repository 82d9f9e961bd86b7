#pragma once

#include <filesystem>
#include <string>

namespace brelin::testing {

// A fresh empty folder of the test's own, removed with everything in it when it goes away, unless
// BRELIN_KEEP_WORLD is set (then its path is printed, to look at afterwards).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "brelin-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace brelin::testing
