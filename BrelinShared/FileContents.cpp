/*
 * Loads files and open descriptors into memory under a byte limit, and reports failures as values.
 * The path readers go through `readPath`, which opens and checks the file before handing its
 * descriptor to `readAll`; the descriptor reader enters `readAll` directly. Both containers share
 * these templates, so the same limits and errors apply to text and bytes.
 */
#include "BrelinShared/FileContents.h"

#include <algorithm>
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
    // A copy would close the same descriptor twice, perhaps after its number had been reused for
    // another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::unexpected<FileReadError> failure(FileReadError::Kind kind, int errorNumber = 0, std::size_t limit = 0) {
    return std::unexpected(FileReadError{kind, errorNumber, limit});
}

// Opening a folder for reading can succeed and only the read then fail with EISDIR, so that error
// is given the folder kind here too.
std::unexpected<FileReadError> readFailure(int errorNumber) {
    return failure(errorNumber == EISDIR ? FileReadError::Kind::folder : FileReadError::Kind::unreadable,
                   errorNumber);
}

// Reads what the descriptor gives until its end, straight into the result where its length is known.
template <typename Bytes>
std::expected<Bytes, FileReadError> readAll(int fd, std::size_t limit, std::size_t expected) {
    Bytes contents;
    // `expected` is only a hint for the reservation; the loop still reads until the end, so a file
    // that grows or shrinks meanwhile is handled.
    contents.reserve(std::min(expected, limit));
    std::array<char, 64 * 1024> piece;
    for (;;) {
        ssize_t n = ::read(fd, piece.data(), piece.size());
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return readFailure(errno);
        if (n == 0)
            return contents;
        // `contents` never exceeds `limit`, so the subtraction cannot wrap, whereas adding the
        // sizes could. With a limit of 100 and 60 bytes held, a piece of 40 is accepted and one of
        // 41 refused.
        if (static_cast<std::size_t>(n) > limit - contents.size())
            return failure(FileReadError::Kind::tooLarge, EFBIG, limit);
        contents.insert(contents.end(), piece.data(), piece.data() + n);
    }
}

template <typename Bytes>
std::expected<Bytes, FileReadError> readPath(const std::filesystem::path& path, std::size_t limit,
                                             FileKinds kinds) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return readFailure(errno);
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the checks describe the very file
    // that is read even if the path is replaced.
    if (::fstat(file.get(), &info) != 0)
        return failure(FileReadError::Kind::unreadable, errno);
    if (S_ISDIR(info.st_mode))
        return failure(FileReadError::Kind::folder, EISDIR);
    bool regular = S_ISREG(info.st_mode);
    if (!regular && kinds == FileKinds::regularOnly)
        return failure(FileReadError::Kind::notRegularFile);
    // Refuses an oversized regular file before reading it; other kinds have no dependable size and
    // meet the limit in `readAll`.
    if (regular && static_cast<std::uintmax_t>(info.st_size) > limit)
        return failure(FileReadError::Kind::tooLarge, EFBIG, limit);
    // Not waiting was wanted only for the open. Left on, a FIFO whose writer is slow would fail
    // with EAGAIN instead of waiting for data.
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    return readAll<Bytes>(file.get(), limit, regular ? static_cast<std::size_t>(info.st_size) : 0);
}

} // namespace

std::string FileReadError::description() const {
    switch (kind) {
    case Kind::folder:
        return "Đây là một thư mục, không phải tệp.";
    case Kind::tooLarge:
        // Shifting by 20 turns bytes into units of 1,048,576, so the default limit of 64 << 20
        // shows as 64.
        return "Tệp lớn hơn " + std::to_string(limit >> 20) + " MB, quá lớn để là tệp của Brelin.";
    case Kind::notRegularFile:
        return "Đây không phải một tệp thông thường.";
    case Kind::unreadable:
        break;
    }
    return std::strerror(errorNumber);
}

std::expected<std::string, FileReadError> readFileContents(const std::filesystem::path& path,
                                                           std::size_t limit, FileKinds kinds) {
    return readPath<std::string>(path, limit, kinds);
}

std::expected<std::vector<std::uint8_t>, FileReadError> readFileBytes(const std::filesystem::path& path,
                                                                      std::size_t limit, FileKinds kinds) {
    return readPath<std::vector<std::uint8_t>>(path, limit, kinds);
}

// The descriptor stays open and remains the caller's to close.
std::expected<std::string, FileReadError> readFileContents(int fd, std::size_t limit) {
    return readAll<std::string>(fd, limit, 0);
}

} // namespace brelin
