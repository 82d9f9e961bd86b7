// Telling a client's own BackSpace apart from any other change of the text around the caret.
#include "Brelin/Linux/SurroundingText.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

struct Change {
    const char* what;
    SurroundingText before;
    SurroundingText after;
    bool lostCharacterBeforeCaret;
};

TEST(SurroundingText, OnlyTheCharacterBeforeTheCaretGoes) {
    // Losing a whole character may move the caret by more than one: e with its mark goes from 3 to
    // 1, while losing the mark alone, 3 to 2, doesn't count. The text after the caret must stay
    // the same, so "a b" becoming "ac" fails although the caret moved back by one.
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
        EXPECT_EQ(change.before.lostCharacterBeforeCaret(change.after), change.lostCharacterBeforeCaret)
            << change.what;
}

} // namespace
} // namespace brelin
