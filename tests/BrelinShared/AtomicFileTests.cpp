/*
 * Checks file replacement that shows readers either the old content or the complete new one. A
 * file is created beside its target, filled through append or its descriptor, and takes the
 * target's place only at commit; dropping it instead discards it. The parameterized tests run once
 * with an unnamed and once with a named temporary, as the promises are the same for both. Many end
 * by listing the folder, since a leftover temporary is a failure even when the content is right.
 */
#include "BrelinShared/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brelin {
namespace {

namespace fs = std::filesystem;
using Temporary = AtomicFile::Temporary;

// Reads raw bytes without any translation; a file that cannot be opened gives an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Keeps the permission bits and drops the file type. stat follows links, so a link reports the
    // mode of what it points to.
    return info.st_mode & 07777;
}

class AtomicFileTest : public ::testing::TestWithParam<Temporary> {
protected:
    fs::path folder;
    fs::path target;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "brelin-atomic-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        target = folder / "Brelin-go-tat.txt";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared. Hidden files are included, which is how a dot-named temporary would be
        // noticed.
        std::ranges::sort(found);
        return found;
    }
    void put(const fs::path& path, std::string_view text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::expected<AtomicFile, FileWriteError> create(const fs::path& path, mode_t mode = 0666) const {
        return AtomicFile::create(path, mode, GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(EachTemporary, AtomicFileTest,
                         ::testing::Values(Temporary::unnamed, Temporary::named), [](const auto& info) {
                             return info.param == Temporary::unnamed ? "Unnamed" : "Named";
                         });

TEST_P(AtomicFileTest, ReplacesTheTargetWholeOnlyAtCommit) {
    put(target, "old");
    auto file = create(target);
    ASSERT_TRUE(file) << file.error().description();
    ASSERT_TRUE(file->append("vn\tViệt Nam\n"));
    // The text is 13 bytes, not 10: à takes two and ộ takes three. Its place after the appended
    // line also shows that append had already handed its bytes to the descriptor.
    ASSERT_EQ(::write(file->fd(), "hn\tHà Nội\n", 13), 13); // streamed straight into the file
    EXPECT_EQ(contents(target), "old");
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(contents(target), "vn\tViệt Nam\nhn\tHà Nội\n");
    EXPECT_EQ(names(), std::vector<std::string>{"Brelin-go-tat.txt"});
}

TEST_P(AtomicFileTest, KeepsTheModeOfAnExistingFileAndGivesANewOneTheModeLessTheUmask) {
    put(target, "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(create(target)->commit());
    // create asked for the default 0666, so 0640 can only come from the file that was replaced.
    EXPECT_EQ(modeOf(target), 0640u);

    // 0666 without the bits of 022 is 0644. The umask is set here so that the result does not
    // depend on the environment of the test run.
    mode_t mask = ::umask(022);
    fs::path fresh = folder / "new.plist";
    auto file = create(fresh, 0666);
    ASSERT_TRUE(file && file->commit());
    ::umask(mask);
    EXPECT_EQ(modeOf(fresh), 0644u);
}

TEST_P(AtomicFileTest, WritesThroughASymbolicLink) {
    fs::create_directory(folder / "dotfiles");
    put(folder / "dotfiles" / "settings.plist", "old");
    fs::create_symlink("dotfiles/settings.plist", target);
    // Both links are relative and must be resolved from the link's own folder, not the working
    // directory. This one points to a file that does not exist yet, and writing creates it there.
    fs::create_symlink("dotfiles/missing.plist", folder / "dangling");
    for (const fs::path& link : {target, folder / "dangling"}) {
        auto file = create(link);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->append("new"));
        ASSERT_TRUE(file->commit());
        // A rename onto the link's own path would have replaced the link with a regular file.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(contents(link), "new");
    }
    EXPECT_EQ(contents(folder / "dotfiles" / "missing.plist"), "new");
}

TEST_P(AtomicFileTest, RefusesWhatIsNotARegularFile) {
    // No process holds the other end, so an ordinary blocking open for writing would hang the test
    // instead of failing.
    fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    fs::create_symlink("fifo", folder / "link-to-fifo");
    for (const fs::path& path : {fifo, folder / "folder", folder / "link-to-fifo"}) {
        auto file = create(path);
        ASSERT_FALSE(file) << path;
        // This refusal carries no system error number, so the field is 0.
        EXPECT_EQ(file.error(), (FileWriteError{FileWriteError::Kind::notRegularFile, 0}));
        EXPECT_EQ(file.error().description(), "not a regular file");
    }
    EXPECT_EQ(AtomicFile::write(fifo, "x").error().kind, FileWriteError::Kind::notRegularFile);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "folder", "link-to-fifo"}));

    // Nor what takes the target's place before the commit.
    auto file = create(target);
    ASSERT_TRUE(file);
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    // The target was free when the file was created, so commit has to look at it again before
    // replacing it.
    EXPECT_EQ(file->commit().error().kind, FileWriteError::Kind::notRegularFile);
    EXPECT_TRUE(fs::is_fifo(target));
}

TEST_P(AtomicFileTest, LeavesNoTemporaryWhenDroppedOrWhenWritingFails) {
    put(target, "old");
    {
        // Leaving the scope without a commit destroys the file, and the temporary must go with it.
        auto dropped = create(target);
        ASSERT_TRUE(dropped && dropped->append("half"));
    }
    // The file size limit stops the write halfway.
    {
        auto file = create(target);
        ASSERT_TRUE(file);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with
        // EFBIG instead.
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = limit;
        // Only the soft limit is lowered, because an ordinary process can raise it back up to the
        // hard limit.
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Of the 5000 bytes only 1000 fit. A write may stop short there and report success, so
        // append has to go on to the failing write to learn of the error.
        auto written = file->append(std::string(5000, 'a'));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit and the handler are restored before the checks, so a failed check cannot leave
        // them changed for later tests.
        std::signal(SIGXFSZ, previousHandler);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().errorNumber, EFBIG);
    }
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"Brelin-go-tat.txt"});
}

TEST_P(AtomicFileTest, AnInterruptLeavesNoTemporary) {
    for (int signal : {SIGINT, SIGTERM}) {
        // The signal ends the process that receives it, so a child does the writing and the parent
        // inspects what is left.
        pid_t child = ::fork();
        if (child == 0) {
            auto file = create(target);
            (void)file->append("half");
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must die from the signal itself. Cleaning up and then exiting normally, or
        // surviving as far as _exit, would fail here.
        EXPECT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_TRUE(names().empty()) << signal;
    }
}

// Two writers of one file at once: the file ends up whole, from one of them, with nothing left over.
TEST_P(AtomicFileTest, TwoWritersAtOnceDoNotClash) {
    auto first = create(target);
    auto second = create(target);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->append(std::string(10000, '1')));
    ASSERT_TRUE(second->append(std::string(20000, '2')));
    ASSERT_TRUE(second->commit());
    ASSERT_TRUE(first->commit());
    // The last commit wins. Its 10000 bytes replace 20000, so any remnant of the longer file would
    // show.
    EXPECT_EQ(contents(target), std::string(10000, '1'));
    EXPECT_EQ(names(), std::vector<std::string>{"Brelin-go-tat.txt"});
}

TEST_P(AtomicFileTest, ANewFileNeverReplacesAnother) {
    auto file = create(target);
    ASSERT_TRUE(file && file->append("first"));
    ASSERT_TRUE(file->commitAsNewFile());
    auto again = create(target);
    ASSERT_TRUE(again && again->append("second"));
    // create accepts a target that already exists; the refusal comes only when the file is put in
    // place.
    auto placed = again->commitAsNewFile();
    ASSERT_FALSE(placed);
    EXPECT_EQ(placed.error().errorNumber, EEXIST);
    EXPECT_EQ(contents(target), "first");
    // The second file object is still alive here, so the failed placement itself must already have
    // left no temporary in the folder.
    EXPECT_EQ(names(), std::vector<std::string>{"Brelin-go-tat.txt"});
}

TEST(AtomicFile, KnowsWhatItsTemporariesStandFor) {
    EXPECT_EQ(AtomicFile::temporaryTarget(".vn.brelin.preferences.plist.brelin-a1B2c3"),
              "vn.brelin.preferences.plist");
    // The ending is cut off from the back, so dots and hyphens in the target's own name survive.
    EXPECT_EQ(AtomicFile::temporaryTarget(".x.value-1.brelin-a1B2c3"), "x.value-1");
    // The rejected names lack the ending, have seven characters after the hyphen instead of six,
    // lack the leading dot, or leave no target name.
    for (std::string_view other :
         {"vn.brelin.preferences.plist", ".vn.brelin.preferences.plist.brelin-a1B2c3d",
          "vn.brelin.preferences.plist.brelin-a1B2c3", ".brelin-a1B2c3"})
        EXPECT_EQ(AtomicFile::temporaryTarget(other), std::nullopt) << other;
}

// Each temporary stands for its own target.
TEST_P(AtomicFileTest, NamesItsTemporariesAfterTheTarget) {
    auto file = create(target);
    ASSERT_TRUE(file);
    // An unnamed temporary has no entry in the folder, so there is a name to check only in the
    // other mode.
    if (GetParam() == Temporary::named) {
        ASSERT_EQ(names().size(), 1u);
        EXPECT_EQ(AtomicFile::temporaryTarget(names()[0]), "Brelin-go-tat.txt");
    }
}

TEST(AtomicFile, SaysWhyAFolderThatIsMissingCannotHoldIt) {
    auto written = AtomicFile::write("/nonexistent-brelin-folder/file", "x");
    ASSERT_FALSE(written);
    // Unlike a refusal by file type, a failed system call keeps its errno, and the description is
    // the system's own message for it.
    EXPECT_EQ(written.error(), (FileWriteError{FileWriteError::Kind::system, ENOENT}));
    EXPECT_EQ(written.error().description(), "No such file or directory");
}

} // namespace
} // namespace brelin
