#include "BrelinShared/DefaultsDatabase.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brelin {

struct DefaultsDatabase::Observers {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> handlers;
    std::uint64_t nextId = 1;

    std::shared_ptr<Handler> find(std::uint64_t id) {
        std::scoped_lock lock(mutex);
        auto it = std::ranges::find(handlers, id, &decltype(handlers)::value_type::first);
        return it == handlers.end() ? nullptr : it->second;
    }

    // Handlers may write again (their own changes notify in turn) or unregister any handler; those
    // unregistered before their turn are skipped, those registered meanwhile wait for the next change.
    void notifyAll() {
        std::vector<std::uint64_t> ids;
        {
            std::scoped_lock lock(mutex);
            for (const auto& entry : handlers)
                ids.push_back(entry.first);
        }
        for (std::uint64_t id : ids)
            if (auto handler = find(id))
                (*handler)();
    }
};

namespace {

// Temporary files left by a writer that died are removed once they are clearly abandoned.
constexpr std::time_t staleTemporaryAge = 600;
constexpr std::string_view temporaryInfix = ".tmp-";

std::string lowercased(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

std::optional<std::int64_t> leadingInteger(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data())
        return std::nullopt;
    return value;
}

std::int64_t truncated(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double highest = 9223372036854774784.0; // the largest double below 2^63
    return static_cast<std::int64_t>(std::clamp(value, lowest, highest));
}

std::string timeSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The bytes of a file, or the error that kept it from being read (a folder gives EISDIR). Read
// straight into the result, sized by the file's length first: value files hold megabytes.
template <typename Bytes = std::string>
std::expected<Bytes, int> readWholeFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno);
    Bytes bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    char more[65536]; // for what a file that grew holds beyond its known length
    for (;;) {
        bool known = done < bytes.size();
        ssize_t n =
            known ? ::read(fd, bytes.data() + done, bytes.size() - done) : ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int code = errno;
            ::close(fd);
            return std::unexpected(code);
        }
        if (n == 0)
            break;
        if (!known)
            bytes.insert(bytes.end(), more, more + n);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

bool writeAll(int fd, const PropertyList::Data& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// An exclusive lock on the settings folder: writers in other processes wait for it, so that none
// names a value file that another one has just removed. Best effort: without it writes still go on.
class DefaultsDatabase::FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

std::string DefaultsWriteError::description() const {
    return "cannot write " + file.string() + ": " + std::strerror(errorNumber);
}

// MARK: Observation

DefaultsDatabase::Observation::Observation(std::weak_ptr<Observers> observers, std::uint64_t id)
    : observers_(std::move(observers)), id_(id) {
}

DefaultsDatabase::Observation::Observation(Observation&& other) noexcept
    : observers_(std::move(other.observers_)), id_(std::exchange(other.id_, 0)) {
}

DefaultsDatabase::Observation& DefaultsDatabase::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        cancel();
        observers_ = std::move(other.observers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

DefaultsDatabase::Observation::~Observation() {
    cancel();
}

void DefaultsDatabase::Observation::cancel() {
    if (auto observers = observers_.lock()) {
        std::scoped_lock lock(observers->mutex);
        std::erase_if(observers->handlers, [this](const auto& entry) { return entry.first == id_; });
    }
    observers_.reset();
    id_ = 0;
}

// MARK: Opening

DefaultsDatabase::DefaultsDatabase(std::filesystem::path file, std::shared_ptr<MainQueue> queue)
    : file_(std::move(file)), queue_(std::move(queue)), observers_(std::make_shared<Observers>()) {
    std::scoped_lock lock(mutex_);
    removeStaleTemporaryFiles();
    loadLocked();
    if (!valueFiles_.empty() || stamp_)
        removeUnusedValueFiles();
}

DefaultsDatabase::~DefaultsDatabase() = default;

std::filesystem::path DefaultsDatabase::folder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::filesystem::path(config) / "brelin";
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && *home ? home : "";
    if (homeFolder.empty())
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            homeFolder = entry->pw_dir;
    return std::filesystem::path(homeFolder.empty() ? "/" : homeFolder) / ".config" / "brelin";
}

std::optional<std::filesystem::path> DefaultsDatabase::suiteFile(std::string_view suite) {
    bool plain = !suite.empty() && suite != "." && suite != ".." && suite.front() != '.' &&
                 suite.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    if (!plain)
        return std::nullopt;
    return folder() / (std::string(suite) + ".plist");
}

void DefaultsDatabase::removeStaleTemporaryFiles() const {
    std::error_code error;
    std::string prefix = file_.filename().string() + std::string(temporaryInfix);
    std::time_t now = std::time(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path(), error)) {
        std::string name = entry.path().filename().string();
        struct stat info {};
        if (name.starts_with(prefix) && ::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > staleTemporaryAge)
            std::filesystem::remove(entry.path(), error);
    }
}

// MARK: Reading the file

std::optional<DefaultsDatabase::FileStamp> DefaultsDatabase::currentStamp() const {
    struct stat info {};
    if (::stat(file_.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size,
                     std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Another process (another copy of the program, or `brelin settings`) may have replaced the file.
bool DefaultsDatabase::refreshLocked() const {
    bool changed = currentStamp() != stamp_ && loadLocked();
    changedElsewhere_ = changedElsewhere_ || changed;
    return changed;
}

void DefaultsDatabase::noticeExternalChanges() {
    bool changed = false;
    {
        std::scoped_lock lock(mutex_);
        refreshLocked();
        changed = std::exchange(changedElsewhere_, false);
    }
    if (changed)
        notify();
}

// Reads the suite file and its value files; true when a value differs from what was held.
bool DefaultsDatabase::loadLocked() const {
    // A value file that vanished while the suite file changed belonged to a suite file replaced
    // meanwhile: read the new one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::optional<FileStamp> before = currentStamp();
        if (!before) {
            stamp_.reset();
            keepsUnreadableFile_ = false;
            readError_ = 0;
            valueFiles_.clear();
            return replaceStoredLocked({});
        }
        auto bytes = readWholeFile(file_);
        if (!bytes) {
            // Nothing that could be moved aside and kept: the values in memory stay, and no write may
            // replace what is there.
            readError_ = bytes.error();
            stamp_ = before;
            return false;
        }
        readError_ = 0;
        auto list = PropertyList::read(*bytes);
        if (!list || !list->dictionary()) {
            // What cannot be read is kept for the user to recover; the values already in memory stay. A
            // file that cannot be moved aside stays where it is, and no write may replace it.
            bool moved = moveAsideLocked();
            keepsUnreadableFile_ = !moved;
            stamp_ = moved ? std::nullopt : before;
            return false;
        }
        PropertyList::Dictionary values = *list->dictionary();
        std::map<std::string, ValueFile, std::less<>> files;
        bool replacedMeanwhile = false;
        if (auto named = values.find(valueFilesKey); named != values.end()) {
            PropertyList names = std::move(named->second);
            values.erase(named);
            for (const auto& [key, name] :
                 names.dictionary() ? *names.dictionary() : PropertyList::Dictionary{}) {
                if (!name.string() || !isValueFileName(*name.string()))
                    continue;
                auto data = readWholeFile<PropertyList::Data>(file_.parent_path() / *name.string());
                if (!data) {
                    replacedMeanwhile = currentStamp() != before;
                    if (replacedMeanwhile)
                        break;
                    continue;
                }
                values.insert_or_assign(key, std::move(*data));
                files.emplace(key, ValueFile{*name.string(), 0});
            }
        }
        if (replacedMeanwhile)
            continue;
        keepsUnreadableFile_ = false;
        stamp_ = before;
        bool changed = replaceStoredLocked(std::move(values));
        for (auto& [key, valueFile] : files)
            valueFile.revision = revisionLocked(key);
        valueFiles_ = std::move(files);
        return changed;
    }
    return false;
}

// Takes the values read, moving on the revision of every key whose value differs.
bool DefaultsDatabase::replaceStoredLocked(PropertyList::Dictionary values) const {
    bool changed = false;
    auto bump = [&](const std::string& key) {
        revisions_[key] = ++lastRevision_;
        changed = true;
    };
    for (const auto& [key, value] : values)
        if (auto old = stored_.find(key); old == stored_.end() || !(old->second == value))
            bump(key);
    for (const auto& [key, value] : stored_)
        if (!values.contains(key))
            bump(key);
    stored_ = std::move(values);
    return changed;
}

std::uint64_t DefaultsDatabase::revisionLocked(std::string_view key) const {
    auto it = revisions_.find(key);
    return it == revisions_.end() ? 0 : it->second;
}

bool DefaultsDatabase::isValueFileName(std::string_view name) const {
    std::string prefix = file_.filename().string() + ".value-";
    return name.starts_with(prefix) && name.size() > prefix.size() &&
           name.find('/') == std::string_view::npos;
}

// Value files that the suite file does not name: left by a writer that died, or by an earlier value.
// Called with the folder locked and the file just read, so no writer is between two steps.
void DefaultsDatabase::removeUnusedValueFiles() const {
    FolderLock lock(file_.parent_path());
    refreshLocked();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path(), error)) {
        std::string name = entry.path().filename().string();
        bool named =
            std::ranges::any_of(valueFiles_, [&](const auto& file) { return file.second.name == name; });
        if (isValueFileName(name) && !named && !keepsUnreadableFile_ && readError_ == 0)
            std::filesystem::remove(entry.path(), error);
    }
}

bool DefaultsDatabase::moveAsideLocked() const {
    std::string base = file_.string() + ".unreadable-" + timeSuffix();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            return errno == ENOENT;
    }
    return false;
}

const PropertyList* DefaultsDatabase::valueLocked(std::string_view key) const {
    if (auto it = stored_.find(key); it != stored_.end())
        return &it->second;
    if (auto it = registered_.find(key); it != registered_.end())
        return &it->second;
    return nullptr;
}

std::optional<PropertyList> DefaultsDatabase::storedObject(std::string_view key) const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    auto it = stored_.find(key);
    return it == stored_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<PropertyList> DefaultsDatabase::object(std::string_view key) const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    const PropertyList* value = valueLocked(key);
    return value ? std::optional(*value) : std::nullopt;
}

PropertyList::Dictionary DefaultsDatabase::storedValues() const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    return stored_;
}

std::shared_ptr<const void> DefaultsDatabase::decodedValue(std::string_view key, std::type_index type,
                                                           const Decoder& decode) const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    std::uint64_t revision = revisionLocked(key);
    Decoded& slot = decoded_[{std::string(key), type}];
    if (!slot.value || slot.revision != revision)
        slot = {revision, decode(valueLocked(key))};
    return slot.value;
}

void DefaultsDatabase::registerDefaults(const PropertyList::Dictionary& defaults) {
    std::scoped_lock lock(mutex_);
    for (const auto& [key, value] : defaults) {
        auto [it, added] = registered_.try_emplace(key, value);
        if (added || !(it->second == value)) {
            it->second = value;
            revisions_[key] = ++lastRevision_;
        }
    }
}

// MARK: Typed reads

bool DefaultsDatabase::boolean(std::string_view key) const {
    std::optional<PropertyList> value = object(key);
    if (!value)
        return false;
    if (const bool* b = value->boolean())
        return *b;
    if (const std::int64_t* i = value->integer())
        return *i != 0;
    if (const double* d = value->real())
        return *d != 0;
    if (const std::string* s = value->string()) {
        std::string word = lowercased(*s);
        if (word == "yes" || word == "true")
            return true;
        return leadingInteger(*s).value_or(0) != 0;
    }
    return false;
}

std::int64_t DefaultsDatabase::integer(std::string_view key) const {
    std::optional<PropertyList> value = object(key);
    if (!value)
        return 0;
    if (const std::int64_t* i = value->integer())
        return *i;
    if (const bool* b = value->boolean())
        return *b ? 1 : 0;
    if (const double* d = value->real())
        return truncated(*d);
    if (const std::string* s = value->string()) {
        std::string word = lowercased(*s);
        if (word == "yes" || word == "true")
            return 1;
        return leadingInteger(*s).value_or(0);
    }
    return 0;
}

std::optional<std::string> DefaultsDatabase::string(std::string_view key) const {
    std::optional<PropertyList> value = object(key);
    return value && value->string() ? std::optional(*value->string()) : std::nullopt;
}

std::optional<PropertyList::Data> DefaultsDatabase::data(std::string_view key) const {
    std::optional<PropertyList> value = object(key);
    return value && value->data() ? std::optional(*value->data()) : std::nullopt;
}

std::optional<PropertyList::Dictionary> DefaultsDatabase::dictionary(std::string_view key) const {
    std::optional<PropertyList> value = object(key);
    return value && value->dictionary() ? std::optional(*value->dictionary()) : std::nullopt;
}

// MARK: Writing

std::expected<void, DefaultsWriteError> DefaultsDatabase::set(std::string_view key, PropertyList value) {
    Changes changes;
    changes.emplace_back(std::string(key), std::move(value));
    return change(std::move(changes), false);
}

std::expected<void, DefaultsWriteError> DefaultsDatabase::remove(std::string_view key) {
    Changes changes;
    changes.emplace_back(std::string(key), std::nullopt);
    return change(std::move(changes), false);
}

std::expected<void, DefaultsWriteError> DefaultsDatabase::apply(Changes changes) {
    return change(std::move(changes), true);
}

// A single value that cannot be written is still held in memory, so that a switch of mode works on
// a full disk; changes made together are undone together.
std::expected<void, DefaultsWriteError> DefaultsDatabase::change(Changes changes, bool allOrNothing) {
    std::expected<void, DefaultsWriteError> result;
    {
        std::scoped_lock lock(mutex_);
        FolderLock folderLock(file_.parent_path());
        refreshLocked();
        struct Undo {
            std::string key;
            std::optional<PropertyList> value;
            std::uint64_t revision;
        };
        std::vector<Undo> undo;
        for (auto& [key, value] : changes) {
            auto it = stored_.find(key);
            bool unchanged = value ? (it != stored_.end() && it->second == *value) : it == stored_.end();
            if (unchanged)
                continue;
            std::optional<PropertyList> old;
            if (it != stored_.end())
                old = std::move(it->second);
            undo.push_back({key, std::move(old), revisionLocked(key)});
            if (value)
                stored_.insert_or_assign(key, std::move(*value));
            else
                stored_.erase(key);
            revisions_[key] = ++lastRevision_;
        }
        if (!undo.empty())
            result = persistLocked();
        if (!result && allOrNothing) {
            for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
                if (it->value)
                    stored_.insert_or_assign(it->key, std::move(*it->value));
                else
                    stored_.erase(it->key);
                revisions_[it->key] = it->revision;
            }
            return result;
        }
    }
    notify();
    return result;
}

// A value file holds the bytes of one data value; it is on the disk before any suite file names it.
std::expected<std::string, int> DefaultsDatabase::writeValueFile(const PropertyList::Data& bytes) const {
    std::string pattern = file_.string() + ".value-XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno);
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (!written) {
        ::unlink(pattern.c_str());
        return std::unexpected(code);
    }
    return std::filesystem::path(pattern).filename().string();
}

// The new contents go to a temporary file beside the old one, reach the disk, and then replace it
// in one rename: whoever reads the file, even after a crash, finds the old or the new contents. The
// value files it names are written first; those it no longer names are removed after.
std::expected<void, DefaultsWriteError> DefaultsDatabase::persistLocked() {
    auto failure = [this](int code) { return std::unexpected(DefaultsWriteError{file_, code}); };
    if (readError_ != 0)
        return failure(readError_);
    if (keepsUnreadableFile_) {
        if (!moveAsideLocked())
            return failure(errno == 0 ? EEXIST : errno);
        keepsUnreadableFile_ = false;
    }
    std::filesystem::path folder = file_.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return failure(error.value());

    std::vector<std::string> added;
    auto removeAdded = [&] {
        for (const std::string& name : added)
            ::unlink((folder / name).c_str());
    };
    PropertyList::Dictionary contents;
    PropertyList::Dictionary names;
    std::map<std::string, ValueFile, std::less<>> files;
    for (const auto& [key, value] : stored_) {
        const PropertyList::Data* data = value.data();
        if (data == nullptr || data->size() < valueFileSize || key == valueFilesKey) {
            contents.emplace(key, value);
            continue;
        }
        std::uint64_t revision = revisionLocked(key);
        auto known = valueFiles_.find(key);
        std::string name;
        if (known != valueFiles_.end() && known->second.revision == revision) {
            name = known->second.name;
        } else {
            auto written = writeValueFile(*data);
            if (!written) {
                removeAdded();
                return failure(written.error());
            }
            name = *written;
            added.push_back(name);
        }
        names.emplace(key, name);
        files.emplace(key, ValueFile{name, revision});
    }
    if (!names.empty()) {
        contents.emplace(std::string(valueFilesKey), std::move(names));
        syncFolder(folder);
    }

    std::string pattern = file_.string() + std::string(temporaryInfix) + "XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        int code = errno;
        removeAdded();
        return failure(code);
    }
    PropertyList::Data bytes = PropertyList(std::move(contents)).xml();
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && ::rename(pattern.c_str(), file_.c_str()) == 0) {
        syncFolder(folder);
        stamp_ = currentStamp();
        for (const auto& [key, old] : valueFiles_)
            if (!std::ranges::any_of(files, [&](const auto& file) { return file.second.name == old.name; }))
                ::unlink((folder / old.name).c_str());
        valueFiles_ = std::move(files);
        return {};
    }
    if (written)
        code = errno;
    ::unlink(pattern.c_str());
    removeAdded();
    return failure(code);
}

// MARK: Observing

DefaultsDatabase::Observation DefaultsDatabase::observeChanges(Handler handler) {
    std::scoped_lock lock(observers_->mutex);
    std::uint64_t id = observers_->nextId++;
    observers_->handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
    return Observation(observers_, id);
}

void DefaultsDatabase::notify() {
    if (!queue_ || queue_->isMainThread()) {
        observers_->notifyAll();
        return;
    }
    queue_->post([weak = std::weak_ptr(observers_)] {
        if (auto observers = weak.lock())
            observers->notifyAll();
    });
}

} // namespace brelin
