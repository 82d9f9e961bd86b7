/*
 * Checks reading files and open descriptors under a size limit, against real files, FIFOs, pipes
 * and devices. Each fixture test gets a fresh temporary folder, which is removed afterwards, and
 * places its files there. A read gives either the whole content or a FileReadError with kind,
 * error number and limit, and the tests compare all of it.
 */
#include "BrelinShared/FileContents.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace brelin {
namespace {

class FileContentsTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer that outlives the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "brelin-file-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path write(const std::string& name, std::string_view bytes) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
};

TEST_F(FileContentsTest, ReadsAWholeFileUpToTheLimit) {
    std::string bytes(200'000, 'x');
    // The length is given because a plain C string would end at the zero byte, and the test needs
    // that byte and the 0xFF kept.
    bytes += std::string("\0\xFF", 2);
    EXPECT_EQ(readFileContents(write("whole", bytes)), bytes);
    // The limit is inclusive: 10 bytes pass a limit of 10, while the 11 bytes of "eleven" in the
    // next test are refused.
    EXPECT_EQ(readFileContents(write("exact", "0123456789"), 10), "0123456789");
    EXPECT_EQ(readFileContents(write("empty", "")), "");
}

TEST_F(FileContentsTest, RefusesFoldersMissingFilesAndTooMuch) {
    ::mkfifo((folder / "fifo").c_str(), 0600);
    struct Case {
        std::filesystem::path path;
        std::size_t limit;
        FileReadError error;
    };
    // Only a tooLarge error carries the limit; the other kinds leave it at 0.
    const Case cases[] = {
        {folder, fileContentsLimit, {FileReadError::Kind::folder, EISDIR, 0}},
        {folder / "missing", fileContentsLimit, {FileReadError::Kind::unreadable, ENOENT, 0}},
        {write("eleven", "01234567890"), 10, {FileReadError::Kind::tooLarge, EFBIG, 10}},
        // A device that never ends is cut off at the limit, without waiting for its end.
        {"/dev/zero", fileContentsLimit, {FileReadError::Kind::tooLarge, EFBIG, fileContentsLimit}},
    };
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(readFileContents(c.path, c.limit), std::unexpected(c.error)) << c.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.path;
    }
    // A FIFO nobody writes to reads as empty rather than hanging.
    EXPECT_EQ(readFileContents(folder / "fifo"), "");
}

// The program's own files are regular files; anything else in their place is refused at once.
TEST_F(FileContentsTest, ReadsOnlyRegularFilesWhereAskedTo) {
    ::mkfifo((folder / "fifo").c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    const FileReadError notRegular{FileReadError::Kind::notRegularFile, 0, 0};
    // A plain open of a FIFO for reading waits for a writer, and /dev/null would pass for an empty
    // file, so neither may get as far as an ordinary read.
    for (const std::filesystem::path& path :
         {folder / "fifo", folder / "zero", std::filesystem::path("/dev/null")})
        EXPECT_EQ(readFileBytes(path, fileContentsLimit, FileKinds::regularOnly), std::unexpected(notRegular))
            << path;
    EXPECT_EQ(readFileBytes(write("data", std::string("\0\xFF", 2)), 10, FileKinds::regularOnly),
              (std::vector<std::uint8_t>{0, 0xFF}));
    EXPECT_EQ(readFileBytes(write("eleven", "01234567890"), 10, FileKinds::regularOnly),
              std::unexpected(FileReadError{FileReadError::Kind::tooLarge, EFBIG, 10}));
}

TEST_F(FileContentsTest, ReadsAnOpenDescriptorUpToTheLimit) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Ten bytes fit in the pipe's buffer, so this write needs no reader yet. The write end is
    // closed before the read, since otherwise the reader would never see the end of the data.
    ASSERT_EQ(::write(pipeEnds[1], "0123456789", 10), 10);
    ::close(pipeEnds[1]);
    EXPECT_EQ(readFileContents(pipeEnds[0], 10), "0123456789");
    ::close(pipeEnds[0]);

    int zero = ::open("/dev/zero", O_RDONLY);
    EXPECT_EQ(readFileContents(zero, 1000),
              std::unexpected(FileReadError{FileReadError::Kind::tooLarge, EFBIG, 1000}));
    ::close(zero);
}

TEST_F(FileContentsTest, DescribesEachFailure) {
    EXPECT_EQ((FileReadError{FileReadError::Kind::folder, EISDIR, 0}).description(),
              "Đây là một thư mục, không phải tệp.");
    EXPECT_EQ((FileReadError{FileReadError::Kind::tooLarge, EFBIG, fileContentsLimit}).description(),
              "Tệp lớn hơn 64 MB, quá lớn để là tệp của Brelin.");
    // The system's own text depends on platform and locale, so it is compared with strerror and
    // not with a literal.
    EXPECT_EQ((FileReadError{FileReadError::Kind::unreadable, ENOENT, 0}).description(),
              std::strerror(ENOENT));
}

} // namespace
} // namespace brelin
