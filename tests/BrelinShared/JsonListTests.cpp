/*
 * Checks the JSON form in which lists of shortcuts and dictionary words are written and read back.
 * Small tests pin the exact output, the round trip and the three errors: text that is no JSON,
 * JSON that is no list, and a list with a bad record. A large set of edge-case texts then goes
 * through decodeJsonList and the nlohmann-based reference decoder, which must agree on records and
 * errors alike. The same texts also hold decodeShortcutPairs and decodeWordTexts, which leave out
 * the identifiers, to the results of the full decoder.
 */
#include "BrelinShared/JsonList.h"
#include "tests/BrelinShared/JsonListReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace brelin;

namespace {

const Uuid& fixedId() {
    // Parsed once, on the first call. The fixed value lets the tests spell out the expected JSON,
    // which random identifiers would not allow.
    static const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    return id;
}

} // namespace

TEST(JsonList, WritesCompactObjectsWithExactlyTheRecordKeys) {
    // The comparison is byte for byte, so member order, the absence of spaces, the upper-case
    // identifier and the unescaped Vietnamese letters are all part of the format.
    EXPECT_EQ(encodeJsonList(std::vector<Shortcut>{{fixedId(), "vn", "Việt Nam"}}),
              R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"vn","expansion":"Việt Nam"}])");
    EXPECT_EQ(encodeJsonList(std::vector<DictionaryWord>{{fixedId(), "Krông"}}),
              R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"Krông"}])");
    EXPECT_EQ(encodeJsonList(std::vector<Shortcut>{}), "[]");
}

TEST(JsonList, RoundTripsRecordsInOrder) {
    // The second record needs escapes for newline, tab, quotes and backslash. The others show that
    // empty strings are valid and that a repeated key neither merges nor drops a record.
    std::vector<Shortcut> shortcuts{
        {Uuid::random(), "vn", "Việt Nam"},
        {Uuid::random(), "sig", "Chào anh,\n\t\"Brelin\" \\ {date}"},
        {Uuid::random(), "", ""},
        {Uuid::random(), "vn", "duplicate keys are kept"},
    };
    EXPECT_EQ(decodeJsonList<Shortcut>(encodeJsonList(shortcuts)), shortcuts);

    // The word made of three spaces must come back untrimmed.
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
    // The identifier is compared by value, so its lower-case spelling equals fixedId(). The number
    // under "note" does no harm because that name is not a member of the record.
    auto words = decodeJsonList<DictionaryWord>(
        R"([{"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","text":"Krông","note":1}])");
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<DictionaryWord>{{fixedId(), "Krông"}}));

    // Members are found by name, so their order is free, and an unknown member may hold a nested
    // value.
    auto shortcuts = decodeJsonList<Shortcut>(
        R"([{"expansion":"Hà Nội","key":"hn","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","extra":[]}])");
    ASSERT_TRUE(shortcuts);
    EXPECT_EQ(*shortcuts, (std::vector<Shortcut>{{fixedId(), "hn", "Hà Nội"}}));
}

TEST(JsonList, OneBadShortcutMakesTheWholeListUnreadable) {
    const std::string good =
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"vn","expansion":"Việt Nam"})";
    // The cases leave out each member in turn, give an identifier that does not parse, put another
    // kind of value where a string belongs, and use list elements that are no objects.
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
        // The good record comes first, so a decoder that returned what it had read before the bad
        // one would fail here.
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
    // The first four texts break JSON itself. The last two are valid JSON whose outermost value is
    // an object or a string, even though that string spells a list.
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
    // A raw 0xFF byte in a string is refused as notJson in the test above, so the encoder has to
    // put U+FFFD in its place. Otherwise one damaged word would make the whole saved list
    // unreadable.
    std::vector<DictionaryWord> words{{fixedId(), "ok"}, {fixedId(), "bad\xFFword"}};
    auto decoded = decodeJsonList<DictionaryWord>(encodeJsonList(words));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (std::vector<DictionaryWord>{{fixedId(), "ok"}, {fixedId(), "bad\uFFFDword"}}));
}

namespace {

// Wraps inner in nested lists: deep(2, "{}") gives "[[{}]]". The callers go up to 5000 levels,
// where a decoder that called itself for each bracket would need as many stack frames.
std::string deep(int levels, std::string_view inner = "") {
    return std::string(static_cast<std::size_t>(levels), '[') + std::string(inner) +
           std::string(static_cast<std::size_t>(levels), ']');
}

// Puts a second object after a valid record. The members are pasted in as they are, so a caller
// can pass broken JSON, such as a trailing comma.
std::string shortcutWith(std::string_view members) {
    return R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"vn","expansion":"Việt Nam"},{)" +
           std::string(members) + "}]";
}

// Texts at the edges of what the lists' reader accepts: each is read as the first decoder read it.
std::vector<std::string> trickyLists() {
    using namespace std::string_literals;
    // Holds name and value without a comma, so each text adds its own separator.
    const std::string id = R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F")";
    // The s suffix keeps zero bytes: without it "[]\0garbage" would shrink to the valid list "[]".
    // The number texts surround the range of a double: 1.7976931348623157e308 is the largest
    // finite one, and 1.7976931348623159e308 rounds to infinity. The string texts pair valid forms
    // with near misses, such as a full surrogate pair with a lone half, or the bytes F4 8F BF BF,
    // the last code point, with F4 90 80 80 just beyond it.
    std::vector<std::string> texts{
        "",
        " ",
        "\t\r\n[ ]\n",
        "[]x",
        "[],",
        "[]]",
        "[",
        "]",
        "[,]",
        "[1,]",
        "[{},]",
        "{}",
        "1",
        "-0",
        "\"[]\"",
        "null",
        "[]\0garbage"s,
        "[\0]"s,
        "\0"s,
        "\xEF\xBB\xBF[]",
        "\xEF\xBB[]",
        "\xEF[]",
        "[]\xEF\xBB\xBF",
        "/*c*/[]",
        "[1] //c",
        "\f[]",
        "\v[]",
        "[[]]",
        "[1]",
        "[\"a\"]",
        "[{}]",
        "[true,false,null]",
        "[tru]",
        "[nulll]",
        "[True]",
        "[01]",
        "[-]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[1e+]",
        "[+1]",
        "[0x10]",
        "[1e400]",
        "[-1e400]",
        "[1e-400]",
        "[1E308]",
        "[2e308]",
        "[1.7976931348623157e308]",
        "[1.7976931348623159e308]",
        "[0.000001e-400]",
        "[0.1e310]",
        "[1e99999999999999999999999]",
        "[1e-99999999999999999999999]",
        "[123456789012345678901234567890]",
        "[" + std::string(400, '9') + "]",
        "[-" + std::string(309, '1') + "]",
        "[0." + std::string(400, '0') + "1]",
        "[\"\\u0000\"]",
        "[\"\\ud83d\\ude00\"]",
        "[\"\\ud83d\"]",
        "[\"\\ude00\"]",
        "[\"\\ud83dx\"]",
        "[\"\\ud83d\\u0041\"]",
        "[\"\\u00E9\\u00e9\"]",
        "[\"\\uZZZZ\"]",
        "[\"\\u12\"]",
        "[\"\\x\"]",
        "[\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"]",
        "[\"\x01\"]",
        "[\"\t\"]",
        "[\"\x7F\"]",
        "[\"\xC0\x80\"]",
        "[\"\xC2\x80\"]",
        "[\"\xE0\x80\x80\"]",
        "[\"\xE0\xA0\x80\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xED\x9F\xBF\"]",
        "[\"\xEF\xBF\xBF\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF4\x8F\xBF\xBF\"]",
        "[\"\xF0\x8F\xBF\xBF\"]",
        "[\"\xF0\x9F\x98\x80\"]",
        "[\"\xE1\x80\"]",
        "[\"\xE1\x80",
        "[\"\xFF\"]",
        "[\"\x80\"]",
        "[\"unterminated]",
        "[\"a\"\"b\"]",
        deep(5000),
        deep(5000, "{}"),
        deep(20) + "]",
        "[" + deep(20),
        "{\"a\":" + deep(3000) + "}",
        "{1:2}",
        "{\"a\" 1}",
        "{\"a\":}",
        "{\"a\":1,}",
        shortcutWith(id + R"(,"key":"hn","expansion":"Hà Nội")"),
        shortcutWith(
            R"("i\u0064":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","k\u0065y":"hn","expansion":"\u0048")"),
        shortcutWith(R"("id":"\u0045621E1F8-C36C-495A-93FC-0C247A3E6E5F","key":"hn","expansion":"x")"),
        shortcutWith(R"("id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","key":"","expansion":"")"),
        shortcutWith(R"("id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}","key":"hn","expansion":"x")"),
        shortcutWith(R"("id":"E621E1F8C36C495A93FC0C247A3E6E5F","key":"hn","expansion":"x")"),
        shortcutWith(R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5G","key":"hn","expansion":"x")"),
        shortcutWith(R"("id":"E621E1F8-C36C-495A-93FC+0C247A3E6E5F","key":"hn","expansion":"x")"),
        shortcutWith(id + R"(,"key":"a","key":"b","expansion":"x")"),
        shortcutWith(id + R"(,"key":"a","key":5,"expansion":"x")"),
        shortcutWith(id + R"(,"key":5,"key":"a","expansion":"x")"),
        shortcutWith(id + R"(,"key":"a","expansion":"x","extra":{"key":[1,{"id":null}],"n":-1.5e3})"),
        shortcutWith(id + R"(,"key":"a","expansion":"x","Key":1)"),
        shortcutWith(id + R"(,"key":"a","expansion":"x","text":1)"),
        shortcutWith(id + R"(,"key":"a","expansion":"x",)"),
        shortcutWith(id + R"(,"key":"a","expansion":"x")") + "x",
        shortcutWith(id + R"(,"key":"a","expansion":)" + deep(4000)),
        shortcutWith(id + R"(,"key":"a","expansion":"x","deep":)" + deep(4000)),
        shortcutWith(id + R"(,"key":"a","expansion":"\ud800")"),
        shortcutWith(id + R"(,"key":"a\u0000b","expansion":"x\ny")"),
        R"([{"id":1},{"id":)",
        R"([1,{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"a"}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"a"},[],{"text":"b"}])",
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"a"},{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"Mlô\u0301 "}])",
        R"({"a":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"a"}]})",
        R"({"a":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","text":"a"}])",
    };
    return texts;
}

} // namespace

TEST(JsonList, AcceptsAndRefusesTheTextsTheFirstDecoderDid) {
    for (const std::string& text : trickyLists()) {
        // Some texts run to thousands of brackets, so failure messages show only the first 120
        // bytes.
        std::string shown = text.substr(0, 120);
        auto shortcuts = decodeJsonList<Shortcut>(text);
        // Comparing the two results covers the records on success and the error on failure. For a
        // repeated member the reference lets the last value count: "a" then "b" gives "b", "a"
        // then 5 spoils the record, and 5 then "a" is valid. Broken JSON outranks a bad record
        // found earlier, so [{"id":1},{"id": is notJson.
        EXPECT_EQ(shortcuts, reference::decodeShortcuts(text)) << shown;
        // Every text is read as both record types, so a valid shortcut list also serves as a list
        // of words that lack "text".
        EXPECT_EQ(decodeJsonList<DictionaryWord>(text), reference::decodeWords(text)) << shown;
    }
}

TEST(JsonList, ReadsOnlyWhatTheEngineBuildsByTheSameRules) {
    for (const std::string& text : trickyLists()) {
        std::string shown = text.substr(0, 120);
        auto shortcuts = decodeJsonList<Shortcut>(text);
        // The pairs carry no identifier, yet a missing or malformed one must still make the list
        // unreadable, just as it does for the full decoder.
        auto pairs = decodeShortcutPairs(text);
        // Stops the test on a mismatch, because the branches below read the value or the error of
        // pairs according to what shortcuts holds.
        ASSERT_EQ(pairs.has_value(), shortcuts.has_value()) << shown;
        if (shortcuts) {
            // Built in list order with repeats kept, so the short form may neither sort nor merge
            // shortcuts that share a key.
            std::vector<std::pair<std::string, std::string>> expected;
            for (const Shortcut& shortcut : *shortcuts)
                expected.emplace_back(shortcut.key, shortcut.expansion);
            EXPECT_EQ(*pairs, expected) << shown;
        } else {
            EXPECT_EQ(pairs.error(), shortcuts.error()) << shown;
        }
        auto words = decodeJsonList<DictionaryWord>(text);
        auto texts = decodeWordTexts(text);
        // Guards the reads of texts below in the same way.
        ASSERT_EQ(texts.has_value(), words.has_value()) << shown;
        if (words) {
            std::vector<std::string> expected;
            for (const DictionaryWord& word : *words)
                expected.push_back(word.text);
            EXPECT_EQ(*texts, expected) << shown;
        } else {
            // The reason has to match too, so a caller can tell broken JSON from a bad record with
            // either decoder.
            EXPECT_EQ(texts.error(), words.error()) << shown;
        }
    }
}
