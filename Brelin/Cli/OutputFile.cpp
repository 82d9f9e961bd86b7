#include "Brelin/Cli/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brelin::cli {

namespace {

// The mode a new file would get (0666 less the umask), or the existing target's mode.
mode_t modeFor(const std::string& target) {
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::expected<OutputFile, int> OutputFile::create(const std::string& target) {
    std::filesystem::path path(target);
    std::filesystem::path folder = path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".brelin-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return std::unexpected(errno);
    OutputFile file(target, name.data(), fd);
    if (fchmod(fd, modeFor(target)) != 0)
        return std::unexpected(errno);
    return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(other.fd_),
      committed_(other.committed_) {
    other.fd_ = -1;
    other.committed_ = true;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!committed_)
        unlink(temporary_.c_str());
}

std::expected<void, int> OutputFile::commit() {
    if (fsync(fd_) != 0)
        return std::unexpected(errno);
    int closed = close(fd_);
    fd_ = -1;
    if (closed != 0)
        return std::unexpected(errno);
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        return std::unexpected(errno);
    committed_ = true;
    return {};
}

std::expected<void, int> writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t count = write(fd, data.data(), data.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

} // namespace brelin::cli
