#include "Brelin/Core/FilePanels.h"
#include "Brelin/Simulated/SimulatedDialogs.h"

#include <gtest/gtest.h>

#include <fstream>

namespace brelin {
namespace {

TEST(FilePanels, OpenReadsTheChosenFileOrSaysWhyNot) {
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
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts()[0].messageText, "Không đọc được tệp");
    EXPECT_EQ(dialogs.alerts()[0].informativeText, "Đây là một thư mục, không phải tệp.");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace brelin
