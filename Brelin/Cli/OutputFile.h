#pragma once

#include "BrelinShared/AtomicFile.h"

#include <expected>
#include <string>
#include <string_view>

namespace brelin::cli {

// The output of a command, written as it is made and put in place of the target only when `commit`
// is called (an `AtomicFile`), so a failed or interrupted run leaves an existing file as it was and no
// stray file behind. A target that is a symbolic link is written through: the file it points to is
// replaced, the link stays.
class OutputFile {
public:
    // The error for a target that exists and is not a regular file (a folder, a FIFO, a device).
    static constexpr int notRegularFile = -1;

    // Creates the file; the errno value (or notRegularFile) when it cannot be created.
    static std::expected<OutputFile, int> create(const std::string& target);

    OutputFile(OutputFile&& other) noexcept = default;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile() = default;

    int fd() const { return file_.fd(); }
    // Flushes the data to disk and puts the file in place of the target.
    std::expected<void, int> commit();

    // The message for an error of `create` or `commit`.
    static std::string errorText(int error);

private:
    explicit OutputFile(AtomicFile file) : file_(std::move(file)) {}

    AtomicFile file_;
};

// Writes all of `data` to the descriptor; the errno value on failure.
std::expected<void, int> writeAll(int fd, std::string_view data);

} // namespace brelin::cli
