/*
 * Pins the text format in which shortcuts are exported and imported: a line per shortcut, with
 * key, tab and expansion, and backslash escapes for what would break the line. An import goes from
 * raw bytes through text(), which decodes them by their byte-order mark, to parse() and then
 * merge() with the existing list; serialize() is the way out. Most parsing tests compare key and
 * expansion pairs only, because parse() gives new identifiers each time.
 */
#include "BrelinShared/ShortcutFile.h"

#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace brelin;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Drops the identifiers but keeps order and duplicates, so both are still part of a comparison.
Pairs pairs(const std::vector<Shortcut>& shortcuts) {
    Pairs out;
    for (const Shortcut& shortcut : shortcuts)
        out.emplace_back(shortcut.key, shortcut.expansion);
    return out;
}

Pairs parsedPairs(std::string_view text) {
    return pairs(ShortcutFile::parse(text));
}

Shortcut record(std::string key, std::string expansion) {
    return Shortcut{Uuid::random(), std::move(key), std::move(expansion)};
}

// The text as UTF-16 bytes with a leading byte-order mark.
std::string utf16WithMark(std::string_view text, bool bigEndian) {
    std::string bytes;
    // Emits one code unit in the chosen byte order, whatever the byte order of the machine.
    auto append = [&](char16_t unit) {
        char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    // The mark takes the same route as the text, so it comes out as FF FE or FE FF to match the
    // bytes that follow.
    append(0xFEFF);
    for (char32_t c : unicode::scalars(text)) {
        if (c < 0x10000) {
            append(static_cast<char16_t>(c));
            continue;
        }
        // Characters above U+FFFF need a surrogate pair. For U+1F600 the rest after subtracting
        // 0x10000 is 0xF600: its upper bits give 0x3D and so 0xD83D, its lower ten bits give 0x200
        // and so 0xDE00.
        append(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        append(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    return bytes;
}

} // namespace

TEST(ShortcutFile, WritesOneEscapedLinePerShortcut) {
    EXPECT_EQ(ShortcutFile::serialize({record("vn", "Việt Nam")}), "vn\tViệt Nam\n");
    EXPECT_EQ(ShortcutFile::serialize({record("sig", "a\nb\tc\\d\re")}), "sig\ta\\nb\\tc\\\\d\\re\n");
    // A tab inside a key must be escaped, or the reader would split the line there.
    EXPECT_EQ(ShortcutFile::serialize({record("a\tb", "x")}), "a\\tb\tx\n");
    EXPECT_EQ(ShortcutFile::serialize({record("#tag", "a\u2028b\fc\uFEFF")}),
              "\\#tag\ta\\u2028b\\u000Cc\\uFEFF\n");
    // An empty list still gives one line feed, not an empty string.
    EXPECT_EQ(ShortcutFile::serialize({}), "\n");
}

TEST(ShortcutFile, LeavesOutRecordsWithAnEmptyField) {
    std::vector<Shortcut> shortcuts{record("", "Việt Nam"), record("vn", ""), record("  ", "spaces"),
                                    record("hn", "Hà Nội")};
    // Only a truly empty field drops a record. The key of two spaces is written, although parsing
    // strips white space from keys and would drop that line again.
    EXPECT_EQ(ShortcutFile::serialize(shortcuts), "  \tspaces\nhn\tHà Nội\n");
    EXPECT_EQ(ShortcutFile::serialize({record("", ""), record("", "x")}), "\n");
}

TEST(ShortcutFile, RoundTripsEveryExpansion) {
    Pairs written{
        {"vn", "Việt Nam"},
        {"sig", "Chào anh,\r\n\tBrelin\n"},
        {"path", "C:\\new\\table\\"}, // backslashes before letters that have escapes, and at the end
        {"lit", "\\n is not a line feed"},
        {"uni", "\\u2028 stays as written"},
        {"ws", " leading and trailing "},
        {"colon", "a:b\tc:d"},
        {"#tag", "a key that looks like a comment"},
        {"\\#", "a key that starts with a backslash"},
        {"seps", "vt\vff\fnel\u0085ls\u2028ps\u2029end"},
        {"bom", "\uFEFFzero\uFEFFwidth"},
        {"đ", "{date} {time}"},
    };
    std::vector<Shortcut> shortcuts;
    for (const auto& [key, expansion] : written)
        shortcuts.push_back(record(key, expansion));
    std::string text = ShortcutFile::serialize(shortcuts);
    // One line feed per record proves that those inside expansions were escaped; a raw one would
    // raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(written.size()));
    EXPECT_EQ(parsedPairs(text), written);
}

// A tab anywhere in the line takes precedence over a colon, so "a:b" can be a key in a tab line.
// The line splits at the first separator only; later ones belong to the expansion, as in "12:30".
TEST(ShortcutFile, ReadsColonLinesWhenNoTabIsPresent) {
    EXPECT_EQ(parsedPairs("vn:Việt Nam\n"), (Pairs{{"vn", "Việt Nam"}}));
    EXPECT_EQ(parsedPairs("a:b\tc\n"), (Pairs{{"a:b", "c"}}));
    EXPECT_EQ(parsedPairs("t:12:30\n"), (Pairs{{"t", "12:30"}}));
    EXPECT_EQ(parsedPairs("a\tb\tc"), (Pairs{{"a", "b\tc"}}));
}

TEST(ShortcutFile, CleansKeysButNotExpansions) {
    EXPECT_EQ(parsedPairs("v n\tViệt Nam\n"), (Pairs{{"vn", "Việt Nam"}}));
    // Escapes are resolved before the key is cleaned: the \t in the key becomes a real tab and is
    // then stripped with the other white space. In the opposite order the tab would stay in the
    // key.
    EXPECT_EQ(parsedPairs(" v\u00A0n\\t :x\n"), (Pairs{{"vn", "x"}}));
    // A single space is a valid expansion; an empty one drops the line.
    EXPECT_EQ(parsedPairs("x\t \n"), (Pairs{{"x", " "}}));
    EXPECT_EQ(parsedPairs("x\t\n"), Pairs{});
    EXPECT_EQ(parsedPairs("   \tspaces only\n"), Pairs{});
    EXPECT_EQ(parsedPairs(":no key\n"), Pairs{});
}

// Each backslash takes the character after it, so in \\n the first two make one backslash and the
// n stays a letter. An unknown or malformed escape loses only its backslash, while a backslash at
// the very end has nothing to take and is kept.
TEST(ShortcutFile, UnescapesLeftToRight) {
    struct Case {
        const char* field;
        const char* value;
    };
    for (const Case& c : {
             Case{"a\\tb", "a\tb"},
             Case{"a\\nb\\rc", "a\nb\rc"},
             Case{"a\\\\nb", "a\\nb"},
             Case{"a\\qb", "aqb"},
             Case{"\\:", ":"},
             Case{"end\\", "end\\"},
             Case{"\\\\\\", "\\\\"},
             Case{"\\u2028", "\u2028"},
             Case{"\\u00e9t\\u00C9", "\u00e9t\u00c9"},
             Case{"\\u12", "u12"},     // too few digits
             Case{"\\u12G4", "u12G4"}, // not hex
             Case{"\\uD800", "uD800"}, // a lone surrogate is no character
             Case{"\\ê", "ê"},
         }) {
        // The tab after the key keeps a colon inside the field from being taken as the separator.
        EXPECT_EQ(parsedPairs(std::string("k\t") + c.field), (Pairs{{"k", c.value}})) << c.field;
    }
}

// A # starts a comment only as the first character of the line. After a space it is part of the
// key, and the space is then stripped.
TEST(ShortcutFile, SkipsCommentsAndLinesWithoutSeparator) {
    std::string text = "# Brelin shortcuts\n"
                       "#vn\tnot read\n"
                       " #x:read, a space comes first\n"
                       "no separator here\n"
                       "\n"
                       "hn\tHà Nội\n";
    EXPECT_EQ(parsedPairs(text), (Pairs{{"#x", "read, a space comes first"}, {"hn", "Hà Nội"}}));
    EXPECT_EQ(parsedPairs("# only\n# comments\n"), Pairs{});
    EXPECT_EQ(parsedPairs(""), Pairs{});
}

TEST(ShortcutFile, SplitsAtEveryKindOfLineBreak) {
    Pairs expected{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"},
                   {"e", "5"}, {"f", "6"}, {"g", "7"}, {"h", "8"}};
    EXPECT_EQ(parsedPairs("a:1\nb:2\vc:3\fd:4\re:5\u0085f:6\u2028g:7\u2029h:8"), expected);
    EXPECT_EQ(parsedPairs("vn\tViệt Nam\r\nhn\tHà Nội\r\n\r\n"),
              (Pairs{{"vn", "Việt Nam"}, {"hn", "Hà Nội"}}));
    // The expansion of x must be empty, not a carriage return, so that its line is dropped.
    EXPECT_EQ(parsedPairs("x:\r\ny:1\r\n"), (Pairs{{"y", "1"}}));
}

TEST(ShortcutFile, RemovesByteOrderMarksAnywhere) {
    EXPECT_EQ(parsedPairs("\uFEFFvn:Việt Nam\nh\uFEFFn:Hà\uFEFF Nội\n"),
              (Pairs{{"vn", "Việt Nam"}, {"hn", "Hà Nội"}}));
    // Marks are removed before the line is tested for a comment. A mark that belongs to an
    // expansion survives a round trip only because it is written as an escape.
    EXPECT_EQ(parsedPairs("\uFEFF#comment\n"), Pairs{});
}

// Parsing keeps repeated lines as separate shortcuts; settling duplicates is left to merge().
TEST(ShortcutFile, GivesEachParsedShortcutAFreshIdentifier) {
    auto shortcuts = ShortcutFile::parse("a:1\na:1\nb:2\n");
    ASSERT_EQ(shortcuts.size(), 3u);
    std::set<Uuid> ids{shortcuts[0].id, shortcuts[1].id, shortcuts[2].id};
    EXPECT_EQ(ids.size(), 3u);
}

TEST(ShortcutFile, DecodesUtf8AndUtf16ByTheirMarks) {
    std::string utf8 = "vn\tViệt Nam\r\nsmile:😀\n";
    Pairs expected{{"vn", "Việt Nam"}, {"smile", "😀"}};
    for (const std::string& bytes :
         {utf8, "\xEF\xBB\xBF" + utf8, utf16WithMark(utf8, false), utf16WithMark(utf8, true)}) {
        std::optional<std::string> text = ShortcutFile::text(bytes);
        ASSERT_TRUE(text);
        // The mark is gone, but the line endings are left as they were.
        EXPECT_EQ(*text, utf8);
        EXPECT_EQ(parsedPairs(*text), expected);
    }
}

TEST(ShortcutFile, GivesNoTextForBytesThatDoNotDecode) {
    // Strings with zero bytes need an explicit length, since construction from a literal alone
    // stops at the first zero. The little-endian UTF-32 mark begins with the UTF-16 one, so
    // looking at two bytes is not enough to refuse it.
    for (const std::string& bytes : {
             std::string("vn\tVi\xE1\xBB t\n"),                     // truncated UTF-8 sequence
             std::string("\xC0\xAF"),                               // overlong UTF-8
             std::string("\xFF\xFEv\0n", 5),                        // odd number of UTF-16 bytes
             std::string("\xFF\xFE\x3D\xD8", 4),                    // lead surrogate at the end
             std::string("\xFE\xFF\xDE\x00\x00\x41", 6),            // trail surrogate first
             std::string("\xFF\xFE\x3D\xD8\x41\x00", 6),            // lead surrogate before a letter
             std::string("\xFF\xFE\0\0v\0\0\0\t\0\0\0x\0\0\0", 16), // UTF-32 little-endian
             std::string("\0\0\xFE\xFF\0\0\0v\0\0\0\t\0\0\0x", 16), // UTF-32 big-endian
         })
        EXPECT_FALSE(ShortcutFile::text(bytes));
    // Empty input and a lone mark decode to empty text, which is different from a failure.
    EXPECT_EQ(ShortcutFile::text(""), "");
    EXPECT_EQ(ShortcutFile::text("\xFF\xFE"), "");
}

TEST(ShortcutFile, MergeReplacesExpansionsInPlaceAndAppendsNewKeys) {
    Shortcut vn = record("vn", "Vietnam"), hn = record("hn", "Hà Nội");
    auto merged = ShortcutFile::merge({record("vn", "Việt Nam")}, {vn, hn});
    ASSERT_EQ(merged.size(), 2u);
    // The existing identifier and position stay; only the expansion comes from the import.
    EXPECT_EQ(merged[0], (Shortcut{vn.id, "vn", "Việt Nam"}));
    EXPECT_EQ(merged[1], hn);

    Shortcut upper = record("VN", "VIỆT NAM");
    // Keys match by exact case, so VN is appended beside vn instead of replacing it.
    EXPECT_EQ(ShortcutFile::merge({upper}, {vn}), (std::vector<Shortcut>{vn, upper}));
}

TEST(ShortcutFile, MergeLetsTheLaterOfTwoImportedDuplicatesWin) {
    Shortcut first = record("hcm", "Sài Gòn"), second = record("hcm", "Thành phố Hồ Chí Minh");
    Shortcut existing = record("vn", "Việt Nam");
    auto merged = ShortcutFile::merge({first, second}, {existing});
    // The two imports collapse into one entry, with the identifier of the first and the expansion
    // of the second.
    EXPECT_EQ(merged, (std::vector<Shortcut>{existing, Shortcut{first.id, "hcm", "Thành phố Hồ Chí Minh"}}));
    EXPECT_EQ(ShortcutFile::merge({}, {existing}), std::vector<Shortcut>{existing});
}
