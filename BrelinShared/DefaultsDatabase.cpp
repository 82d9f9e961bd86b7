/*
 * Reads lock `mutex_`, reload the files if they were replaced, and answer from the stored values,
 * falling back to the registered ones where the read allows it. Writes all go through `change`,
 * which also holds the folder lock while it reloads, edits the values in memory and persists them,
 * and which notifies only after both locks are released. Methods whose names end in `Locked`
 * expect the caller to hold `mutex_`, which is not recursive. Each change of a key's value gives
 * the key a new revision, and that number tells `decodedValue` whether a kept result still holds.
 * The handlers live in a separate shared block with its own mutex, so registrations and posted
 * notifications can outlast the database.
 */
#include "BrelinShared/DefaultsDatabase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brelin {

// The database owns this block; an `Observation` holds it weakly, so cancelling after the database
// is gone does nothing. Ids start at 1 and are not reused, which leaves 0 free to mean "registered
// nowhere".
struct DefaultsDatabase::Observers {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> handlers;
    std::uint64_t nextId = 1;

    // Gives shared ownership, so a handler that unregisters itself while it runs is not destroyed
    // under its own call.
    std::shared_ptr<Handler> find(std::uint64_t id) {
        std::scoped_lock lock(mutex);
        auto it = std::ranges::find(handlers, id, &decltype(handlers)::value_type::first);
        return it == handlers.end() ? nullptr : it->second;
    }

    // Handlers may write again (their own changes notify in turn) or unregister any handler; those
    // unregistered before their turn are skipped, those registered meanwhile wait for the next change.
    void notifyAll() {
        // Only ids are copied, and the lock is dropped before the first call: a handler that
        // registers or cancels takes this same mutex and would otherwise deadlock.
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

// The parameter is `unsigned char` because `std::tolower` is undefined for negative values, which
// bytes above 0x7F would be where `char` is signed.
std::string lowercased(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// Reads the number at the start and ignores what follows: " +42px" gives 42, "-7" gives -7. There
// is no value for "px42", for empty text or for a number beyond 64 bits.
std::optional<std::int64_t> leadingInteger(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    // `std::from_chars` accepts a minus sign but not a plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data())
        return std::nullopt;
    return value;
}

// Drops the fraction towards zero (2.9 gives 2, -2.9 gives -2) and limits the rest to the range,
// since casting NaN or an out-of-range double to an integer is undefined.
std::int64_t truncated(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    // The largest `int64_t` is not a double; converted, it rounds up to 2^63, which no longer fits
    // the cast.
    constexpr double highest = 9223372036854774784.0; // the largest double below 2^63
    return static_cast<std::int64_t>(std::clamp(value, lowest, highest));
}

} // namespace

// MARK: Observation

DefaultsDatabase::Observation::Observation(std::weak_ptr<Observers> observers, std::uint64_t id)
    : observers_(std::move(observers)), id_(id) {
}

DefaultsDatabase::Observation::Observation(Observation&& other) noexcept
    : observers_(std::move(other.observers_)), id_(std::exchange(other.id_, 0)) {
}

// The handler held so far is unregistered before the other registration is taken over. The
// self-check keeps `cancel` from dropping the very registration being moved.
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

// May be called repeatedly, and on a moved-from object, whose weak pointer is empty. It does not
// wait for a call of the handler already under way on another thread.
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
    if (isInMemory())
        return;
    loadLocked();
    // What a writer that died left beside a settings file, removed while no other writer is at work.
    if (std::filesystem::exists(file_.path())) {
        // The file may have been replaced between the first load and taking this lock, so it is
        // checked again before anything is removed.
        DefaultsFile::Lock folderLock = file_.lock();
        refreshLocked();
        file_.removeLeftovers();
    }
}

DefaultsDatabase::~DefaultsDatabase() = default;

// An empty or relative XDG_CONFIG_HOME is passed over. The home folder comes from HOME, else from
// the user database; with neither, the result is /.config/brelin.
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
    // The length 2 is given because the NUL is one of the two characters searched for; a plain
    // literal would end before it. Names with a leading dot are refused too, so a suite file is
    // never hidden.
    bool plain = !suite.empty() && suite != "." && suite != ".." && suite.front() != '.' &&
                 suite.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    if (!plain)
        return std::nullopt;
    return folder() / (std::string(suite) + ".plist");
}

// MARK: Reading the files

// Another process (another copy of the program, or `brelin settings`) may have replaced the file.
bool DefaultsDatabase::refreshLocked() const {
    // The flag stays set until `noticeExternalChanges` takes it, so a reload caused by an ordinary
    // read is still announced later.
    if (isInMemory())
        return false;
    bool changed = file_.hasChanged() && loadLocked();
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
    // Called after the lock is released, because handlers may read this database and would block
    // on `mutex_`.
    if (changed)
        notify();
}

// Reads the files; true when a value differs from what was held. What cannot be read at all leaves
// the values held as they are.
bool DefaultsDatabase::loadLocked() const {
    DefaultsFile::Contents contents = file_.read();
    problems_ = std::move(contents.problems);
    // `problems_` is replaced at each read, so a file set aside under a new name is moved to a
    // list that only grows; otherwise the next read would forget it.
    for (const DefaultsReadProblem& problem : problems_)
        if (problem.kind == DefaultsReadProblem::Kind::setAside && !problem.keptAs.empty())
            setAside_.push_back(problem);
    std::erase_if(problems_, [](const DefaultsReadProblem& problem) {
        return problem.kind == DefaultsReadProblem::Kind::setAside && !problem.keptAs.empty();
    });
    if (!contents.values)
        return false;
    // The values read replace all those held, including any kept in memory after a failed write,
    // so no key is left waiting for the disk.
    changedSinceRead_.clear();
    return replaceStoredLocked(std::move(*contents.values));
}

std::vector<DefaultsReadProblem> DefaultsDatabase::readProblems() const {
    std::scoped_lock lock(mutex_);
    refreshLocked();
    std::vector<DefaultsReadProblem> all = setAside_;
    all.insert(all.end(), problems_.begin(), problems_.end());
    return all;
}

// Takes the values read, moving on the revision of every key whose value differs.
bool DefaultsDatabase::replaceStoredLocked(PropertyList::Dictionary values) const {
    // Both loops must run before `stored_` is replaced, as they compare old with new. With {a: 1,
    // b: 2} held and {a: 1, c: 3} read, c and then b get new revisions, and a keeps its own and
    // its decoded values.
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

// The pointer leads into the maps, so it holds only while `mutex_` is held and the entry stays;
// callers copy or decode before unlocking.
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
    // The type is part of the slot's key, so one setting decoded as two types keeps two results.
    Decoded& slot = decoded_[{std::string(key), type}];
    // The null check is needed besides the revision: a new slot has revision 0, and so does a key
    // never stored or registered. `decode` runs under `mutex_`, so calling back into the database
    // from it would deadlock.
    if (!slot.value || slot.revision != revision)
        slot = {revision, decode(valueLocked(key))};
    return slot.value;
}

void DefaultsDatabase::registerDefaults(const PropertyList::Dictionary& defaults) {
    std::scoped_lock lock(mutex_);
    for (const auto& [key, value] : defaults) {
        auto [it, added] = registered_.try_emplace(key, value);
        // Registering the same value again keeps the revision, and with it the decoded value.
        // Handlers are not told of registrations.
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
        // Text counts by its leading integer: "1" and "12abc" are true, "no" and "0.5" are false,
        // although the real 0.5 is true.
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

// Unlike the boolean and integer reads, this and the two reads below convert nothing: a stored
// integer 5 gives no string.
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
    // An entry without a value asks for removal; a registered default then shows through again.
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
        // Held from the reload to the end of the write, so that changes of another process are
        // merged in rather than overwritten.
        std::optional<DefaultsFile::Lock> folderLock;
        if (!isInMemory())
            folderLock.emplace(file_.path().parent_path());
        refreshLocked();
        // Copied after the reload, which may itself empty the set.
        auto changedBefore = changedSinceRead_;
        struct Undo {
            std::string key;
            std::optional<PropertyList> value;
            std::uint64_t revision;
        };
        std::vector<Undo> undo;
        for (auto& [key, value] : changes) {
            auto it = stored_.find(key);
            // An equal value is skipped, and so is removing a key that is not held, unless
            // `lacksValue` reports it; then the removal still goes through to the file.
            bool unchanged = value ? (it != stored_.end() && it->second == *value)
                                   : it == stored_.end() && !file_.lacksValue(key);
            if (unchanged)
                continue;
            std::optional<PropertyList> old;
            if (it != stored_.end())
                old = std::move(it->second);
            // Records the revision before it moves on below. The old value has been moved out of
            // the map, whose entry is overwritten or erased next.
            undo.push_back({key, std::move(old), revisionLocked(key)});
            if (value)
                stored_.insert_or_assign(key, std::move(*value));
            else
                stored_.erase(key);
            revisions_[key] = ++lastRevision_;
            changedSinceRead_.insert(key);
        }
        // With nothing to change the file is not written, but the handlers still run.
        if (!undo.empty())
            result = persistLocked();
        // A value that the store would not read back is never kept, not even in memory.
        bool refused = !result && result.error().kind != DefaultsWriteError::Kind::system &&
                       result.error().kind != DefaultsWriteError::Kind::notRegularFile;
        if (!result && (allOrNothing || refused)) {
            // Undone backwards, so a key changed twice returns to its first value: for 0 set to 1
            // and then 2, the undo puts back 1, then 0.
            for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
                if (it->value)
                    stored_.insert_or_assign(it->key, std::move(*it->value));
                else
                    stored_.erase(it->key);
                // The old revision can return because `mutex_` was held throughout: nothing was
                // decoded from the undone value. `lastRevision_` is not turned back, so its
                // numbers are not used twice.
                revisions_[it->key] = it->revision;
            }
            changedSinceRead_ = std::move(changedBefore);
            if (refused && changes.size() == 1 && result.error().key.empty())
                result.error().key = changes.front().first;
            return result;
        }
    }
    // Reached also when a single value failed to reach the disk but is held in memory, since
    // readers now see the new value.
    notify();
    return result;
}

// On failure the set of changed keys is kept, so the next write carries them too. On success,
// problems reported for the rewritten keys are dropped, while those that name no key stay.
std::expected<void, DefaultsWriteError> DefaultsDatabase::persistLocked() {
    if (!isInMemory())
        if (auto written = file_.write(stored_, changedSinceRead_); !written)
            return written;
    std::erase_if(problems_, [this](const DefaultsReadProblem& problem) {
        return !problem.key.empty() && changedSinceRead_.contains(problem.key);
    });
    changedSinceRead_.clear();
    return {};
}

// MARK: Observing

DefaultsDatabase::Observation DefaultsDatabase::observeChanges(Handler handler) {
    std::scoped_lock lock(observers_->mutex);
    std::uint64_t id = observers_->nextId++;
    observers_->handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
    return Observation(observers_, id);
}

void DefaultsDatabase::notify() {
    // On the main thread, or without a queue, the handlers finish before the write returns to its
    // caller; otherwise they run later.
    if (!queue_ || queue_->isMainThread()) {
        observers_->notifyAll();
        return;
    }
    // The weak pointer makes the posted task do nothing if the database is destroyed before its
    // turn.
    queue_->post([weak = std::weak_ptr(observers_)] {
        if (auto observers = weak.lock())
            observers->notifyAll();
    });
}

} // namespace brelin
