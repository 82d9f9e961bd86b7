#include "BrelinShared/JsonList.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace brelin;

namespace {

const Uuid& fixedId() {
    static const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    return id;
}

} // namespace

TEST(JsonList, WritesCompactObjectsWithExactlyTheRecordKeys) {
    EXPECT_EQ(encodeJsonList(std::vector<Shortcut>{{fixedId(), "vn", "Việt Nam"}}),
              R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"vn","expansion":"Việt Nam"}])");
    EXPECT_EQ(encodeJsonList(std::vector<DictionaryWord>{{fixedId(), "Krông"}}),
              R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"Krông"}])");
    EXPECT_EQ(encodeJsonList(std::vector<Shortcut>{}), "[]");
}

TEST(JsonList, RoundTripsRecordsInOrder) {
    std::vector<Shortcut> shortcuts{
        {Uuid::random(), "vn", "Việt Nam"},
        {Uuid::random(), "sig", "Chào anh,\n\t\"Brelin\" \\ {date}"},
        {Uuid::random(), "", ""},
        {Uuid::random(), "vn", "duplicate keys are kept"},
    };
    EXPECT_EQ(decodeJsonList<Shortcut>(encodeJsonList(shortcuts)), shortcuts);

    std::vector<DictionaryWord> words{
        {Uuid::random(), "Mlô"}, {Uuid::random(), "   "}, {Uuid::random(), "cos"}};
    EXPECT_EQ(decodeJsonList<DictionaryWord>(encodeJsonList(words)), words);
}

TEST(JsonList, DecodesFromByteData) {
    std::string json = encodeJsonList(std::vector<DictionaryWord>{{fixedId(), "cos"}});
    std::vector<std::uint8_t> data(json.begin(), json.end());
    auto words = decodeJsonList<DictionaryWord>(std::span<const std::uint8_t>(data));
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<DictionaryWord>{{fixedId(), "cos"}}));
}

TEST(JsonList, ReadsLowerCaseIdentifiersAndIgnoresExtraKeys) {
    auto words = decodeJsonList<DictionaryWord>(
        R"([{"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","text":"Krông","note":1}])");
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<DictionaryWord>{{fixedId(), "Krông"}}));

    auto shortcuts = decodeJsonList<Shortcut>(
        R"([{"expansion":"Hà Nội","key":"hn","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","extra":[]}])");
    ASSERT_TRUE(shortcuts);
    EXPECT_EQ(*shortcuts, (std::vector<Shortcut>{{fixedId(), "hn", "Hà Nội"}}));
}

TEST(JsonList, OneBadShortcutMakesTheWholeListUnreadable) {
    const std::string good =
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"vn","expansion":"Việt Nam"})";
    for (const char* bad : {
             R"({"key":"hn","expansion":"Hà Nội"})",
             R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","expansion":"Hà Nội"})",
             R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"hn"})",
             R"({"id":"not-a-uuid","key":"hn","expansion":"Hà Nội"})",
             R"({"id":42,"key":"hn","expansion":"Hà Nội"})",
             R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":null,"expansion":"Hà Nội"})",
             R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"hn","expansion":["Hà Nội"]})",
             R"("hn")",
             R"(null)",
         }) {
        auto decoded = decodeJsonList<Shortcut>("[" + good + "," + bad + "]");
        ASSERT_FALSE(decoded) << bad;
        EXPECT_EQ(decoded.error(), JsonListError::invalidRecord) << bad;
    }
}

TEST(JsonList, AWordWithoutIdOrTextMakesTheWholeListUnreadable) {
    for (const char* list : {
             R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"a"},{"text":"Krông"}])",
             R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}])",
         }) {
        auto decoded = decodeJsonList<DictionaryWord>(list);
        ASSERT_FALSE(decoded) << list;
        EXPECT_EQ(decoded.error(), JsonListError::invalidRecord);
    }
}

TEST(JsonList, RefusesBytesThatAreNoJsonList) {
    struct Case {
        std::string bytes;
        JsonListError error;
    };
    for (const Case& c : {
             Case{"", JsonListError::notJson},
             Case{"[{\"id\":", JsonListError::notJson},
             Case{"vn\tViệt Nam\n", JsonListError::notJson},
             Case{"[\"\xFF\"]", JsonListError::notJson}, // ill-formed UTF-8 inside a string
             Case{"{}", JsonListError::notAList},
             Case{"\"[]\"", JsonListError::notAList},
         }) {
        auto decoded = decodeJsonList<Shortcut>(c.bytes);
        ASSERT_FALSE(decoded) << c.bytes;
        EXPECT_EQ(decoded.error(), c.error) << c.bytes;
    }
}

TEST(JsonList, KeepsAListWhoseTextHoldsIllFormedUtf8) {
    std::vector<DictionaryWord> words{{fixedId(), "ok"}, {fixedId(), "bad\xFFword"}};
    auto decoded = decodeJsonList<DictionaryWord>(encodeJsonList(words));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (std::vector<DictionaryWord>{{fixedId(), "ok"}, {fixedId(), "bad\uFFFDword"}}));
}
