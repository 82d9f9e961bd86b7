// Telling a client's own BackSpace apart from any other change of the text around the caret, in
// whatever unit the client counts.
#include "Brelin/Core/CaretText.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

// Two reports of the text around the caret, each with the caret position first and the other end
// of the selection second; equal positions mean there is no selection.
struct Change {
    const char* what;
    SurroundingText before;
    SurroundingText after;
    bool lostCharacterBeforeCaret;
};

// Also false when either report cannot be read as a caret position, so an unusable report counts
// as no deletion.
bool lostCharacter(const Change& change, TextOffsets offsets) {
    auto before = CaretText::from(change.before, offsets);
    auto after = CaretText::from(change.after, offsets);
    return before && after && before->lostCharacterBeforeCaret(*after);
}

TEST(CaretText, OnlyTheCharacterBeforeTheCaretGoes) {
    const Change changes[] = {
        {"the space after a word", {"viêt ", 5, 5}, {"viêt", 4, 4}, true},
        {"a character in the middle", {"ab cd", 3, 3}, {"abcd", 2, 2}, true},
        {"a character of two scalars", {"ve\u0302 x", 3, 3}, {"v x", 1, 1}, true},
        {"only the mark of a character of two scalars", {"ve\u0302", 3, 3}, {"ve", 2, 2}, false},
        {"nothing", {"viêt ", 5, 5}, {"viêt ", 5, 5}, false},
        {"the caret moved back without deleting", {"viêt ", 5, 5}, {"viêt ", 4, 4}, false},
        {"the caret moved elsewhere", {"viêt ", 5, 5}, {"iêt ", 0, 0}, false},
        {"two characters", {"viêt ", 5, 5}, {"viê", 3, 3}, false},
        {"the character after the caret", {"ab", 1, 1}, {"a", 1, 1}, false},
        {"text after the caret changed too", {"a b", 2, 2}, {"ac", 1, 1}, false},
        {"a selection before", {"viêt ", 5, 3}, {"viê", 3, 3}, false},
        {"a selection after", {"viêt ", 5, 5}, {"viêt", 4, 0}, false},
        {"at the start of the text", {"ab", 0, 0}, {"ab", 0, 0}, false},
        {"a caret beyond the text", {"ab", 7, 7}, {"a", 6, 6}, false},
    };
    for (const Change& change : changes)
        EXPECT_EQ(lostCharacter(change, TextOffsets::characters), change.lostCharacterBeforeCaret)
            << change.what;
}

TEST(CaretText, positionsInBytesAreReadAsBytes) {
    // "đây việt " has 9 characters but 13 bytes: đ and â take two each and ệ takes three. Deleting
    // the space moves the caret from 13 to 12.
    EXPECT_TRUE(lostCharacter({"", {"đây việt ", 13, 13}, {"đây việt", 12, 12}, true}, TextOffsets::bytes));
    // The same report read as characters puts the caret past the end.
    EXPECT_FALSE(
        lostCharacter({"", {"đây việt ", 13, 13}, {"đây việt", 12, 12}, true}, TextOffsets::characters));
    // A byte position inside a character is no position at all.
    EXPECT_EQ(CaretText::from({"việt", 3, 3}, TextOffsets::bytes), std::nullopt);
    // Byte 5 lies just after the three bytes of ệ, so the text splits into "việ" and "t". The
    // other end at 2 differs from the caret, which sets the selection flag.
    EXPECT_EQ(CaretText::from({"việt", 5, 2}, TextOffsets::bytes), (CaretText{"việ", "t", true}));
}

// Behind GNOME Shell the unit is bytes even where the position would fit as characters. Elsewhere
// the position decides: "việt" has 4 characters, so 4 is read as characters, and 6, its length in
// bytes, can only be bytes.
TEST(CaretText, theUnitIsBytesBehindGnomeShellAndWhereverTheCaretLiesPastTheCharacters) {
    EXPECT_EQ(offsetsOf(ClientToolkit::gnomeShell, {"ab", 1, 1}), TextOffsets::bytes);
    EXPECT_EQ(offsetsOf(ClientToolkit::gtk3, {"việt", 4, 4}), TextOffsets::characters);
    EXPECT_EQ(offsetsOf(ClientToolkit::unknown, {"việt", 6, 6}), TextOffsets::bytes);
}

// One other letter among the bullets is enough to make the text ordinary, and an empty field does
// not count as hidden.
TEST(CaretText, onlyBulletsMeanHiddenText) {
    EXPECT_TRUE(showsOnlyHiddenText({"•••", 3, 3}));
    EXPECT_TRUE(showsOnlyHiddenText({"●●", 2, 2}));
    EXPECT_TRUE(showsOnlyHiddenText({"∗", 1, 1}));
    EXPECT_FALSE(showsOnlyHiddenText({"", 0, 0}));
    EXPECT_FALSE(showsOnlyHiddenText({"••a", 3, 3}));
}

} // namespace
} // namespace brelin
