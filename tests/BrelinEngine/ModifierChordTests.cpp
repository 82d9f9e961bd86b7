/*
 * Exercises a shortcut made of modifier keys alone and the set type that describes it. Each table
 * row replays a sequence of held modifiers and interruptions against a new chord and names the one
 * step at which it may fire. Firing needs the whole chord to have been held and then everything
 * released, with no other key, click or extra modifier in between.
 */
#include "BrelinEngine/ModifierChord.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

constexpr ChordModifiers none{}, ctrl = ChordModifiers::control, shift = ChordModifiers::shift,
                                 option = ChordModifiers::option, ctrlShift{ctrl, shift};

// A step is a modifier change, or an interruption (a key press or click) when `interrupt` is set.
struct Step {
    // The complete set held after the change, not the key that moved; ignored when the step is an
    // interruption.
    ChordModifiers held;
    bool interrupt = false;
};
Step key() {
    return {none, true};
}

struct ChordCase {
    const char* name;
    std::vector<Step> steps;
    int firesAt; // index of the step on which the chord fires, -1 for never
};

} // namespace

TEST(ModifierChord, FiresOnlyOnTheCleanRelease) {
    // Letting go of part of the chord neither fires nor disarms it: "shift pressed twice" fires
    // only at step 5, when nothing is held. Spoiling lasts until then too, so in the last row the
    // empty set at step 3 clears it and the second attempt fires at step 6.
    const ChordCase cases[] = {
        {"control then shift, released shift first", {{ctrl}, {ctrlShift}, {ctrl}, {none}}, 3},
        {"shift then control", {{shift}, {ctrlShift}, {shift}, {none}}, 3},
        {"a key while held", {{ctrl}, {ctrlShift}, key(), {ctrl}, {none}}, -1},
        {"an extra modifier", {{ctrl}, {ctrlShift}, {ctrlShift | option}, {ctrlShift}, {ctrl}, {none}}, -1},
        {"never armed", {{ctrl}, {none}}, -1},
        {"shift pressed twice", {{ctrl}, {ctrlShift}, {ctrl}, {ctrlShift}, {ctrl}, {none}}, 5},
        {"a key typed before", {key(), {ctrl}, {ctrlShift}, {none}}, 3},
        {"spoiled chord then a clean one",
         {{ctrl}, {ctrlShift}, key(), {none}, {ctrl}, {ctrlShift}, {none}},
         6},
    };
    for (const ChordCase& c : cases) {
        ModifierChord chord(ctrlShift);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.interrupt) {
                chord.interrupt();
                // Interruptions have no result to check, but they still count towards the index in
                // firesAt.
                continue;
            }
            EXPECT_EQ(chord.modifiersChanged(step.held), static_cast<int>(i) == c.firesAt)
                << c.name << " at step " << i;
        }
    }
}

TEST(ModifierChord, EmptyChordNeverFires) {
    ModifierChord chord(none);
    for (ChordModifiers held : {ctrl, ctrlShift, none, shift, none})
        EXPECT_FALSE(chord.modifiersChanged(held));
}

TEST(ChordModifiers, TitlesCountsAndSelection) {
    // The title follows a fixed order, whatever the order in which the modifiers were given.
    EXPECT_EQ((ChordModifiers{ChordModifiers::command, ctrl}).title(), "Control + Command");
    EXPECT_EQ(ctrlShift.title(), "Control + Shift");
    EXPECT_EQ((ChordModifiers{shift, ChordModifiers::command}).title(), "Shift + Command");
    EXPECT_EQ(none.title(), "");
    EXPECT_EQ((ChordModifiers{option, shift}).count(), 2);
    std::vector<int> raw;
    for (ChordModifiers c : ChordModifiers::selectableChords())
        raw.push_back(c.rawValue);
    // These are the two-bit combinations of 1, 2, 4 and 8, in the order offered: 3 is 1 + 2, 12 is
    // 4 + 8. The value 7 sets three bits and is refused.
    EXPECT_EQ(raw, (std::vector<int>{3, 5, 9, 6, 12, 10}));
    EXPECT_TRUE(ChordModifiers::isSelectable(ChordModifiers(6)));
    EXPECT_FALSE(ChordModifiers::isSelectable(ChordModifiers(7)));
    EXPECT_TRUE(ctrl.isSubset(ctrlShift));
    EXPECT_EQ(ctrlShift - shift, ctrl);
}
