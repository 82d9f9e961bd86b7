/*
 * Writes a file beside its target and puts it in place in one step. `create` follows the target's
 * links and opens an unnamed file, or a hidden named one where that is unsupported or not wanted;
 * `append` fills it, and `finish`, behind both commits, syncs and places it. Until then the object
 * owns the descriptor and the temporary name, and dropping it goes through `discard`. Hidden files
 * opened by `create` are also listed in the process-wide `pendingNames`, from which a signal
 * handler removes them.
 */
#include "BrelinShared/AtomicFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace brelin {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporaryInfix = ".brelin-";
constexpr std::size_t randomLength = 6;

std::unexpected<FileWriteError> failure(int code) {
    return std::unexpected(FileWriteError{FileWriteError::Kind::system, code});
}

std::unexpected<FileWriteError> notRegularFile() {
    return std::unexpected(FileWriteError{FileWriteError::Kind::notRegularFile, 0});
}

// The file a path names once every symbolic link on its last part is followed (the link's target may
// not exist yet).
std::expected<fs::path, int> resolved(fs::path path) {
    // The bound ends a cycle of links, which is reported as ELOOP.
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        fs::path next = fs::read_symlink(path, error);
        if (error)
            return std::unexpected(error.value());
        // A relative link counts from the folder that holds it: `/a/link` pointing to `b/c` leads
        // to `/a/b/c`.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::unexpected(ELOOP);
}

// A bare file name has an empty parent path, which cannot be opened as a folder, so `.` stands for
// it.
fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// For the target `a.plist` this gives `.a.plist.brelin-`; `temporaryTarget` undoes it, so the two
// must change together.
std::string temporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + std::string(temporaryInfix);
}

// A hidden name beside the target that no other writer picks.
fs::path temporaryName(const fs::path& target) {
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, randomLength> random{};
    std::size_t done = 0;
    // getrandom may be interrupted or give fewer bytes than asked, so the loop goes on from
    // `done`.
    while (done < random.size()) {
        ssize_t n = ::getrandom(random.data() + done, random.size() - done, 0);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;
    }
    std::string name = temporaryPrefix(target);
    // The remainder keeps the index within the 62 letters: byte 65 gives 3, which is `D`.
    for (unsigned char byte : random)
        name += letters[byte % letters.size()];
    return folderOf(target) / name;
}

// Hidden temporaries that an interrupt must remove. Fixed storage, since a signal handler reads it.
struct PendingName {
    // `taken` claims the slot for one writer, while `ready` tells the signal handler that `path`
    // is complete and may be read.
    std::atomic<bool> taken{false};
    std::atomic<bool> ready{false};
    std::array<char, 4096> path{};
};
std::array<PendingName, 8> pendingNames;

// Runs as a signal handler, so it keeps to atomics, unlink, signal and raise, and neither
// allocates nor locks.
void removePendingAndDie(int signal) {
    for (PendingName& pending : pendingNames)
        if (pending.ready.load())
            ::unlink(pending.path.data());
    // With the default action back in place, raising the signal again ends the process as that
    // signal would have, and its parent sees the true cause.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Where the program left an interrupt to its default action (ending the process), the temporaries
// are removed first; a handler of the program's own stays as it is.
void installInterruptHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO) != 0)
                continue;
            struct sigaction action {};
            action.sa_handler = removePendingAndDie;
            ::sigaction(signal, &action, nullptr);
        }
    });
}

// Returns null when the path with its terminator does not fit the slot or all slots are taken;
// `create` then goes on without an entry.
PendingName* rememberPending(const fs::path& path) {
    const std::string& name = path.native();
    if (name.size() >= PendingName{}.path.size())
        return nullptr;
    installInterruptHandlers();
    for (PendingName& pending : pendingNames) {
        bool free = false;
        if (pending.taken.compare_exchange_strong(free, true)) {
            // The extra byte is the terminator that unlink needs. `ready` is set after the copy,
            // so the handler cannot meet half a path.
            std::memcpy(pending.path.data(), name.c_str(), name.size() + 1);
            pending.ready.store(true);
            return &pending;
        }
    }
    return nullptr;
}

void forgetPending(const fs::path& path) {
    for (PendingName& pending : pendingNames)
        if (pending.ready.load() && path.native() == pending.path.data()) {
            // `ready` is cleared first: once `taken` is free another thread may claim the slot,
            // and clearing `ready` after that would hide its file from the handler.
            pending.ready.store(false);
            pending.taken.store(false);
        }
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
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    // Restores the caller's own mask rather than unblocking, so signals blocked before stay
    // blocked. One that arrived meanwhile is delivered now.
    ~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t previous_;
};

// Makes what a rename or a link in `folder` did durable.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, since the file already stands under its final name.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The errors by which opening with O_TMPFILE shows that the file system or kernel does not know
// it; a kernel without the flag sees a folder opened for writing and says EISDIR. Other errors,
// such as a full disk, are real failures.
bool lacksUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

std::string FileWriteError::description() const {
    return kind == Kind::notRegularFile ? "not a regular file" : std::strerror(errorNumber);
}

std::expected<AtomicFile, FileWriteError> AtomicFile::create(const fs::path& target, mode_t mode,
                                                             Temporary temporary) {
    std::expected<fs::path, int> path = resolved(target);
    if (!path)
        return failure(path.error());
    struct stat existing {};
    bool exists = ::stat(path->c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return notRegularFile();
    auto opened = [&](fs::path name, int fd) -> std::expected<AtomicFile, FileWriteError> {
        // The object takes the descriptor and the name before fchmod, so a failure there closes
        // and unlinks them through the destructor. fchmod is not subject to the umask, so the old
        // permissions are carried over exactly.
        AtomicFile file(*path, std::move(name), fd);
        if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
            return failure(errno);
        return file;
    };

    if (temporary == Temporary::unnamed) {
        // The mode goes through the umask here, as for any new file.
        int fd = ::open(folderOf(*path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0)
            return opened({}, fd);
        if (!lacksUnnamedFiles(errno))
            return failure(errno);
    }
    for (;;) {
        fs::path name = temporaryName(*path);
        // Listed before the file exists, so that no interrupt can fall between creating and
        // listing it. Unlinking a name not yet created does nothing.
        PendingName* pending = rememberPending(name);
        int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0)
            return opened(std::move(name), fd);
        // Kept before `forgetPending` runs, since later calls may change errno. EEXIST means the
        // name is in use, and the loop tries a fresh one.
        int code = errno;
        if (pending != nullptr)
            forgetPending(name);
        if (code != EEXIST)
            return failure(code);
    }
}

std::expected<void, FileWriteError> AtomicFile::write(const fs::path& target, std::string_view bytes,
                                                      mode_t mode) {
    auto file = create(target, mode);
    if (!file)
        return std::unexpected(file.error());
    // An early return drops `file`, whose destructor removes the temporary and leaves the target
    // as it was.
    if (auto written = file->append(bytes); !written)
        return written;
    return file->commit();
}

std::expected<void, FileWriteError> AtomicFile::write(const fs::path& target,
                                                      std::span<const std::uint8_t> bytes, mode_t mode) {
    return write(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

// The source is left with no descriptor and no name, so its destructor cannot close or unlink what
// the new object now owns.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)) {
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    // Unlinked before it is forgotten, so an interrupt in between still finds the name listed.
    // Clearing the name makes a second call do nothing.
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        forgetPending(temporary_);
        temporary_.clear();
    }
}

std::expected<void, FileWriteError> AtomicFile::append(std::string_view bytes) {
    // write may take only a part: of 10 bytes with 4 written, the next round offers the remaining
    // 6.
    while (!bytes.empty()) {
        ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        // A count of zero sets no errno and would repeat for ever, so it is reported as EIO.
        if (count <= 0)
            return failure(count < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

std::expected<void, FileWriteError> AtomicFile::commit() {
    return finish(true);
}

std::expected<void, FileWriteError> AtomicFile::commitAsNewFile() {
    return finish(false);
}

std::expected<void, FileWriteError> AtomicFile::finish(bool replaces) {
    // Callers pass an error already built from errno, because the close and unlink in `discard`
    // could overwrite it.
    auto fail = [this](std::unexpected<FileWriteError> error) {
        discard();
        return error;
    };
    // The descriptor is gone after a first commit, successful or not, so a second one ends here.
    if (fd_ < 0)
        return failure(EBADF);
    // The contents must reach the disk before the name does; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (::fsync(fd_) != 0)
        return fail(failure(errno));
    // What took the target's place meanwhile is not replaced either.
    struct stat existing {};
    // lstat does not follow links, so a symbolic link put at the target since `create` is refused
    // too. A missing target passes.
    if (::lstat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return fail(notRegularFile());

    InterruptsHeld held;
    if (temporary_.empty()) {
        // An unnamed file can be linked through its entry in /proc, which with AT_SYMLINK_FOLLOW
        // needs no special privilege.
        std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (!replaces) {
            // linkat never replaces a name and fails with EEXIST, which is just what a new file
            // wants. Replacing needs a rename, and therefore a temporary name first.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0)
                return fail(failure(errno));
            if (::close(std::exchange(fd_, -1)) != 0)
                return failure(errno);
            syncFolder(folderOf(target_));
            return {};
        }
        // A name first, then the place of the target.
        for (;;) {
            fs::path name = temporaryName(target_);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                // From here on `discard` has a name to unlink if a later step fails.
                temporary_ = std::move(name);
                break;
            }
            if (errno != EEXIST)
                return fail(failure(errno));
        }
    }
    // Closed before the rename, since close can still report a failed write, and at this point the
    // old target is untouched.
    if (::close(std::exchange(fd_, -1)) != 0)
        return fail(failure(errno));
    if (!(replaces ? placeReplacing() : placeAsNew()))
        return fail(failure(errno));
    // The temporary name no longer exists; clearing it keeps the destructor from unlinking it.
    forgetPending(temporary_);
    temporary_.clear();
    syncFolder(folderOf(target_));
    return {};
}

bool AtomicFile::placeReplacing() const {
    return ::rename(temporary_.c_str(), target_.c_str()) == 0;
}

// Where the file system cannot rename without replacing, a second link does the same.
bool AtomicFile::placeAsNew() const {
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL is the answer of a file system without RENAME_NOREPLACE. link also fails when the
    // target exists, so nothing is replaced this way either.
    if (errno != EINVAL || ::link(temporary_.c_str(), target_.c_str()) != 0)
        return false;
    ::unlink(temporary_.c_str());
    return true;
}

std::optional<std::string> AtomicFile::temporaryTarget(std::string_view name) {
    // In `.a.plist.brelin-x1Y2z3`, 22 characters long, the suffix takes 14 and the leading dot 1,
    // leaving the 7 of `a.plist`. The length check asks for at least one character of target name.
    std::size_t suffix = temporaryInfix.size() + randomLength;
    if (name.size() <= suffix + 1 || !name.starts_with('.') ||
        name.substr(name.size() - suffix, temporaryInfix.size()) != temporaryInfix)
        return std::nullopt;
    return std::string(name.substr(1, name.size() - suffix - 1));
}

} // namespace brelin
