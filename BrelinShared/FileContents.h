#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

namespace brelin {

// Why a file's contents could not be read.
struct FileReadError {
    enum class Kind {
        folder,     // the path names a folder
        unreadable, // it cannot be opened or read; `errorNumber` says why
        tooLarge,   // it holds more than the reader's limit
    };
    Kind kind = Kind::unreadable;
    int errorNumber = 0;
    std::size_t limit = 0; // for `tooLarge`

    // The reason in a sentence for the user.
    std::string description() const;
    bool operator==(const FileReadError&) const = default;
};

// More than any settings backup or shortcut file holds, by far.
inline constexpr std::size_t fileContentsLimit = std::size_t{64} << 20;

// The whole contents of a file, read in pieces so that nothing is set aside for what a file only
// claims to hold: a device that never ends (/dev/zero) is refused once `limit` bytes have come.
std::expected<std::string, FileReadError> readFileContents(const std::filesystem::path& path,
                                                           std::size_t limit = fileContentsLimit);

} // namespace brelin
