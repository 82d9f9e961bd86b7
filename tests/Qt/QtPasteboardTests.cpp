// The clipboard through QClipboard, in plain text and RTF.
#include "Brelin/Qt/QtPasteboard.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

TEST(QtPasteboard, HoldsTextAndRtfTogetherUntilCleared) {
    QtPasteboard pasteboard;
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.string(), std::nullopt);
    std::string rtf = "{\\rtf1 Vi\\u7879?t}";
    ASSERT_TRUE(pasteboard.setString("Việt"));
    ASSERT_TRUE(pasteboard.setRtfData(std::vector<std::uint8_t>(rtf.begin(), rtf.end())));
    // Read after both were set, so storing the RTF must not have pushed out the text.
    EXPECT_EQ(pasteboard.string(), "Việt");
    EXPECT_EQ(pasteboard.rtfData(), std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.string(), std::nullopt);
    EXPECT_EQ(pasteboard.rtfData(), std::nullopt);
}

} // namespace
} // namespace brelin
