#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brelin::cli {

// A file written without a name (or, where the file system cannot do that, under a hidden temporary
// name that an interrupt removes) and put in place of the target only when `commit` is called, so a
// failed or interrupted run leaves an existing file as it was and no stray file behind. A target that
// is a symbolic link is written through: the file it points to is replaced, the link stays.
class OutputFile {
public:
    // The error for a target that exists and is not a regular file (a folder, a FIFO, a device).
    static constexpr int notRegularFile = -1;

    // Creates the unnamed file; the errno value (or notRegularFile) when it cannot be created.
    static std::expected<OutputFile, int> create(const std::string& target);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile();

    int fd() const { return fd_; }
    // Flushes the data to disk and puts the file in place of the target.
    std::expected<void, int> commit();

    // The message for an error of `create` or `commit`.
    static std::string errorText(int error);

private:
    OutputFile(std::string target, std::string temporary, int fd)
        : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

    std::string target_;    // the file itself, symbolic links resolved
    std::string temporary_; // empty while the file has no name
    int fd_ = -1;
    bool committed_ = false;
};

// Writes all of `data` to the descriptor; the errno value on failure.
std::expected<void, int> writeAll(int fd, std::string_view data);

} // namespace brelin::cli
