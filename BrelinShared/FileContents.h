#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace brelin {

// Why a file's contents could not be read.
struct FileReadError {
    enum class Kind {
        folder,         // the path names a folder
        unreadable,     // it cannot be opened or read; `errorNumber` says why
        tooLarge,       // it holds more than the reader's limit
        notRegularFile, // a FIFO, a device or a socket, where only a regular file is read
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

// What a reader takes: anything that can be read (a FIFO, a device, standard input), or only regular
// files (the program's own files, where anything else is a sign of something wrong).
enum class FileKinds { any, regularOnly };

// The whole contents of a file, read in pieces so that nothing is set aside for what a file only
// claims to hold: a device that never ends (/dev/zero) is refused once `limit` bytes have come. The
// file is opened without waiting, so that a FIFO without a writer does not hang the reader.
std::expected<std::string, FileReadError> readFileContents(const std::filesystem::path& path,
                                                           std::size_t limit = fileContentsLimit,
                                                           FileKinds kinds = FileKinds::any);
std::expected<std::vector<std::uint8_t>, FileReadError> readFileBytes(const std::filesystem::path& path,
                                                                      std::size_t limit = fileContentsLimit,
                                                                      FileKinds kinds = FileKinds::any);
// The rest of what an open descriptor gives (standard input), up to `limit` bytes.
std::expected<std::string, FileReadError> readFileContents(int fd, std::size_t limit = fileContentsLimit);

} // namespace brelin
