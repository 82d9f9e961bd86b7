#include "Brelin/Cli/OutputFile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brelin::cli {

namespace fs = std::filesystem;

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

// The file a path names once every symbolic link on its last part is followed (the link's target may
// not exist yet).
std::expected<fs::path, int> resolved(fs::path path) {
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        fs::path next = fs::read_symlink(path, error);
        if (error)
            return std::unexpected(error.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::unexpected(ELOOP);
}

// The temporary name an interrupt must remove; empty when there is none. Fixed storage, because a
// signal handler may only read it.
std::array<char, 4096> pendingName{};

void removePendingAndDie(int signal) {
    if (pendingName[0] != '\0')
        unlink(pendingName.data());
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void removeOnInterrupt(const std::string& name) {
    if (name.size() >= pendingName.size())
        return;
    std::memcpy(pendingName.data(), name.c_str(), name.size() + 1);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction action {};
        action.sa_handler = removePendingAndDie;
        sigaction(signal, &action, nullptr);
    }
}

void forgetPending() {
    pendingName[0] = '\0';
}

// Holds off the interrupts while the file takes its name and its place, so that nothing is left
// between the two steps.
class InterruptsHeld {
public:
    InterruptsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~InterruptsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

std::string temporaryPattern(const fs::path& target) {
    return (target.parent_path() / ("." + target.filename().string() + ".brelin-XXXXXX")).string();
}

} // namespace

std::expected<OutputFile, int> OutputFile::create(const std::string& target) {
    std::expected<fs::path, int> path = resolved(target);
    if (!path)
        return std::unexpected(path.error());
    struct stat existing {};
    if (stat(path->c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return std::unexpected(notRegularFile);
    fs::path folder = path->parent_path().empty() ? fs::path(".") : path->parent_path();
    mode_t mode = modeFor(*path);

    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        fchmod(fd, mode);
        return OutputFile(path->string(), {}, fd);
    }
    // Not every file system has unnamed files: fall back to a hidden name.
    std::string pattern = temporaryPattern(*path);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno);
    removeOnInterrupt(name.data());
    OutputFile file(path->string(), name.data(), fd);
    if (fchmod(fd, mode) != 0)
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
    if (!committed_ && !temporary_.empty()) {
        unlink(temporary_.c_str());
        forgetPending();
    }
}

std::expected<void, int> OutputFile::commit() {
    if (fsync(fd_) != 0)
        return std::unexpected(errno);
    InterruptsHeld held;
    if (temporary_.empty()) {
        // Give the unnamed file a hidden name, then move it over the target.
        std::string name = temporaryPattern(target_);
        name.replace(name.size() - 6, 6, std::to_string(getpid()));
        std::string self = "/proc/self/fd/" + std::to_string(fd_);
        unlink(name.c_str());
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return std::unexpected(errno);
        temporary_ = name;
    }
    int closed = close(fd_);
    fd_ = -1;
    if (closed != 0)
        return std::unexpected(errno);
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        return std::unexpected(errno);
    committed_ = true;
    forgetPending();
    return {};
}

std::string OutputFile::errorText(int error) {
    return error == notRegularFile ? "not a regular file" : std::strerror(error);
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
