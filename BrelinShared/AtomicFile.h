#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace brelin {

// Why a file could not be written.
struct FileWriteError {
    enum class Kind {
        notRegularFile, // the target exists and is a folder, a FIFO, a device or a socket
        system,         // a call failed; `errorNumber` says why
    };
    Kind kind = Kind::system;
    int errorNumber = 0;

    // The reason in a few words ("not a regular file", "No space left on device").
    std::string description() const;
    bool operator==(const FileWriteError&) const = default;
};

// A file that takes the place of its target whole or not at all. The contents go to a temporary file
// in the target's folder (one without a name where the file system allows it, else a hidden one that
// an interrupt removes), reach the disk, and replace the target in one rename; the folder then
// reaches the disk too. Whoever reads the target, even after a crash, finds the old file or the whole
// new one, and no temporary stays behind when writing fails, the object is dropped before `commit`,
// or an interrupt ends the process.
//
// A target that is a symbolic link is written through: the file it points to is replaced and the
// link stays. A target that exists must be a regular file, and keeps its permissions; a new one gets
// `mode` less the umask.
class AtomicFile {
public:
    enum class Temporary {
        unnamed, // where the file system has unnamed files; else a hidden name
        named,   // always a hidden name beside the target
    };

    static std::expected<AtomicFile, FileWriteError>
    create(const std::filesystem::path& target, mode_t mode = 0666, Temporary temporary = Temporary::unnamed);
    // Writes the whole of `bytes` to `target` and commits.
    static std::expected<void, FileWriteError> write(const std::filesystem::path& target,
                                                     std::span<const std::uint8_t> bytes, mode_t mode = 0666);
    static std::expected<void, FileWriteError> write(const std::filesystem::path& target,
                                                     std::string_view bytes, mode_t mode = 0666);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    ~AtomicFile();

    // The file being written, for writers that stream into it.
    int fd() const { return fd_; }
    std::expected<void, FileWriteError> append(std::string_view bytes);
    // The file that is replaced: the target with its symbolic links followed.
    const std::filesystem::path& target() const { return target_; }

    // Flushes the contents to disk and puts the file in place of the target.
    std::expected<void, FileWriteError> commit();
    // As `commit`, but only where nothing is at the target yet (EEXIST otherwise): for a file that
    // takes a fresh name and must never replace another.
    std::expected<void, FileWriteError> commitAsNewFile();

    // The name of the file that a temporary named `name` stands in for; no value for a name that is
    // not a temporary's.
    static std::optional<std::string> temporaryTarget(std::string_view name);

private:
    AtomicFile(std::filesystem::path target, std::filesystem::path temporary, int fd)
        : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}
    std::expected<void, FileWriteError> finish(bool replaces);
    bool placeReplacing() const;
    bool placeAsNew() const;
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_; // empty while the file has no name
    int fd_ = -1;
};

} // namespace brelin
