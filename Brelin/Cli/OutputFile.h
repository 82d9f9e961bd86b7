#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brelin::cli {

// A file written under a temporary name in the same folder and renamed over the target only when
// `commit` is called, so a failed run leaves an existing file as it was.
class OutputFile {
public:
    // Creates the temporary file; the errno value when it cannot be created.
    static std::expected<OutputFile, int> create(const std::string& target);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile();

    int fd() const { return fd_; }
    // Flushes the data to disk and renames the temporary file over the target.
    std::expected<void, int> commit();

private:
    OutputFile(std::string target, std::string temporary, int fd)
        : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes all of `data` to the descriptor; the errno value on failure.
std::expected<void, int> writeAll(int fd, std::string_view data);

} // namespace brelin::cli
