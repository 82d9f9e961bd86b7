/*
 * Loads a settings suite into a dictionary and saves it back, splitting large data values into
 * files beside it. read() stamps the suite file, parses it, loads the value files it names and
 * records them in valueFiles_ and unread_. write() uses those maps to reuse the files of unchanged
 * keys, and obeys readError_ and setsAside_, which the last read left behind. New value files are
 * committed before the suite file is replaced and old ones are unlinked afterwards, so an
 * interruption leaves spare files rather than missing ones. No method here takes the lock itself:
 * the caller holds a Lock around them.
 */
#include "BrelinShared/DefaultsFile.h"

#include "BrelinShared/AtomicFile.h"
#include "BrelinShared/PropertyListShape.h"
#include "BrelinShared/Uuid.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelin {

namespace {

// Temporary files left by a writer that died are removed once they are clearly abandoned.
constexpr std::time_t staleTemporaryAge = 600;
// How earlier versions named their temporary files: the suite file's name, this, six letters.
constexpr std::string_view earlierTemporaryInfix = ".tmp-";

// UTC, so names made before and after a change of local time still sort in order. The text takes
// 16 characters and fits the buffer.
std::string timeSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The view borrows the vector's memory, so it must not outlive the bytes or be kept across a
// change to them.
std::string_view text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string readErrorText(const FileReadError& error) {
    switch (error.kind) {
    case FileReadError::Kind::folder:
        return "it is a folder";
    case FileReadError::Kind::notRegularFile:
        return "not a regular file";
    case FileReadError::Kind::tooLarge:
        // The limit is in bytes, and shifting by 20 turns it into whole megabytes: 16777216 gives
        // 16.
        return "larger than " + std::to_string(error.limit >> 20) + " MB";
    case FileReadError::Kind::unreadable:
        break;
    }
    return std::strerror(error.errorNumber);
}

} // namespace

std::string DefaultsWriteError::description() const {
    // Used by the kinds that refuse content, which name the setting where one is known. The two
    // kinds that concern the file itself build their text from the path alone.
    std::string what = key.empty() ? "cannot write " + file.string() : "cannot store " + key;
    switch (kind) {
    case Kind::notRegularFile:
        return "cannot write " + file.string() + ": not a regular file";
    case Kind::valueTooLarge:
        return what + ": larger than " + std::to_string(DefaultsFile::maximumDataSize >> 20) +
               " MB, the most a setting holds";
    case Kind::tooManyValues:
        return what + ": the settings would hold more than " +
               std::to_string(PropertyListShape::maximumValues) +
               " values, more than a settings file is read with";
    case Kind::fileTooLarge:
        return what + ": the settings file would be larger than " +
               std::to_string(DefaultsFile::maximumSuiteSize >> 20) + " MB";
    case Kind::system:
        break;
    }
    return "cannot write " + file.string() + ": " + std::strerror(errorNumber);
}

std::string DefaultsReadProblem::description() const {
    // An empty key means the problem concerns the suite file as a whole, and this choice of words
    // carries through the texts below.
    std::string what =
        key.empty() ? "the settings file " + file.string() : "the value of " + key + " in " + file.string();
    switch (kind) {
    case Kind::setAside:
        return what + " holds no settings that can be read; " +
               (keptAs.empty() ? "it is kept aside before the next change"
                               : "it was kept as " + keptAs.string() + " and the settings start anew");
    case Kind::beyondReadLimits:
        return what + " holds more than " + std::to_string(PropertyListShape::maximumValues) +
               " values or nests deeper than " + std::to_string(PropertyListShape::maximumDepth) +
               " levels, and is left out; the settings file is kept aside before the next change";
    case Kind::unreadable:
        break;
    }
    return "cannot read " + what + ": " + readErrorText(error) +
           (key.empty() ? "; the default settings are in use" : "");
}

DefaultsFile::Lock::Lock(const std::filesystem::path& folder) {
    // The error is dropped on purpose: if the folder cannot be made, the open below fails, fd_
    // stays negative and the caller goes on without a lock.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder is locked rather than the suite file, because each write replaces the suite file
    // and a lock on the old inode would no longer keep anyone out. O_CLOEXEC matters since a flock
    // lasts as long as any copy of the descriptor, including one inherited by a program started
    // meanwhile.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    // Waits until the other holder lets go. Only an interruption by a signal is tried again;
    // another error ends the loop unlocked.
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

DefaultsFile::Lock::~Lock() {
    // Closing the descriptor releases the flock.
    if (fd_ >= 0)
        ::close(fd_);
}

DefaultsFile::DefaultsFile(std::filesystem::path file) : file_(std::move(file)) {
}

// MARK: Reading

std::optional<DefaultsFile::Stamp> DefaultsFile::currentStamp() const {
    struct stat info {};
    // stat follows a symbolic link, so the stamp describes the file behind it. Any failure, not
    // only a missing file, gives no stamp.
    if (::stat(file_.c_str(), &info) != 0)
        return std::nullopt;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    auto nanoseconds = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
    };
    // The inode tells a file renamed into place from the one before, and the change time shows an
    // edit that kept both size and modification time.
    return Stamp{info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
                 nanoseconds(info.st_ctim)};
}

bool DefaultsFile::hasChanged() const {
    // Two absent stamps are equal, so a suite file that was missing and still is counts as
    // unchanged.
    return currentStamp() != stamp_;
}

bool DefaultsFile::isValueFileName(std::string_view name) const {
    std::string prefix = file_.filename().string() + ".value-";
    // With a suite file named "a", "a.value-1" passes while "a.value-" does not. Refusing a slash
    // keeps a name taken from the suite file from leading out of the folder.
    return name.starts_with(prefix) && name.size() > prefix.size() &&
           name.find('/') == std::string_view::npos;
}

// Keeps a file that cannot be read for the user to recover, under a name that tells when.
std::optional<std::filesystem::path> DefaultsFile::moveAside(const std::filesystem::path& file) const {
    // The name comes from the suite file even when a value file is moved. The result therefore
    // does not match isValueFileName(), and removeLeftovers() leaves it alone.
    std::string base = file_.string() + ".unreadable-" + timeSuffix();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // RENAME_NOREPLACE checks and renames in one step, so a file kept earlier is never
        // overwritten. A taken name leads to the next one: base, base-2, base-3, up to base-999.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        // A file that is already gone needs no keeping, and is told by an empty path; no value
        // means the move failed. Callers must tell these two apart.
        if (errno != EEXIST)
            return errno == ENOENT ? std::optional(std::filesystem::path()) : std::nullopt;
    }
    return std::nullopt;
}

// The values of the suite file's bytes. One too large to be read whole gives the entries that fit, and
// is moved aside before the next write; one that holds no dictionary is moved aside at once.
std::optional<PropertyList::Dictionary> DefaultsFile::parse(std::string_view bytes,
                                                            std::vector<DefaultsReadProblem>& problems) {
    auto list = PropertyList::read(bytes);
    if (list && list->dictionary())
        return std::move(*list->dictionary());
    bool overLimits = !list && (list.error() == PropertyListError::tooManyValues ||
                                list.error() == PropertyListError::tooDeep);
    // Without an exceeded limit the condition gets an error in place of a result, so the branch is
    // skipped and the file goes on to be moved aside.
    if (auto part = overLimits ? PropertyList::readDictionaryInPart(bytes)
                               : std::unexpected(PropertyListError::malformed)) {
        for (const std::string& key : part->leftOut)
            problems.push_back({DefaultsReadProblem::Kind::beyondReadLimits, file_, key, {}, {}});
        // The file stays where it is because its readable entries are in use; write() moves it
        // just before replacing it.
        setsAside_ = true;
        return std::move(part->entries);
    }
    std::optional<std::filesystem::path> kept = moveAside(file_);
    // If the move failed the flag stays set, and the next write tries it again before putting
    // anything in that place.
    setsAside_ = !kept;
    problems.push_back(
        {DefaultsReadProblem::Kind::setAside, file_, {}, {}, kept.value_or(std::filesystem::path())});
    return std::nullopt;
}

DefaultsFile::Contents DefaultsFile::read() {
    // A value file that vanished while the suite file changed belonged to a suite file replaced
    // meanwhile: read the new one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        Contents contents;
        // Taken before the bytes are read, so a change made during the read leaves stamp_ out of
        // date and hasChanged() reports it.
        std::optional<Stamp> before = currentStamp();
        readError_.reset();
        setsAside_ = false;
        stamp_ = before;
        if (!before) {
            valueFiles_.clear();
            unread_.clear();
            // An empty dictionary, not an absent one: no suite file means no settings, whereas an
            // absent value tells the caller to keep what it holds.
            contents.values.emplace();
            return contents;
        }
        auto bytes = readFileBytes(file_, fileContentsLimit, FileKinds::regularOnly);
        if (!bytes && bytes.error().kind == FileReadError::Kind::tooLarge) {
            std::optional<std::filesystem::path> kept = moveAside(file_);
            setsAside_ = !kept;
            // Once moved there is no suite file, so no stamp matches the disk; otherwise the stamp
            // is that of the file still there.
            stamp_ = kept ? std::nullopt : before;
            contents.problems.push_back(
                {DefaultsReadProblem::Kind::setAside, file_, {}, {}, kept.value_or("")});
            return contents;
        }
        if (!bytes) {
            // Nothing that could be moved aside and kept: the values in memory stay, and no write may
            // replace what is there.
            readError_ = bytes.error();
            contents.problems.push_back(
                {DefaultsReadProblem::Kind::unreadable, file_, {}, bytes.error(), {}});
            return contents;
        }
        contents.values = parse(text(*bytes), contents.problems);
        if (!contents.values) {
            stamp_ = setsAside_ ? before : std::nullopt;
            return contents;
        }
        PropertyList::Dictionary& values = *contents.values;
        // Filled apart from the members, which are replaced only when the whole read succeeds. An
        // attempt given up midway leaves the former maps intact.
        std::map<std::string, std::string, std::less<>> files, unread;
        bool replacedMeanwhile = false;
        if (auto named = values.find(valueFilesKey); named != values.end()) {
            PropertyList names = std::move(named->second);
            // The table of value files is bookkeeping and is taken out, so that the caller does
            // not see it as a setting.
            values.erase(named);
            for (const auto& [key, name] :
                 names.dictionary() ? *names.dictionary() : PropertyList::Dictionary{}) {
                // An entry that is no string or no value file name is passed over: it is neither
                // read nor recorded.
                if (!name.string() || !isValueFileName(*name.string()))
                    continue;
                std::filesystem::path path = folder() / *name.string();
                auto data = readFileBytes(path, fileContentsLimit, FileKinds::regularOnly);
                // A missing file alone does not call for another attempt. If the suite file is
                // still the same one, the value is really lost and is recorded as unread below.
                if (!data && data.error().errorNumber == ENOENT && currentStamp() != before) {
                    replacedMeanwhile = true;
                    break;
                }
                if (!data) {
                    unread.emplace(key, *name.string());
                    contents.problems.push_back(
                        {DefaultsReadProblem::Kind::unreadable, path, key, data.error(), {}});
                    continue;
                }
                // The value file wins over a value stored under the same key in the suite file
                // itself.
                values.insert_or_assign(key, std::move(*data));
                files.emplace(key, *name.string());
            }
        }
        if (replacedMeanwhile)
            continue;
        valueFiles_ = std::move(files);
        unread_ = std::move(unread);
        return contents;
    }
    // Eight replacements in a row were met. With neither values nor problems, the caller keeps
    // what it holds.
    return {};
}

// MARK: Writing

// A value file holds the bytes of one data value; it is whole on the disk before any suite file names
// it, and never replaces another.
std::expected<std::string, DefaultsWriteError>
DefaultsFile::writeValueFile(const PropertyList::Data& bytes) const {
    for (;;) {
        // Eight characters of a random identifier can collide with an existing file. Committing as
        // a new file then gives EEXIST, and the loop draws another name.
        std::string name = file_.filename().string() + ".value-" + Uuid::random().string().substr(0, 8);
        auto file = AtomicFile::create(folder() / name, 0600);
        // A failure to create is carried on as the result of the append, so one check below covers
        // creating, writing and committing.
        auto written = file ? file->append(text(bytes)) : std::unexpected(file.error());
        if (written)
            written = file->commitAsNewFile();
        if (written)
            return name;
        if (written.error().errorNumber != EEXIST)
            return std::unexpected(DefaultsWriteError{
                folder() / name, written.error().errorNumber, DefaultsWriteError::Kind::system, {}});
    }
}

std::expected<void, DefaultsWriteError>
DefaultsFile::write(const PropertyList::Dictionary& values,
                    const std::set<std::string, std::less<>>& changed) {
    auto failure = [this](int code, DefaultsWriteError::Kind kind = DefaultsWriteError::Kind::system,
                          std::string key = {}) {
        return std::unexpected(DefaultsWriteError{file_, code, kind, std::move(key)});
    };
    // Checked before anything on disk is touched. An error that carries no number is reported as
    // EIO, so that the description has a cause to give.
    if (readError_)
        return readError_->kind == FileReadError::Kind::notRegularFile
                   ? failure(0, DefaultsWriteError::Kind::notRegularFile)
                   : failure(readError_->errorNumber == 0 ? EIO : readError_->errorNumber);
    // Only new values: one that an earlier version stored larger is kept as it is.
    for (const auto& [key, value] : values)
        if (value.data() && value.data()->size() > maximumDataSize && changed.contains(key))
            return failure(EFBIG, DefaultsWriteError::Kind::valueTooLarge, key);
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    if (error)
        return failure(error.value());

    // Value files made by this call. Until the suite file is replaced nothing names them, so each
    // failure below has to remove them, while the old suite file and its value files remain as
    // they were.
    std::vector<std::string> added;
    auto removeAdded = [&] {
        for (const std::string& name : added)
            ::unlink((folder() / name).c_str());
    };
    PropertyList::Dictionary contents, names;
    std::map<std::string, std::string, std::less<>> files, unread;
    for (const auto& [key, value] : values) {
        const PropertyList::Data* data = value.data();
        // Data of 16383 bytes stays in the suite file, and from 16384 bytes on it goes to a value
        // file.
        if (data == nullptr || data->size() < valueFileSize || key == valueFilesKey) {
            contents.emplace(key, value);
            continue;
        }
        auto known = valueFiles_.find(key);
        std::string name;
        // Both conditions are needed: a large value that was read from the suite file itself has
        // no known file, and gets one here even though it did not change.
        if (known != valueFiles_.end() && !changed.contains(key)) {
            name = known->second;
        } else {
            auto written = writeValueFile(*data);
            if (!written) {
                removeAdded();
                return std::unexpected(written.error());
            }
            name = *written;
            added.push_back(name);
        }
        names.emplace(key, name);
        files.emplace(key, name);
    }
    // Keeps naming the files that could not be read, or this write would drop the settings they
    // hold. A key that was changed or has a value again gives up its old file.
    for (const auto& [key, name] : unread_)
        if (!changed.contains(key) && !values.contains(key)) {
            names.emplace(key, name);
            unread.emplace(key, name);
        }
    if (!names.empty())
        contents.emplace(std::string(valueFilesKey), std::move(names));

    // The limits are checked on the finished bytes, since those are what a later read will meet.
    PropertyList::Data bytes = PropertyList(std::move(contents)).xml();
    std::optional<DefaultsWriteError::Kind> refused;
    if (bytes.size() > maximumSuiteSize)
        refused = DefaultsWriteError::Kind::fileTooLarge;
    else if (PropertyListShape::check(bytes))
        refused = DefaultsWriteError::Kind::tooManyValues;
    if (refused) {
        removeAdded();
        return failure(0, *refused);
    }
    // Only now that the new file will be written is the one that could not be read whole kept aside.
    if (setsAside_ && !moveAside(file_)) {
        // Taken before removeAdded(), whose unlink calls may overwrite the errno that moveAside()
        // left.
        int code = errno == 0 ? EEXIST : errno;
        removeAdded();
        return failure(code);
    }
    // Cleared before the write, because the old file has already left its place. If the write
    // fails, a later one must not try to move it again.
    setsAside_ = false;
    // The point where the change takes effect: before it the old suite file counts, after it the
    // new one does.
    if (auto written = AtomicFile::write(file_, bytes, 0600); !written) {
        removeAdded();
        return written.error().kind == FileWriteError::Kind::notRegularFile
                   ? failure(0, DefaultsWriteError::Kind::notRegularFile)
                   : failure(written.error().errorNumber);
    }
    // Keeps hasChanged() from taking this write for someone else's.
    stamp_ = currentStamp();
    // Only now does no suite file name the old value files. Those of deleted keys, and of values
    // now small enough for the suite file, go as well.
    for (const auto& [key, old] : valueFiles_)
        if (!files.contains(key) || files.at(key) != old)
            ::unlink((folder() / old).c_str());
    // What could not be read is kept for the user to recover, never removed.
    for (const auto& [key, name] : unread_)
        if (!unread.contains(key))
            moveAside(folder() / name);
    // Replaced last, as the loops above compare the former maps with the new ones.
    valueFiles_ = std::move(files);
    unread_ = std::move(unread);
    return {};
}

void DefaultsFile::removeLeftovers() const {
    // In these states the maps may not match the suite file on disk, and a value file still wanted
    // could pass for an unused one.
    if (!stamp_ || readError_ || setsAside_)
        return;
    std::error_code error;
    std::string earlier = file_.filename().string() + std::string(earlierTemporaryInfix);
    std::time_t now = std::time(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) {
        std::string name = entry.path().filename().string();
        struct stat info {};
        // lstat does not follow links, so symbolic links and folders are skipped whatever their
        // names.
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Temporary files of value files count too, not just those of the suite file. Files of
        // other suites in the same folder do not match.
        std::optional<std::string> of = AtomicFile::temporaryTarget(name);
        bool temporary =
            name.starts_with(earlier) || (of && (*of == file_.filename() || isValueFileName(*of)));
        // A younger temporary file may belong to a writer still at work. At 600 seconds it is
        // kept, at 601 it is stale.
        bool stale = temporary && now - info.st_mtime > staleTemporaryAge;
        // No age is required here, which is why the lock and a fresh read must come first: another
        // writer's value file, not yet named by its suite file, would look unused. Files listed in
        // unread_ count as used, so they stay recoverable.
        bool unused =
            isValueFileName(name) &&
            !std::ranges::any_of(valueFiles_, [&](const auto& file) { return file.second == name; }) &&
            !std::ranges::any_of(unread_, [&](const auto& file) { return file.second == name; });
        if (stale || unused)
            std::filesystem::remove(entry.path(), error);
    }
}

} // namespace brelin
