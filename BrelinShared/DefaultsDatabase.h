#pragma once

#include "BrelinShared/DefaultsFile.h"
#include "BrelinShared/MainQueue.h"
#include "BrelinShared/PropertyList.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace brelin {

// The per-user defaults of one suite: the values of its files (`DefaultsFile`), read back at each
// access when another process changed them, plus registered defaults that live only in memory, typed
// reads that convert as the platform does, decoded values kept until their value changes, and the
// handlers told of every change. Usable from any thread; change handlers run on the main thread.
class DefaultsDatabase {
    struct Observers;

public:
    using Handler = std::function<void()>;

    // Keeps a handler registered while it lives; destroying or cancelling it unregisters.
    class Observation {
    public:
        Observation() = default;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        ~Observation();
        void cancel();

    private:
        friend class DefaultsDatabase;
        Observation(std::weak_ptr<Observers> observers, std::uint64_t id);
        std::weak_ptr<Observers> observers_;
        std::uint64_t id_ = 0;
    };

    // `file` is where the values live; handlers of changes made off the main thread of `queue` are
    // posted to it (with no queue, every handler runs on the writing thread). With an empty path the
    // values live in memory only, for as long as the database: nothing is read or written.
    DefaultsDatabase(std::filesystem::path file, std::shared_ptr<MainQueue> queue = nullptr);
    ~DefaultsDatabase();
    DefaultsDatabase(const DefaultsDatabase&) = delete;
    DefaultsDatabase& operator=(const DefaultsDatabase&) = delete;

    // $XDG_CONFIG_HOME/brelin, or ~/.config/brelin when that is unset or not an absolute path.
    static std::filesystem::path folder();
    // The file of a suite in `folder()`; no value for a name that is not a plain file name.
    static std::optional<std::filesystem::path> suiteFile(std::string_view suite);

    const std::filesystem::path& file() const { return file_.path(); }
    bool isInMemory() const { return file_.path().empty(); }

    // Values that reads give while nothing is stored under a key; merged into those registered before.
    void registerDefaults(const PropertyList::Dictionary& defaults);

    // The stored value, else the registered one.
    std::optional<PropertyList> object(std::string_view key) const;
    std::optional<PropertyList> storedObject(std::string_view key) const;
    PropertyList::Dictionary storedValues() const;

    // Typed reads. Booleans and integers convert into each other, and from reals and strings
    // ("YES", "true", decimal numbers); they give false or 0 when there is nothing to read.
    bool boolean(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    // These give no value when the entry is missing or of another kind.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<PropertyList::Data> data(std::string_view key) const;
    std::optional<PropertyList::Dictionary> dictionary(std::string_view key) const;

    // Stores or removes the value and writes the file at once; then every handler runs. A value that
    // could not be written is still held in memory, unless the store refused it as one it would not
    // read back (see `DefaultsFile`).
    std::expected<void, DefaultsWriteError> set(std::string_view key, PropertyList value);
    std::expected<void, DefaultsWriteError> remove(std::string_view key);

    // Values to store, or to remove where there is none.
    using Changes = std::vector<std::pair<std::string, std::optional<PropertyList>>>;
    // Makes every change and writes the file once: all of them reach the disk, or none does and the
    // values stay as they were. Then every handler runs once.
    std::expected<void, DefaultsWriteError> apply(Changes changes);

    // Reads the file again if another process replaced it, and runs every handler, as a write here
    // would, when another process changed a stored value since the last time this was asked (also
    // when a read in between already brought the new values in).
    void noticeExternalChanges();

    // What the last read of the files could not read (the rest is in use), and a settings file that
    // had to be set aside since this database was opened.
    std::vector<DefaultsReadProblem> readProblems() const;

    // The value under the key as `decode` makes it of the value read (stored, else registered),
    // decoded once and kept until that value changes. `decode` must not use this database.
    template <typename T, typename Decode>
    std::shared_ptr<const T> decoded(std::string_view key, Decode decode) const {
        auto made =
            decodedValue(key, typeid(T), [&](const PropertyList* value) -> std::shared_ptr<const void> {
                return std::make_shared<const T>(decode(value));
            });
        return std::static_pointer_cast<const T>(made);
    }

    // The key of the suite file's dictionary of value files, never a setting of its own.
    static constexpr std::string_view valueFilesKey = DefaultsFile::valueFilesKey;

    // Registers a handler called after every change of this database, in registration order.
    [[nodiscard]] Observation observeChanges(Handler handler);

private:
    struct Decoded {
        std::uint64_t revision = 0;
        std::shared_ptr<const void> value;
    };
    using Decoder = std::function<std::shared_ptr<const void>(const PropertyList*)>;

    std::expected<void, DefaultsWriteError> change(Changes changes, bool allOrNothing);
    std::shared_ptr<const void> decodedValue(std::string_view key, std::type_index type,
                                             const Decoder& decode) const;
    const PropertyList* valueLocked(std::string_view key) const;
    std::uint64_t revisionLocked(std::string_view key) const;
    bool replaceStoredLocked(PropertyList::Dictionary values) const;
    bool refreshLocked() const;
    bool loadLocked() const;
    std::expected<void, DefaultsWriteError> persistLocked();
    void notify();

    mutable DefaultsFile file_;
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<Observers> observers_;
    mutable std::mutex mutex_;
    mutable PropertyList::Dictionary stored_;
    mutable std::set<std::string, std::less<>> changedSinceRead_; // stored keys not yet on disk as held
    mutable std::vector<DefaultsReadProblem> problems_;           // of the last read
    mutable std::vector<DefaultsReadProblem> setAside_;           // files set aside since opening
    mutable std::map<std::string, std::uint64_t, std::less<>> revisions_;
    mutable std::uint64_t lastRevision_ = 0;
    mutable std::map<std::pair<std::string, std::type_index>, Decoded> decoded_;
    mutable bool changedElsewhere_ = false; // a reload found other values; not yet told
    PropertyList::Dictionary registered_;
};

} // namespace brelin
