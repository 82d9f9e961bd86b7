#pragma once

#include "BrelinShared/MainQueue.h"
#include "BrelinShared/PropertyList.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace brelin {

// A write that could not be made durable; the value is still held in memory.
struct DefaultsWriteError {
    std::filesystem::path file;
    int errorNumber = 0;
    std::string description() const;
    bool operator==(const DefaultsWriteError&) const = default;
};

// The per-user defaults of one suite: a property-list dictionary kept in one file, read back at
// each access when another process changed it, plus registered defaults that live only in memory.
// Usable from any thread; change handlers run on the main thread.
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
    // posted to it (with no queue, every handler runs on the writing thread).
    DefaultsDatabase(std::filesystem::path file, std::shared_ptr<MainQueue> queue = nullptr);
    ~DefaultsDatabase();
    DefaultsDatabase(const DefaultsDatabase&) = delete;
    DefaultsDatabase& operator=(const DefaultsDatabase&) = delete;

    // $XDG_CONFIG_HOME/brelin, or ~/.config/brelin when that is unset or not an absolute path.
    static std::filesystem::path folder();
    // The file of a suite in `folder()`; no value for a name that is not a plain file name.
    static std::optional<std::filesystem::path> suiteFile(std::string_view suite);

    const std::filesystem::path& file() const { return file_; }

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

    // Stores or removes the value and writes the file at once; then every handler runs.
    std::expected<void, DefaultsWriteError> set(std::string_view key, PropertyList value);
    std::expected<void, DefaultsWriteError> remove(std::string_view key);

    // Reads the file again if another process replaced it, and tells every handler, as a write here
    // would, when another process changed any stored value since the last time this was asked (also
    // when a read in between already brought the new values in).
    void noticeExternalChanges();

    // Registers a handler called after every change of this database, in registration order.
    [[nodiscard]] Observation observeChanges(Handler handler);

private:
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const FileStamp&) const = default;
    };

    std::expected<void, DefaultsWriteError> change(std::string_view key, std::optional<PropertyList> value);
    void refreshLocked() const;
    void loadLocked() const;
    std::optional<FileStamp> currentStamp() const;
    bool moveAsideLocked() const;
    std::expected<void, DefaultsWriteError> persistLocked();
    void removeStaleTemporaryFiles() const;
    void notify();

    std::filesystem::path file_;
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<Observers> observers_;
    mutable std::mutex mutex_;
    mutable PropertyList::Dictionary stored_;
    mutable std::optional<FileStamp> stamp_;
    mutable bool keepsUnreadableFile_ = false; // an unreadable file that could not be moved aside
    mutable bool hasLoaded_ = false;
    mutable bool changedElsewhere_ = false; // a reload found other values; not yet told

    PropertyList::Dictionary registered_;
};

} // namespace brelin
