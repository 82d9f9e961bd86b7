#pragma once

#include "BrelinShared/FileContents.h"
#include "BrelinShared/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brelin {

// A write that could not be made durable, or that the store refuses because it could not read it
// back.
struct DefaultsWriteError {
    enum class Kind {
        system,         // a call failed; `errorNumber` says why
        notRegularFile, // the settings file is a folder, a FIFO or a device
        valueTooLarge,  // the data under `key` is larger than the store keeps
        tooManyValues,  // the settings would hold more values than a settings file is read with
        fileTooLarge,   // the settings file would be larger than it is read
    };
    std::filesystem::path file;
    int errorNumber = 0;
    Kind kind = Kind::system;
    std::string key; // the value refused, where one change was refused

    std::string description() const;
    bool operator==(const DefaultsWriteError&) const = default;
};

// Something a read of the settings could not read. The rest of what was read is in use.
struct DefaultsReadProblem {
    enum class Kind {
        unreadable,       // the file could not be read (`error` says why); for the settings file the
                          // registered values are in use, and nothing is written over it
        setAside,         // the settings file held no settings: it was moved to `keptAs`, or stays
                          // where it is and is moved before the next write
        beyondReadLimits, // the value of `key` holds more values, or nests deeper, than a settings
                          // file is read with: it is left out, and the file is moved aside before
                          // the next write
    };
    Kind kind = Kind::unreadable;
    std::filesystem::path file;   // the settings file, or the file of the value under `key`
    std::string key;              // the setting concerned; empty for the settings file as a whole
    FileReadError error;          // for `unreadable`
    std::filesystem::path keptAs; // for `setAside`, once the file has been moved

    std::string description() const;
    bool operator==(const DefaultsReadProblem&) const = default;
};

// The files of one suite of settings: a property-list dictionary in one file, and large data values
// in files of their own beside it, named in it under `valueFilesKey`, so that writing a small value
// does not rewrite them. A value file is never changed: a new value gets a new file, and the suite
// file that names it replaces the old one in one rename, so the suite and its value files change
// together. Suite files that hold every value themselves (as earlier versions wrote them) are read
// as they are. A suite file that is a symbolic link is read and written through.
//
// Everything the store writes it reads back: a write that a read would refuse (a new data value, or
// the suite file, over the limits below or above the property-list reader's) is refused.
//
// Not safe to use from two threads at once; the owner holds its own lock.
class DefaultsFile {
public:
    // The key of the suite file's dictionary of value files: stored key → file name.
    static constexpr std::string_view valueFilesKey = "#valueFiles";
    // Data values of at least this many bytes are kept in value files.
    static constexpr std::size_t valueFileSize = 16 * 1024;
    // The largest data value that is written (far more than any list of shortcuts or words).
    static constexpr std::size_t maximumDataSize = std::size_t{8} << 20;
    // The largest suite file that is written; either file is read up to `fileContentsLimit`.
    static constexpr std::size_t maximumSuiteSize = std::size_t{16} << 20;

    explicit DefaultsFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file_; }

    // An exclusive lock on the settings folder, held while the files are read and written, so that
    // writers in other processes take turns and none names a value file that another one has just
    // removed. Best effort: without it writes still go on.
    class Lock {
    public:
        explicit Lock(const std::filesystem::path& folder);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_ = -1;
    };
    Lock lock() const { return Lock(file_.parent_path()); }

    // Whether the file on disk is another than the one last read or written here.
    bool hasChanged() const;

    struct Contents {
        // The values read; no value when the file could not be read at all, in which case the values
        // already held stay in use.
        std::optional<PropertyList::Dictionary> values;
        std::vector<DefaultsReadProblem> problems;
    };
    // Reads the suite file and the value files it names. A value file that cannot be read is left
    // out, stays named by the suite file and is never removed.
    Contents read();

    // Whether a value file the suite file names could not be read for `key`.
    bool lacksValue(std::string_view key) const { return unread_.contains(key); }

    // Writes the suite file holding `values`. Data values whose key is not in `changed` keep the value
    // file they were read from or last written to; a value file that could not be read stays named
    // while its key is not changed, and is moved aside, never removed, once it is.
    std::expected<void, DefaultsWriteError> write(const PropertyList::Dictionary& values,
                                                  const std::set<std::string, std::less<>>& changed);

    // Removes temporary files that a writer that died left behind, and value files that the suite
    // file does not name. Called with the lock held, right after a read.
    void removeLeftovers() const;

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0;
        std::int64_t changed = 0;
        bool operator==(const Stamp&) const = default;
    };

    std::optional<Stamp> currentStamp() const;
    std::filesystem::path folder() const { return file_.parent_path(); }
    bool isValueFileName(std::string_view name) const;
    std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) const;
    std::optional<PropertyList::Dictionary> parse(std::string_view bytes,
                                                  std::vector<DefaultsReadProblem>& problems);
    std::expected<std::string, DefaultsWriteError> writeValueFile(const PropertyList::Data& bytes) const;

    std::filesystem::path file_;
    std::optional<Stamp> stamp_;
    std::map<std::string, std::string, std::less<>> valueFiles_; // key → the value file it was read from
    std::map<std::string, std::string, std::less<>> unread_;     // key → a named value file not read
    std::optional<FileReadError> readError_; // the suite file could not be read: nothing replaces it
    bool setsAside_ = false;                 // the suite file is moved aside before the next write
};

} // namespace brelin
