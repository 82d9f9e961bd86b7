/*
 * Pins down the small value types the engine hands around: how an edit unfolds into key strokes,
 * how a key string becomes a letter, which marks a base really shows, and which action an input
 * method ties to a key. The tests share no state and compare whole values, so a changed field
 * fails an equality. Key lookups return a pointer, and null means the key has no action.
 */
#include "BrelinEngine/InputMethod.h"
#include "BrelinEngine/KeystrokeAction.h"
#include "BrelinEngine/Letter.h"

#include <gtest/gtest.h>

using namespace brelin;

TEST(KeystrokeAction, ExpandsIntoStrokesForEachDeletionStyle) {
    using S = KeyStroke;
    // The count 2 turns into two backspaces and the text follows as one stroke.
    // selectThenBackspace puts a single selection in front and still sends both backspaces, so
    // three strokes become four.
    auto replace = KeystrokeAction::replace(2, "ệ", false);
    EXPECT_EQ(replace.keyStrokes(DeletionStyle::backspace),
              (std::vector<S>{S::backspace(), S::backspace(), S::text("ệ")}));
    EXPECT_EQ(replace.keyStrokes(DeletionStyle::selectThenBackspace),
              (std::vector<S>{S::selectPreviousCharacter(), S::backspace(), S::backspace(), S::text("ệ")}));

    // With nothing to delete, neither style sends a selection. A selection with no backspace after
    // it would let the typed text overwrite the previous character.
    auto insertOnly = KeystrokeAction::replace(0, "V", false);
    for (auto style : {DeletionStyle::backspace, DeletionStyle::selectThenBackspace})
        EXPECT_EQ(insertOnly.keyStrokes(style), std::vector<S>{S::text("V")});

    // Empty text adds no text stroke, so the list ends with the last backspace.
    auto deleteOnly = KeystrokeAction::replace(1, "", true);
    EXPECT_EQ(deleteOnly.keyStrokes(DeletionStyle::backspace), std::vector<S>{S::backspace()});
    EXPECT_EQ(deleteOnly.keyStrokes(DeletionStyle::selectThenBackspace),
              (std::vector<S>{S::selectPreviousCharacter(), S::backspace()}));

    EXPECT_TRUE(KeystrokeAction::passThrough().keyStrokes(DeletionStyle::selectThenBackspace).empty());
}

TEST(Letter, FromKeyTakesTheKeyLiterally) {
    EXPECT_EQ(Letter::fromKey("A"), Letter(U'a', std::nullopt, true));
    EXPECT_EQ(Letter::fromKey("1"), Letter(U'1', std::nullopt, false));
    EXPECT_EQ(Letter::fromKey("["), Letter(U'[', std::nullopt, false));
    // The key keeps đ as a base of its own without a mark, whereas VietnameseCharacters::parse
    // splits the same character into d and a stroke.
    EXPECT_EQ(Letter::fromKey("Đ"), Letter(U'đ', std::nullopt, true));
}

TEST(Letter, PlainAppliesOnlyTheMarksTheBaseTakes) {
    EXPECT_EQ(Letter(U'o', Mark::horn, false).plain(), U'ơ');
    EXPECT_EQ(Letter(U'd', Mark::stroke, false).plain(), U'đ');
    // A mark the base cannot carry is dropped, not reported, and the bare base comes back.
    EXPECT_EQ(Letter(U'i', Mark::circumflex, false).plain(), U'i');
    EXPECT_EQ(Letter(U'u', Mark::circumflex, false).plain(), U'u');
    EXPECT_EQ(Letter(U'a', std::nullopt, false).plain(), U'a');
    // The upper-case flag has no effect here: the result is ă, not Ă.
    EXPECT_EQ(Letter(U'a', Mark::breve, true).plain(), U'ă');
}

TEST(InputMethod, RawValues) {
    EXPECT_EQ(fromRawValue<InputMethod>("vni"), InputMethod::vni);
    EXPECT_EQ(fromRawValue<InputMethod>("telex"), InputMethod::telex);
    EXPECT_EQ(fromRawValue<InputMethod>("VNI"), std::nullopt);
    EXPECT_EQ(fromRawValue<InputMethod>(""), std::nullopt);
    EXPECT_EQ(rawValue(InputMethod::vni), "vni");
    ASSERT_EQ(allCases<InputMethod>().size(), 2u);
    EXPECT_EQ(allCases<InputMethod>()[0], InputMethod::telex);
}

TEST(InputMethod, KeyMaps) {
    EXPECT_EQ(actionCount(InputMethod::telex), 11u);
    EXPECT_EQ(actionCount(InputMethod::vni), 10u);
    // A missing entry has to stop the test here, because the next line dereferences the pointer.
    ASSERT_NE(action(InputMethod::telex, U's'), nullptr);
    EXPECT_EQ(*action(InputMethod::telex, U's'), KeyAction{KeyAction::SetTone{Tone::acute}});
    // Only the lower-case key is mapped, so the case must be folded before the lookup.
    EXPECT_EQ(action(InputMethod::telex, U'S'), nullptr);
    EXPECT_EQ(action(InputMethod::telex, U'q'), nullptr);
    EXPECT_EQ(action(InputMethod::telex, U'6'), nullptr);
    EXPECT_EQ(*action(InputMethod::vni, U'6'), KeyAction{KeyAction::Circumflex{U"aeo"}});
    EXPECT_EQ(action(InputMethod::vni, U'w'), nullptr);
    // Telex puts horn and breve on the one key w, so all three flags are set. VNI splits them: 7
    // sets only the first flag and 8 only the second.
    EXPECT_EQ(*action(InputMethod::telex, U'w'), (KeyAction{KeyAction::HornOrBreve{true, true, true}}));
    EXPECT_EQ(*action(InputMethod::vni, U'7'), (KeyAction{KeyAction::HornOrBreve{true, false, false}}));
    EXPECT_EQ(*action(InputMethod::vni, U'8'), (KeyAction{KeyAction::HornOrBreve{false, true, false}}));
    EXPECT_EQ(*action(InputMethod::vni, U'0'), KeyAction{KeyAction::ClearTone{}});
    EXPECT_EQ(*action(InputMethod::telex, U'd'), KeyAction{KeyAction::Stroke{}});
}

TEST(InputMethod, TelexHornedBrackets) {
    // The second field tells the shifted bracket from the plain one: { gives the same o as [, but
    // with true.
    EXPECT_EQ(*telexHornedBracket(U'['), (HornedBracket{U'o', false}));
    EXPECT_EQ(*telexHornedBracket(U']'), (HornedBracket{U'u', false}));
    EXPECT_EQ(*telexHornedBracket(U'{'), (HornedBracket{U'o', true}));
    EXPECT_EQ(*telexHornedBracket(U'}'), (HornedBracket{U'u', true}));
    EXPECT_EQ(telexHornedBracket(U'('), nullptr);
}
