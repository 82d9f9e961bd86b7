/*
 * Checks that identifiers parse from the hyphenated form only, print in upper case, and compare
 * and order by their bytes. The random ones must also survive a round through text.
 */
#include "BrelinShared/Uuid.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace brelin;

TEST(Uuid, ReadsEitherCaseAndWritesUpperCase) {
    auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    auto upper = Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(lower->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(lower->bytes[0], 0xE6);
    EXPECT_EQ(lower->bytes[15], 0x5F);
}

TEST(Uuid, RefusesEverythingButTheStandardForm) {
    // Several of these are 36 characters long, as a valid one is, among them the last with its
    // leading space, so a check of the length alone would not refuse them.
    for (const char* text : {
             "",
             "E621E1F8C36C495A93FC0C247A3E6E5F",       // no hyphens
             "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", // braces
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",    // one digit short
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",  // one digit too many
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",   // not a hex digit
             "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",   // wrong separator
             " E621E1F8-C36C-495A-93FC-0C247A3E6E5",   // leading space
         })
        EXPECT_FALSE(Uuid::parse(text)) << text;
}

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        Uuid uuid = Uuid::random();
        // In a random UUID the upper half of byte 6 holds the version, 4, and the top two bits of
        // byte 8 hold the variant, binary 10.
        EXPECT_EQ(uuid.bytes[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes[8] >> 6, 2);
        EXPECT_EQ(Uuid::parse(uuid.string()), uuid);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, OrdersByBytes) {
    // The two differ in the last two bytes, 00 FF against 01 00. Comparing from the last byte
    // backwards would reverse the result.
    auto small = Uuid::parse("00000000-0000-0000-0000-0000000000FF");
    auto large = Uuid::parse("00000000-0000-0000-0000-000000000100");
    ASSERT_TRUE(small && large);
    EXPECT_LT(*small, *large);
    EXPECT_NE(*small, *large);
}
