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
#include <typeindex>
#include <utility>
#include <vector>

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
//
// Large data values (the user's lists) live in files of their own beside the suite file, named in it
// under `valueFilesKey`, so that writing a small value does not rewrite them. A value file is never
// changed: a new value gets a new file, and the suite file that names it replaces the old one in one
// rename, so the suite and its value files change together. Suite files that hold every value
// themselves (as earlier versions wrote them) are read as they are.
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

    // Values to store, or to remove where there is none.
    using Changes = std::vector<std::pair<std::string, std::optional<PropertyList>>>;
    // Makes every change and writes the file once: all of them reach the disk, or none does and the
    // values stay as they were. Then every handler runs once.
    std::expected<void, DefaultsWriteError> apply(Changes changes);

    // Reads the file again if another process replaced it, and runs every handler, as a write here
    // would, when another process changed a stored value since the last time this was asked (also
    // when a read in between already brought the new values in).
    void noticeExternalChanges();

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

    // The key of the suite file's dictionary of value files: stored key → file name.
    static constexpr std::string_view valueFilesKey = "#valueFiles";
    // Data values of at least this many bytes are kept in value files.
    static constexpr std::size_t valueFileSize = 16 * 1024;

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
    // A value file and the revision of the value it holds.
    struct ValueFile {
        std::string name;
        std::uint64_t revision = 0;
    };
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
    std::optional<FileStamp> currentStamp() const;
    bool moveAsideLocked() const;
    std::expected<void, DefaultsWriteError> persistLocked();
    std::expected<std::string, int> writeValueFile(const PropertyList::Data& bytes) const;
    void removeUnusedValueFiles() const;
    bool isValueFileName(std::string_view name) const;
    // Held while a writer changes the files, so that writers in other processes take turns.
    class FolderLock;
    void removeStaleTemporaryFiles() const;
    void notify();

    std::filesystem::path file_;
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<Observers> observers_;
    mutable std::mutex mutex_;
    mutable PropertyList::Dictionary stored_;
    mutable std::optional<FileStamp> stamp_;
    mutable bool keepsUnreadableFile_ = false; // an unreadable file that could not be moved aside
    mutable int readError_ = 0;                // the file could not be read at all (a folder, no access)
    mutable std::map<std::string, ValueFile, std::less<>> valueFiles_; // those the file on disk names
    mutable std::map<std::string, std::uint64_t, std::less<>> revisions_;
    mutable std::uint64_t lastRevision_ = 0;
    mutable std::map<std::pair<std::string, std::type_index>, Decoded> decoded_;
    mutable bool changedElsewhere_ = false; // a reload found other values; not yet told
    PropertyList::Dictionary registered_;
};

} // namespace brelin
