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
#include <fstream>
#include <iterator>
#include <limits>
#include <pwd.h>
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

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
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
void DefaultsDatabase::refreshLocked() const {
    if (hasLoaded_ && currentStamp() == stamp_)
        return;
    PropertyList::Dictionary before = stored_;
    loadLocked();
    changedElsewhere_ = changedElsewhere_ || (hasLoaded_ && !(stored_ == before));
    hasLoaded_ = true;
}

void DefaultsDatabase::loadLocked() const {
    std::optional<FileStamp> before = currentStamp();
    if (!before) {
        stored_.clear();
        stamp_.reset();
        keepsUnreadableFile_ = false;
        return;
    }
    std::optional<std::string> bytes = readWholeFile(file_);
    auto list = bytes ? PropertyList::read(*bytes) : std::unexpected(PropertyListError::malformed);
    if (list && list->dictionary()) {
        stored_ = *list->dictionary();
        stamp_ = before;
        keepsUnreadableFile_ = false;
        return;
    }
    // What cannot be read is kept for the user to recover; the values already in memory stay. A file
    // that cannot be moved aside stays where it is, and no write may replace it.
    bool moved = moveAsideLocked();
    keepsUnreadableFile_ = !moved;
    stamp_ = moved ? std::nullopt : before;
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

std::optional<PropertyList> DefaultsDatabase::storedObject(std::string_view key) const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    auto it = stored_.find(key);
    return it == stored_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<PropertyList> DefaultsDatabase::object(std::string_view key) const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    if (auto it = stored_.find(key); it != stored_.end())
        return it->second;
    if (auto it = registered_.find(key); it != registered_.end())
        return it->second;
    return std::nullopt;
}

PropertyList::Dictionary DefaultsDatabase::storedValues() const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    return stored_;
}

void DefaultsDatabase::registerDefaults(const PropertyList::Dictionary& defaults) {
    std::scoped_lock lock(mutex_);
    for (const auto& [key, value] : defaults)
        registered_.insert_or_assign(key, value);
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
    return change(key, std::move(value));
}

std::expected<void, DefaultsWriteError> DefaultsDatabase::remove(std::string_view key) {
    return change(key, std::nullopt);
}

std::expected<void, DefaultsWriteError> DefaultsDatabase::change(std::string_view key,
                                                                 std::optional<PropertyList> value) {
    std::expected<void, DefaultsWriteError> result;
    {
        std::scoped_lock lock(mutex_);
        refreshLocked();
        auto it = stored_.find(key);
        bool unchanged = value ? (it != stored_.end() && it->second == *value) : it == stored_.end();
        if (!unchanged) {
            if (value)
                stored_.insert_or_assign(std::string(key), std::move(*value));
            else if (it != stored_.end())
                stored_.erase(it);
            result = persistLocked();
        }
    }
    notify();
    return result;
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

// The new contents go to a temporary file beside the old one, reach the disk, and then replace it
// in one rename: whoever reads the file, even after a crash, finds the old or the new contents.
std::expected<void, DefaultsWriteError> DefaultsDatabase::persistLocked() {
    auto failure = [this](int code) { return std::unexpected(DefaultsWriteError{file_, code}); };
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

    std::string pattern = file_.string() + std::string(temporaryInfix) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    PropertyList::Data bytes = PropertyList(stored_).xml();
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && ::rename(name.data(), file_.c_str()) == 0) {
        syncFolder(folder);
        stamp_ = currentStamp();
        return {};
    }
    if (written)
        code = errno;
    ::unlink(name.data());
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
