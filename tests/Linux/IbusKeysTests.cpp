// How keys that IBus hands the engine read for the typing rules, and how keys the engine sends go back.
#include "Brelin/Linux/IbusKeys.h"

#include <gtest/gtest.h>
#include <ibus.h>

namespace brelin {
namespace {

// One key event as IBus reports it, keyval and state mask, with the reading expected of it. The
// name becomes part of the generated test's name, so it must be unique and hold only letters,
// digits and underscores.
struct KeyCase {
    const char* name;
    std::uint32_t keyval;
    std::uint32_t state;
    ChordModifiers modifiers;
    bool capsLock;
    bool isRelease;
    std::string text;
};

class IbusKeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(IbusKeyTranslation, ReadsWithItsModifiersAndText) {
    const KeyCase& c = GetParam();
    // The key code is the same 30 in each case and must come out unchanged, whatever the keyval
    // and state say.
    KeyPress key = IbusKeys::translate(c.keyval, 30, c.state);
    EXPECT_EQ(key, (KeyPress{c.keyval, 30, c.text, c.modifiers, c.capsLock, c.isRelease}));
    // What the engine sends back carries the same state.
    KeyPress back = IbusKeys::translate(c.keyval, 30, IbusKeys::state(key));
    // Keys are compared, not state masks: SuperLetter goes in with two mask bits for one modifier,
    // and what counts is that the state sent back reads as command again.
    EXPECT_EQ(back, key);
}

constexpr ChordModifiers none{};

// A keysym above 0x1000000 carries a Unicode scalar: 0x1001EA1 less 0x1000000 is 0x1EA1, the text
// expected. In the last case Shift is still in the modifiers, because the state that comes with
// its release has the shift bit set.
INSTANTIATE_TEST_SUITE_P(
    Keys, IbusKeyTranslation,
    ::testing::Values(
        KeyCase{"Letter", IBUS_KEY_a, 0, none, false, false, "a"},
        KeyCase{"ShiftedLetter", IBUS_KEY_A, IBUS_SHIFT_MASK, ChordModifiers::shift, false, false, "A"},
        KeyCase{"CapsLockLetter", IBUS_KEY_A, IBUS_LOCK_MASK, none, true, false, "A"},
        KeyCase{"ControlLetter", IBUS_KEY_c, IBUS_CONTROL_MASK, ChordModifiers::control, false, false, "c"},
        KeyCase{"AltLetter", IBUS_KEY_x, IBUS_MOD1_MASK, ChordModifiers::option, false, false, "x"},
        KeyCase{"SuperLetter", IBUS_KEY_x, IBUS_SUPER_MASK | IBUS_MOD4_MASK, ChordModifiers::command, false,
                false, "x"},
        KeyCase{"Space", IBUS_KEY_space, 0, none, false, false, " "},
        KeyCase{"BackSpace", IBUS_KEY_BackSpace, 0, none, false, false, "\b"},
        KeyCase{"Escape", IBUS_KEY_Escape, 0, none, false, false, "\x1b"},
        KeyCase{"Return", IBUS_KEY_Return, 0, none, false, false, "\r"},
        KeyCase{"LeftArrowTypesNothing", IBUS_KEY_Left, 0, none, false, false, ""},
        KeyCase{"NonLatinKeysym", 0x1001EA1, 0, none, false, false, "\u1EA1"},
        KeyCase{"ScalarBeyondTheBasicPlane", 0x101F600, 0, none, false, false, "\U0001F600"},
        KeyCase{"ReleaseOfALetter", IBUS_KEY_a, IBUS_RELEASE_MASK, none, false, true, "a"},
        KeyCase{"ShiftReleasedWithControlHeld", IBUS_KEY_Shift_L,
                IBUS_CONTROL_MASK | IBUS_SHIFT_MASK | IBUS_RELEASE_MASK,
                ChordModifiers{ChordModifiers::control, ChordModifiers::shift}, false, true, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(IbusKeys, keysTheEngineSendsItselfCarryTheCodeOfTheirPhysicalKey) {
    // BackSpace and the left arrow have codes of their own, while a letter gives 0.
    EXPECT_EQ(IbusKeys::keycodeOf(IBUS_KEY_BackSpace), 14u);
    EXPECT_EQ(IbusKeys::keycodeOf(IBUS_KEY_Left), 105u);
    EXPECT_EQ(IbusKeys::keycodeOf(IBUS_KEY_a), 0u);
}

} // namespace
} // namespace brelin
