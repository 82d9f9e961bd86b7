/*
 * Opens and saves through simulated file panels, on real files in a fresh temporary folder. The
 * panel answers are queued beforehand and used up in order, one for each call. A file that cannot
 * be read or written shows up as an alert in the dialogs.
 */
#include "Brelin/Core/FilePanels.h"
#include "tests/Support/Simulated/SimulatedDialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace brelin {
namespace {

TEST(FilePanels, OpenReadsTheChosenFileOrSaysWhyNot) {
    // mkdtemp overwrites the X's in place with the name it picked, so the pattern has to be a
    // writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "brelin-panels-XXXXXX").string();
    std::filesystem::path folder = ::mkdtemp(pattern.data());
    std::ofstream(folder / "backup.plist", std::ios::binary) << "bytes";

    SimulatedDialogs dialogs;
    dialogs.answerOpenPanel(folder / "backup.plist");
    dialogs.answerOpenPanel(folder);
    dialogs.answerOpenPanel(std::nullopt);
    EXPECT_EQ(FilePanels::open(dialogs, {"plist"}), (std::vector<std::uint8_t>{'b', 'y', 't', 'e', 's'}));
    EXPECT_EQ(FilePanels::open(dialogs, {"plist"}), std::nullopt);
    EXPECT_EQ(FilePanels::open(dialogs, {"plist"}), std::nullopt);
    // The folder and the cancelled panel both return nothing; the single alert tells them apart,
    // since only the folder is an error.
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts()[0].messageText, "Không đọc được tệp");
    EXPECT_EQ(dialogs.alerts()[0].informativeText, "Đây là một thư mục, không phải tệp.");
    std::filesystem::remove_all(folder);
}

// A file saved from the window is written as `brelin settings backup` writes it: through a symbolic
// link to its target, never over what is not a regular file, with nothing left beside it.
TEST(FilePanels, SaveWritesThroughALinkAndRefusesWhatIsNotAFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelin-panels-XXXXXX").string();
    std::filesystem::path folder = ::mkdtemp(pattern.data());
    std::filesystem::create_directory(folder / "dotfiles");
    std::ofstream(folder / "dotfiles" / "go-tat.txt") << "old";
    // The target is relative, so it is resolved from the link's own folder and not from the
    // working directory.
    std::filesystem::create_symlink("dotfiles/go-tat.txt", folder / "go-tat.txt");
    // An ordinary open of a FIFO for writing waits for a reader, so a save that tried it would
    // hang here.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const std::vector<std::uint8_t> data{'v', 'n', '\t', 'V', '\n'};

    SimulatedDialogs dialogs;
    dialogs.answerSavePanel(folder / "go-tat.txt");
    dialogs.answerSavePanel(folder / "fifo");
    FilePanels::save(dialogs, data, "Brelin-go-tat.txt", "txt");
    FilePanels::save(dialogs, data, "Brelin-go-tat.txt", "txt");

    EXPECT_TRUE(std::filesystem::is_symlink(folder / "go-tat.txt"));
    std::ifstream saved(folder / "dotfiles" / "go-tat.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "vn\tV\n");
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo"));
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts()[0].messageText, "Không lưu được tệp");
    EXPECT_EQ(dialogs.alerts()[0].informativeText, "not a regular file");
    // The three entries are the dotfiles folder, the link and the FIFO. A temporary file left
    // beside them would make four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace brelin
