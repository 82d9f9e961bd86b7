#pragma once

#include "tests/Support/ScratchFolder.h"

#include <filesystem>
#include <string>

namespace brelin::testing {

// The build installed by `cmake --install` into a scratch prefix of its own, removed afterwards.
// The build's install manifest (what a real installation put where) stays as it was. Two installs
// of one build must not run at once: tests that make one share the ctest resource lock
// "brelin-install".
class ScratchInstall {
public:
    ScratchInstall(const std::filesystem::path& cmake, const std::filesystem::path& buildFolder);

    const std::filesystem::path& prefix() const { return prefix_.path(); }
    bool succeeded() const { return status_ == 0; }
    // What cmake said, for a failure's message.
    const std::string& output() const { return output_; }

private:
    ScratchFolder prefix_;
    int status_ = -1;
    std::string output_;
};

} // namespace brelin::testing
