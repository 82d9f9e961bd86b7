// How keys that fcitx5 hands the addon read for the typing rules, and how keys the rules send go back.
#include "Brelin/Fcitx5/FcitxKeys.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

// One row of the table: what fcitx5 reports for a key, and the KeyPress that translate must make
// of it. The name becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct KeyCase {
    const char* name;
    fcitx::KeySym sym;
    fcitx::KeyStates states;
    bool isRelease;
    KeyPress expected;
};

// Builds the expected key with code 38, the code the parameterized test also gives fcitx::Key, so
// a row spells out just what differs.
KeyPress press(std::uint32_t keysym, std::string text, ChordModifiers modifiers = {}, bool capsLock = false,
               bool isRelease = false) {
    return KeyPress{keysym, 38, std::move(text), modifiers, capsLock, isRelease};
}

class FcitxKeyTranslation : public ::testing::TestWithParam<KeyCase> {};

// Each row is read once from fcitx5's form. A press is then turned back with keyOf and read again,
// which must change nothing.
TEST_P(FcitxKeyTranslation, ReadsWithItsModifiersAndText) {
    const KeyCase& c = GetParam();
    KeyPress key = FcitxKeys::translate(fcitx::Key(c.sym, c.states, 38), c.isRelease);
    EXPECT_EQ(key, c.expected);
    // What the rules send back reads the same.
    if (!c.isRelease) {
        // A fcitx::Key does not say whether it is pressed or released, so releases skip this round
        // trip and false is passed here. For LowerSymbolWithShiftHeld the first reading has turned
        // v into V, so the trip starts from V with Shift and must end there.
        EXPECT_EQ(FcitxKeys::translate(FcitxKeys::keyOf(key), false), key);
    }
}

using fcitx::KeyState;
constexpr ChordModifiers shift = ChordModifiers::shift;

// For Latin letters the case follows the modifiers, not the symbol handed over: O with nothing
// held reads as o, and Shift together with CapsLock gives a. Other symbols stay as they come, such
// as ^ with Shift. In the last row the released Shift still counts among the modifiers, because
// the states passed in include it.
INSTANTIATE_TEST_SUITE_P(
    Keys, FcitxKeyTranslation,
    ::testing::Values(
        KeyCase{"Letter", FcitxKey_a, fcitx::KeyStates(), false, press('a', "a")},
        KeyCase{"ShiftedLetter", FcitxKey_A, KeyState::Shift, false, press('A', "A", shift)},
        KeyCase{"CapsLockLetter", FcitxKey_A, KeyState::CapsLock, false, press('A', "A", {}, true)},
        KeyCase{"ShiftWithCapsLockTypesLowerCase", FcitxKey_a,
                fcitx::KeyStates{KeyState::Shift, KeyState::CapsLock}, false, press('a', "a", shift, true)},
        // fcitx5's XIM bridge can hand over a symbol of another level than the event's modifiers say.
        KeyCase{"LowerSymbolWithShiftHeld", FcitxKey_v, KeyState::Shift, false, press('V', "V", shift)},
        KeyCase{"UpperSymbolWithNothingHeld", FcitxKey_O, fcitx::KeyStates(), false, press('o', "o")},
        KeyCase{"ControlLetter", FcitxKey_c, KeyState::Ctrl, false, press('c', "c", ChordModifiers::control)},
        KeyCase{"AltLetter", FcitxKey_x, KeyState::Alt, false, press('x', "x", ChordModifiers::option)},
        KeyCase{"SuperLetter", FcitxKey_x, KeyState::Super, false, press('x', "x", ChordModifiers::command)},
        KeyCase{"ShiftedDigitKeepsItsSymbol", FcitxKey_asciicircum, KeyState::Shift, false,
                press('^', "^", shift)},
        KeyCase{"Space", FcitxKey_space, fcitx::KeyStates(), false, press(' ', " ")},
        KeyCase{"BackSpace", FcitxKey_BackSpace, fcitx::KeyStates(), false, press(keysyms::backSpace, "\b")},
        KeyCase{"LeftArrowTypesNothing", FcitxKey_Left, fcitx::KeyStates(), false, press(keysyms::left, "")},
        KeyCase{"NonLatinKeysym", static_cast<fcitx::KeySym>(0x1001EA1), fcitx::KeyStates(), false,
                press(0x1001EA1, "\u1EA1")},
        KeyCase{"ReleaseOfALetter", FcitxKey_a, fcitx::KeyStates(), true, press('a', "a", {}, false, true)},
        KeyCase{"ShiftReleasedWithControlHeld", FcitxKey_Shift_L,
                fcitx::KeyStates{KeyState::Ctrl, KeyState::Shift}, true,
                press(keysyms::shiftLeft, "", ChordModifiers{ChordModifiers::control, shift}, false, true)}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// X11 key codes: a client over XIM drops a key that comes without one.
TEST(FcitxKeys, keysTheRulesSendThemselvesCarryTheCodeOfTheirPhysicalKey) {
    // KeyPress::named is given a keysym and no code, so 22 and 113 cannot come from an earlier key
    // event.
    EXPECT_EQ(FcitxKeys::keyOf(KeyPress::named(keysyms::backSpace)).code(), 22);
    EXPECT_EQ(FcitxKeys::keyOf(KeyPress::named(keysyms::left)).code(), 113);
    // This key already has a code, and keyOf must hand on that same 38.
    KeyPress typed = press('a', "a");
    EXPECT_EQ(FcitxKeys::keyOf(typed).code(), 38);
}

} // namespace
} // namespace brelin
