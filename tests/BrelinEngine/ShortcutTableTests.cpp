/*
 * Checks the table that replaces typed abbreviations with their expansions, and the variables such
 * as {date} inside them. A table can be searched by exact key or by key without regard to case;
 * the second way also adapts the capitals of the expansion to those typed. Variables are filled at
 * each lookup from the calendar passed in, and a fixed calendar keeps the expected dates constant.
 */
#include "BrelinEngine/ShortcutTable.h"
#include "BrelinEngine/ShortcutVariables.h"
#include "tests/BrelinEngine/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace brelin;
using brelin::testing::FixedCalendar;

namespace {

// Wednesday 5 March 2025, 09:07.
const FixedCalendar wednesday({2025, 3, 5, 9, 7, 4});
// The expected dates come from the fixed calendars, so one default instant serves every test.
const Instant now{};

std::optional<std::string> expand(const ShortcutTable& table, std::string_view word) {
    return table.expansion(word, now, wednesday);
}

} // namespace

TEST(ShortcutTable, BuildsFromPairsInOrder) {
    // White space is removed from keys, so "v n" becomes "vn". The blank key and the empty
    // expansion are dropped, leaving two exact entries. Both fold to the same caseless key, where
    // the later pair wins with "VIET".
    ShortcutTable table(ShortcutTable::Pairs{{"v n", "Việt Nam"}, {"  ", "x"}, {"e", ""}, {"VN", "VIET"}});
    EXPECT_EQ(table.exactCount(), 2u);
    ASSERT_TRUE(table.exact("vn"));
    EXPECT_EQ(*table.exact("vn"), "Việt Nam");
    ASSERT_TRUE(table.exact("VN"));
    EXPECT_EQ(*table.exact("VN"), "VIET");
    EXPECT_EQ(table.caseInsensitiveCount(), 1u);
    ASSERT_TRUE(table.caseInsensitive("vn"));
    EXPECT_EQ(*table.caseInsensitive("vn"), "VIET");
    EXPECT_EQ(table.exact("Vn"), nullptr);
    EXPECT_TRUE(ShortcutTable(ShortcutTable::Pairs{}).isEmpty());
    EXPECT_EQ(expand(ShortcutTable(ShortcutTable::Pairs{}), "vn"), std::nullopt);
}

TEST(ShortcutTable, FindsEveryKeyOfALargeTableAndComparesEntriesNotOrder) {
    ShortcutTable::Pairs pairs;
    for (int i = 0; i < 5000; ++i)
        pairs.emplace_back("G t" + std::to_string(i), "số " + std::to_string(i));
    pairs.emplace_back("gt7", "bảy");
    ShortcutTable table(pairs);
    EXPECT_EQ(table.exactCount(), 5001u);
    // One fewer than the exact count, because "Gt7" and "gt7" share a caseless key; the pair added
    // last, "bảy", holds it.
    EXPECT_EQ(table.caseInsensitiveCount(), 5000u);
    for (int i : {0, 7, 4096, 4999}) {
        ASSERT_TRUE(table.exact("Gt" + std::to_string(i))) << i;
        EXPECT_EQ(*table.exact("Gt" + std::to_string(i)), "số " + std::to_string(i));
    }
    EXPECT_EQ(*table.caseInsensitive("gt7"), "bảy");
    EXPECT_EQ(table.exact("Gt5000"), nullptr);

    // Starting at rbegin() + 1 leaves out the "gt7" pair so that it can be appended last again. If
    // it came first, "Gt7" would take over the caseless key and the tables would differ.
    ShortcutTable::Pairs reversed(pairs.rbegin() + 1, pairs.rend());
    reversed.emplace_back("gt7", "bảy");
    EXPECT_EQ(ShortcutTable(reversed), table);
    EXPECT_EQ(ShortcutTable(pairs).adding({{"gt7", "bảy"}}), table);
    EXPECT_NE(table.adding({{"Gt1", "một"}}), table);
    // The expansion equals that of "Gt1", but "GT1" is a new exact key, so the tables are unequal.
    EXPECT_NE(table.adding({{"GT1", "số 1"}}), table);
    EXPECT_NE(ShortcutTable(ShortcutTable::Pairs{{"vn", "Việt Nam"}}), ShortcutTable());
}

TEST(ShortcutTable, AdaptsTheCaseOfTheExpansion) {
    struct Case {
        ShortcutTable::Pairs pairs;
        const char* word;
        std::optional<std::string> expected;
    };
    // An exact match returns the expansion untouched, so the key "VN" typed as "VN" is not put in
    // capitals. Otherwise a word typed all in capitals raises the whole expansion, and a leading
    // capital raises only its first letter. A one-character word counts as a leading capital: "K"
    // gives "Không". Digits and symbols do not count against capitals, so "1A" gives "MỘT".
    const Case cases[] = {
        {{{"vn", "Việt Nam"}}, "vn", "Việt Nam"}, {{{"vn", "Việt Nam"}}, "Vn", "Việt Nam"},
        {{{"vn", "Việt Nam"}}, "VN", "VIỆT NAM"}, {{{"k", "không"}}, "K", "Không"},
        {{{"VN", "Việt Nam"}}, "VN", "Việt Nam"}, {{{"VN", "Việt Nam"}}, "vn", "Việt Nam"},
        {{{"VN", "Việt Nam"}}, "Vn", "Việt Nam"}, {{{"dc", "được"}}, "Dc", "Được"},
        {{{"dc", "được"}}, "DC", "ĐƯỢC"},         {{{"1a", "một"}}, "1A", "MỘT"},
        {{{"1a", "một"}}, "1a", "một"},           {{{"$x", "đô"}}, "$X", "ĐÔ"},
        {{{"đc", "được"}}, "đc", "được"},         {{{"vn", "Việt Nam"}}, "vnn", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expand(ShortcutTable(c.pairs), c.word), c.expected) << c.word;
        EXPECT_EQ(ShortcutTable(c.pairs).hasExpansion(c.word), c.expected.has_value()) << c.word;
    }
}

TEST(ShortcutTable, FindsAbbreviationsWhateverTheirSpelling) {
    // Neither spelling is the composed form on both sides, so keys and typed words must be
    // compared by canonical equivalence.
    EXPECT_EQ(expand(ShortcutTable(ShortcutTable::Pairs{{"bệ", "bệnh"}}), "be\u0302\u0323"), "bệnh");
    EXPECT_EQ(expand(ShortcutTable(ShortcutTable::Pairs{{"be\u0323\u0302", "bệnh"}}), "bệ"), "bệnh");
}

TEST(ShortcutVariables, FillsEveryVariable) {
    EXPECT_EQ(
        ShortcutVariables::expand("{date} {time} {weekday} {day}/{month}/{year} {date}", now, wednesday),
        "05/03/2025 09:07 Thứ Tư 05/03/2025 05/03/2025");
    // The last component is the weekday, counted from 1 for Sunday, whereas weekdayNames() starts
    // at 0 and so has Saturday at 6.
    FixedCalendar sunday({2024, 12, 29, 14, 30, 1});
    EXPECT_EQ(ShortcutVariables::expand("{weekday} {time}", now, sunday), "Chủ nhật 14:30");
    // Names must match exactly, including case and spacing; other braces stay as ordinary text.
    EXPECT_EQ(ShortcutVariables::expand("{Date} { date } {x} {", now, wednesday), "{Date} { date } {x} {");
    // Absent components still give text: zeros for the date, with only day and month padded to two
    // digits, and Sunday for the weekday.
    FixedCalendar missing(DateComponents{});
    EXPECT_EQ(ShortcutVariables::expand("{date} {weekday}", now, missing), "00/00/0 Chủ nhật");
}

TEST(ShortcutVariables, AreFilledWhenExpandedNotWhenBuilt) {
    ShortcutTable table(ShortcutTable::Pairs{{"hn", "hôm nay {day}"}});
    EXPECT_EQ(table.expansion("hn", now, FixedCalendar({2025, 3, 5, 0, 0, 4})), "hôm nay 05");
    EXPECT_EQ(table.expansion("hn", now, FixedCalendar({2025, 3, 6, 0, 0, 5})), "hôm nay 06");
}

TEST(ShortcutVariables, Names) {
    EXPECT_EQ(ShortcutVariables::names()[0], "{date}");
    EXPECT_EQ(ShortcutVariables::names()[5], "{year}");
    EXPECT_EQ(ShortcutVariables::weekdayNames()[6], "Thứ Bảy");
}
