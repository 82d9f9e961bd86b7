/*
 * Checks two small value records, a shortcut and a dictionary word: when each counts as blank, and
 * which of their fields take part in equality. Records are built in place with random identifiers,
 * so the blank checks also show that having an identifier does not make a record non-blank.
 */
#include "BrelinShared/DictionaryWord.h"
#include "BrelinShared/Shortcut.h"

#include <gtest/gtest.h>

using namespace brelin;

TEST(Shortcut, IsBlankOnlyWhenKeyAndExpansionAreBothBlank) {
    struct Case {
        const char* key;
        const char* expansion;
        bool isBlank;
    };
    for (const Case& c : {
             Case{"", "", true},
             Case{"  ", "\t\n", true},
             Case{"\u00A0", "\u3000", true}, // white space beyond ASCII
             Case{"vn", "", false},
             Case{"", "Việt Nam", false},
             Case{" ", "x", false},
         })
        EXPECT_EQ((Shortcut{Uuid::random(), c.key, c.expansion}.isBlank()), c.isBlank)
            << '"' << c.key << "\" \"" << c.expansion << '"';
}

TEST(DictionaryWord, IsBlankWhenEmptyOrOnlyWhiteSpace) {
    EXPECT_TRUE((DictionaryWord{Uuid::random(), ""}.isBlank()));
    EXPECT_TRUE((DictionaryWord{Uuid::random(), "   "}.isBlank()));
    EXPECT_FALSE((DictionaryWord{Uuid::random(), "Krông"}.isBlank()));
    EXPECT_FALSE((DictionaryWord{Uuid::random(), " a "}.isBlank()));
}

TEST(Records, CompareEveryField) {
    // The identifier is shared on purpose: with a random one per record, the comparisons below
    // would differ whatever the text held.
    Uuid id = Uuid::random();
    Shortcut shortcut{id, "vn", "Việt Nam"};
    EXPECT_EQ(shortcut, (Shortcut{id, "vn", "Việt Nam"}));
    EXPECT_NE(shortcut, (Shortcut{Uuid::random(), "vn", "Việt Nam"}));
    // Text compares exactly, so letter case and accents count.
    EXPECT_NE(shortcut, (Shortcut{id, "VN", "Việt Nam"}));
    EXPECT_NE(shortcut, (Shortcut{id, "vn", "Viet Nam"}));
    EXPECT_NE((DictionaryWord{id, "cos"}), (DictionaryWord{id, "có"}));
}
