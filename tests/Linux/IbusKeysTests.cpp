// How keys that IBus hands the engine read as the events the keyboard tap understands.
#include "Brelin/Linux/IbusKeys.h"

#include <gtest/gtest.h>
#include <ibus.h>

namespace brelin {
namespace {

struct KeyCase {
    const char* name;
    std::uint32_t keyval;
    std::uint32_t state;
    TranslatedKey::Kind kind;
    std::uint16_t keyCode;
    EventFlags flags;
    std::u16string text;
};

using Kind = TranslatedKey::Kind;

class IbusKeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(IbusKeyTranslation, ReadsAsTheTapExpects) {
    const KeyCase& key = GetParam();
    TranslatedKey translated = IbusKeys::translate(key.keyval, key.state);
    EXPECT_EQ(translated.kind, key.kind);
    if (key.kind == Kind::passUntouched)
        return;
    EXPECT_EQ(translated.event.type,
              key.kind == Kind::modifier ? EventType::flagsChanged : EventType::keyDown);
    EXPECT_EQ(translated.event.keyCode, key.keyCode);
    EXPECT_EQ(translated.event.flags, key.flags);
    EXPECT_EQ(translated.event.unicodeString, key.text);
}

constexpr std::uint16_t none = IbusKeys::noKeyCode;

INSTANTIATE_TEST_SUITE_P(
    Keys, IbusKeyTranslation,
    ::testing::Values(
        KeyCase{"Letter", IBUS_KEY_a, 0, Kind::keyDown, none, 0, u"a"},
        KeyCase{"ShiftedLetter", IBUS_KEY_A, IBUS_SHIFT_MASK, Kind::keyDown, none, eventFlags::shift, u"A"},
        KeyCase{"CapsLockLetter", IBUS_KEY_A, IBUS_LOCK_MASK, Kind::keyDown, none, eventFlags::capsLock,
                u"A"},
        KeyCase{"ControlLetter", IBUS_KEY_c, IBUS_CONTROL_MASK, Kind::keyDown, none, eventFlags::control,
                u"c"},
        KeyCase{"AltLetter", IBUS_KEY_x, IBUS_MOD1_MASK, Kind::keyDown, none, eventFlags::option, u"x"},
        KeyCase{"SuperLetter", IBUS_KEY_x, IBUS_SUPER_MASK | IBUS_MOD4_MASK, Kind::keyDown, none,
                eventFlags::command, u"x"},
        KeyCase{"Digit", IBUS_KEY_6, 0, Kind::keyDown, none, 0, u"6"},
        KeyCase{"Space", IBUS_KEY_space, 0, Kind::keyDown, keyCodes::space, 0, u" "},
        KeyCase{"BackSpace", IBUS_KEY_BackSpace, 0, Kind::keyDown, keyCodes::deleteBackward, 0, u"\b"},
        KeyCase{"Escape", IBUS_KEY_Escape, 0, Kind::keyDown, keyCodes::escape, 0, u"\x1b"},
        KeyCase{"Return", IBUS_KEY_Return, 0, Kind::keyDown, keyCodes::returnKey, 0, u"\r"},
        KeyCase{"LeftArrowTypesNothing", IBUS_KEY_Left, 0, Kind::keyDown, keyCodes::leftArrow, 0, u""},
        KeyCase{"NonLatinKeysym", 0x1001EA1, 0, Kind::keyDown, none, 0, u"\u1EA1"},
        KeyCase{"ScalarBeyondTheBasicPlane", 0x101F600, 0, Kind::keyDown, none, 0, u"\U0001F600"},
        KeyCase{"ReleaseOfALetter", IBUS_KEY_a, IBUS_RELEASE_MASK, Kind::passUntouched, 0, 0, u""},
        KeyCase{"ShiftPressed", IBUS_KEY_Shift_L, 0, Kind::modifier, 0, eventFlags::shift, u""},
        KeyCase{"ShiftPressedWithControlHeld", IBUS_KEY_Shift_R, IBUS_CONTROL_MASK, Kind::modifier, 0,
                eventFlags::control | eventFlags::shift, u""},
        KeyCase{"ShiftReleasedWithControlHeld", IBUS_KEY_Shift_L,
                IBUS_CONTROL_MASK | IBUS_SHIFT_MASK | IBUS_RELEASE_MASK, Kind::modifier, 0,
                eventFlags::control, u""},
        KeyCase{"ControlReleased", IBUS_KEY_Control_L, IBUS_CONTROL_MASK | IBUS_RELEASE_MASK, Kind::modifier,
                0, 0, u""},
        KeyCase{"AltPressed", IBUS_KEY_Alt_L, 0, Kind::modifier, 0, eventFlags::option, u""},
        KeyCase{"SuperPressed", IBUS_KEY_Super_L, 0, Kind::modifier, 0, eventFlags::command, u""},
        KeyCase{"CapsLockIsALockNotAChordKey", IBUS_KEY_Caps_Lock, 0, Kind::passUntouched, 0, 0, u""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(IbusKeys, ScalarsBecomeKeySymbolsThatTypeThem) {
    for (char32_t scalar : {U'a', U'ệ', U'đ', U'\U0001F600'}) {
        std::uint32_t keyval = IbusKeys::keyvalForScalar(scalar);
        EXPECT_EQ(ibus_keyval_to_unicode(keyval), scalar);
    }
}

} // namespace
} // namespace brelin
