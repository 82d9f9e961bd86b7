#include "BrelinShared/PropertyList.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

PropertyList everyKind() {
    return PropertyList(PropertyList::Dictionary{
        {"yes", true},
        {"no", false},
        {"negative", std::int64_t{-42}},
        {"large", std::int64_t{1} << 40},
        {"real", 2.5},
        {"text", "Việt Nam <&> \"quoted\""},
        {"empty", ""},
        {"data", PropertyList::Data{0x00, 0xFF, 0x7B, 0x22}},
        {"noData", PropertyList::Data{}},
        {"date", PropertyList::Date{123456789.0}},
        {"list", PropertyList::Array{1, "two", PropertyList::Array{}}},
        {"nested", PropertyList::Dictionary{{"inner", PropertyList::Dictionary{}}}},
    });
}

TEST(PropertyList, EveryKindSurvivesXmlAndBinary) {
    PropertyList original = everyKind();
    EXPECT_EQ(PropertyList::read(original.xml()), original);
    EXPECT_EQ(PropertyList::read(original.binary()), original);
}

TEST(PropertyList, WritesTheStandardXmlForm) {
    PropertyList::Data xml = PropertyList(PropertyList::Dictionary{{"checksSpelling", true}}).xml();
    std::string text(xml.begin(), xml.end());
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_NE(text.find("<key>checksSpelling</key>"), std::string::npos) << text;
    EXPECT_NE(text.find("<true/>"), std::string::npos) << text;
}

TEST(PropertyList, ReadsXmlWrittenByHand) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <!-- a comment -->
    <key>modeSwitchChord</key>
    <integer>-3</integer>
    <key>inputMethod</key>
    <string>vni</string>
</dict>
</plist>
)";
    PropertyList expected(PropertyList::Dictionary{{"modeSwitchChord", -3}, {"inputMethod", "vni"}});
    EXPECT_EQ(PropertyList::read(text), expected);
}

TEST(PropertyList, RefusesWhatIsNoPropertyList) {
    for (std::string_view bytes : {"", "just some text", "<plist><dict><key>a</key>", "bplist00garbage"})
        EXPECT_FALSE(PropertyList::read(bytes).has_value()) << bytes;
}

TEST(PropertyList, KindsAreDistinct) {
    EXPECT_NE(PropertyList(true), PropertyList(1));
    EXPECT_NE(PropertyList(1), PropertyList(1.0));
    EXPECT_NE(PropertyList("1"), PropertyList(1));
    EXPECT_EQ(PropertyList(true).kindName(), "boolean");
    EXPECT_EQ(PropertyList(PropertyList::Data{}).kindName(), "data");
}

} // namespace
} // namespace brelin
