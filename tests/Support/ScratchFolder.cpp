/*
 * Creates a uniquely named temporary folder and deletes it again on destruction.
 */
#include "tests/Support/ScratchFolder.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace brelin::testing {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (std::getenv("BRELIN_KEEP_WORLD") != nullptr) {
        std::cerr << "kept " << path_.string() << "\n";
        return;
    }
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace brelin::testing
