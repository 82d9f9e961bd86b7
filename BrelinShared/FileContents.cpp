#include "BrelinShared/FileContents.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelin {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::unexpected<FileReadError> failure(FileReadError::Kind kind, int errorNumber = 0, std::size_t limit = 0) {
    return std::unexpected(FileReadError{kind, errorNumber, limit});
}

} // namespace

std::string FileReadError::description() const {
    switch (kind) {
    case Kind::folder:
        return "Đây là một thư mục, không phải tệp.";
    case Kind::tooLarge:
        return "Tệp lớn hơn " + std::to_string(limit >> 20) + " MB, quá lớn để là tệp của Brelin.";
    case Kind::unreadable:
        break;
    }
    return std::strerror(errorNumber);
}

std::expected<std::string, FileReadError> readFileContents(const std::filesystem::path& path,
                                                           std::size_t limit) {
    // Not blocking on open, so that a FIFO without a writer does not hang the reader.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return failure(errno == EISDIR ? FileReadError::Kind::folder : FileReadError::Kind::unreadable,
                       errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failure(FileReadError::Kind::unreadable, errno);
    if (S_ISDIR(info.st_mode))
        return failure(FileReadError::Kind::folder, EISDIR);
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > limit)
        return failure(FileReadError::Kind::tooLarge, EFBIG, limit);
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

    std::string contents;
    std::array<char, 64 * 1024> piece;
    for (;;) {
        ssize_t n = ::read(file.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(errno == EISDIR ? FileReadError::Kind::folder : FileReadError::Kind::unreadable,
                           errno);
        if (n == 0)
            return contents;
        if (static_cast<std::size_t>(n) > limit - contents.size())
            return failure(FileReadError::Kind::tooLarge, EFBIG, limit);
        contents.append(piece.data(), static_cast<std::size_t>(n));
    }
}

} // namespace brelin
