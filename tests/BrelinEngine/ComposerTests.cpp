/*
 * Feeds strings of keystrokes to a Composer and compares the text that comes out with the text a
 * user should see. Most tests are tables: each row goes through a composer of its own, one byte
 * per key, and the result is the committed text, any key that closed a word, and the word still
 * open. A row ending in a space therefore checks the finished word, while a row without one checks
 * the word as drawn during typing. The remaining tests hold one Composer across several keys,
 * because they check the result of each call, deletion, or the state left after a commit.
 */
#include "BrelinEngine/Composer.h"
#include "tests/BrelinEngine/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace brelin;
using brelin::testing::configuration;
using brelin::testing::FixedCalendar;
using brelin::testing::typeKeys;
using brelin::testing::vni;

namespace {

// One row of a table. The keys are split into bytes, so a key outside ASCII can't be written here
// and needs a direct call to type. Rows that name no configuration run under the standard one,
// which is Telex with the spelling check on.
struct KeysCase {
    const char* keys;
    const char* expected;
    Configuration config = Configuration::standard();
};

// Uses EXPECT rather than ASSERT, so one failing row doesn't hide the ones after it; the keys are
// printed because all the rows share one source line.
void expectTyped(std::initializer_list<KeysCase> cases) {
    for (const KeysCase& c : cases)
        EXPECT_EQ(typeKeys(c.keys, c.config), c.expected) << "keys: " << c.keys;
}

void literalWord(Configuration& c, const char* word) {
    c.literalWords.edit().insert(word);
}

} // namespace

// The second a draws "â", and a third takes the mark back and stays as a letter, giving "aa". With
// cancelling off the third a is simply added, "âa", but no syllable looks like that, so the
// closing space turns the word back into its keys, "aaa ". The mark key also reaches back over a
// final consonant ("tuana"), yet leaves "toaa" alone.
TEST(Composer, Circumflex) {
    auto noCancel = configuration([](Configuration& c) { c.cancelsMarkOnRepeat = false; });
    expectTyped({
        {"aaa ", "aaa ", noCancel},
        {"aa", "â"},
        {"aaa", "aa"},
        {"aaaa", "aaa"},
        {"aaa", "âa", noCancel},
        {"tuana", "tuân"},
        {"toaa", "toaa"},
        {"ae", "ae"},
        {"vieet", "viêt"},
    });
}

// A d at the end of "dangd" strokes the first letter unless strokesOnlyAdjacentD is set. That
// option limits only the Telex letter: the VNI digit 9 still reaches back to the d from the end of
// the word.
TEST(Composer, Stroke) {
    auto adjacent = configuration([](Configuration& c) { c.strokesOnlyAdjacentD = true; });
    expectTyped({
        {"dd", "đ"},
        {"ddd", "dd"},
        {"dangd", "đang"},
        {"dangd", "dangd", adjacent},
        {"ddang", "đang", adjacent},
        {"dang9", "đang", vni()},
        {"dang9", "đang", vni([](Configuration& c) { c.strokesOnlyAdjacentD = true; })},
        {"ddr", "đr"},
        {"dda", "đa"},
        {"ddd ", "dd "},
    });
}

// In "uo" the horn depends on what follows. "thuow" marks only the o, and the n of "thuowng" then
// brings the horn to the u as well, giving "thương". The order of keys doesn't matter: "truongw"
// puts both horns on at the end, and "uwoc" passes the horn from u to o.
TEST(Composer, HornAndBreve) {
    expectTyped({
        {"ow", "ơ"},
        {"uw", "ư"},
        {"aw", "ă"},
        {"huow", "huơ"},
        {"thuow", "thuơ"},
        {"thuowng", "thương"},
        {"truongw", "trương"},
        {"uwoc", "ươc"},
        {"ew", "ew"},
        {"uww", "uw"},
        {"muaw", "mưa"},
    });
}

// A w with no vowel to mark becomes "ư" itself, and a second w turns it back into one plain "w".
// So "www" shows "ww", one letter fewer than the keys typed. In "ew" there is a vowel that can't
// take the mark, and the w stays a letter.
TEST(Composer, StandaloneW) {
    auto noW = configuration([](Configuration& c) { c.convertsStandaloneW = false; });
    expectTyped({
        {"w", "ư"},
        {"W", "Ư"},
        {"tw", "tư"},
        {"ww", "w"},
        {"www", "ww"},
        {"tww", "tw"},
        {"w", "w", noW},
        {"tw", "tw", noW},
        {"wng", "ưng"},
        {"nhw", "như"},
        {"kw", "kư"},
        {"ew", "ew"},
    });
}

// A digit that can't mark anything stays in the text: "7" has no vowel before it, and "oe6" has
// one that takes no circumflex there, unlike "ue6". A repeated digit undoes its mark and appears
// once, so "a66" gives "a6".
TEST(Composer, VniMarks) {
    expectTyped({
        {"a6", "â", vni()},
        {"a66", "a6", vni()},
        {"ue6", "uê", vni()},
        {"oe6", "oe6", vni()},
        {"uo7ng", "ương", vni()},
        {"a8", "ă", vni()},
        {"7", "7", vni()},
        {"u7", "ư", vni()},
        {"o77", "o7", vni()},
    });
}

// A bracket vowel follows the same "uo" rule as w: "t]o" keeps a plain o until the n of "t]on"
// gives it the horn. The last row sets the option under VNI, where it has no effect.
TEST(Composer, HornedBrackets) {
    auto brackets = configuration([](Configuration& c) { c.bracketsTypeHornedVowels = true; });
    expectTyped({
        {"t[", "tơ", brackets},
        {"]", "ư", brackets},
        {"{", "Ơ", brackets},
        {"}", "Ư", brackets},
        {"t]o", "tưo", brackets},
        {"t]on", "tươn", brackets},
        {"t[", "t[", Configuration::standard()},
        {"t[", "t[", vni([](Configuration& c) { c.bracketsTypeHornedVowels = true; })},
    });
}

// The spelling check acts in full only when the word ends: "text" shows "tẽt" while open and falls
// back to "text" at the space. A kept word is matched without regard to case and keeps the typed
// case, so "kroong " gives "krông ". It is matched whole, so adding a tone, as in "kroongs ",
// loses the exemption.
TEST(Composer, SpellingCheckAndKeptWords) {
    auto kept = configuration([](Configuration& c) { c.keptWords = VietnameseWordList({"Krông"}); });
    auto noSpelling = configuration([](Configuration& c) { c.checksSpelling = false; });
    expectTyped({
        {"kroong ", "kroong "},
        {"kroong ", "krông ", kept},
        {"Kroong ", "Krông ", kept},
        {"kroongs ", "kroongs ", kept},
        {"kroong", "krông", noSpelling},
        {"text", "tẽt"},
        {"text ", "text "},
        {"text ", "tẽt ", noSpelling},
        {"hello ", "hello "},
        {"bacf", "bacf"},
        {"bacs", "bác"},
        {"tooi", "tôi"},
        {"ooi", "ôi"},
        {"tuowng", "tương"},
        {"tuowng ", "tương "},
    });
}

// A second tone key replaces the first ("asf"), and z removes it, but stays a letter when there is
// no tone to remove ("az"). The modern option matters only for open syllables such as "hòa" and
// "hoà"; with a final n both styles give "hoàn". No circumflex is supplied for the user: "vietj"
// stays "viẹt".
TEST(Composer, Tones) {
    auto noCancel = configuration([](Configuration& c) { c.cancelsMarkOnRepeat = false; });
    auto modern = configuration([](Configuration& c) { c.usesModernTonePlacement = true; });
    expectTyped({
        {"as", "á"},
        {"ass", "as"},
        {"asss", "ass"},
        {"ass", "ás", noCancel},
        {"asf", "à"},
        {"asz", "a"},
        {"az", "az"},
        {"hoaf", "hòa"},
        {"hoaf", "hoà", modern},
        {"hoafn", "hoàn"},
        {"hoafn", "hoàn", modern},
        {"ass ", "ass ", noCancel},
        {"ts", "ts"},
        {"vieetj", "việt"},
        {"vietj", "viẹt"},
        {"nguwowif", "người"},
        {"Vieetj", "Việt"},
        {"VIEETJ", "VIỆT"},
        {"thuyeenf", "thuyền"},
        {"gif", "gì"},
        {"giuwx", "giữ"},
        {"quoocs", "quốc"},
    });
}

TEST(Composer, VniTonesCommitAtOnceOnARepeatedDigit) {
    expectTyped({{"a1", "á", vni()}, {"a11", "a1", vni()}, {"b1", "b1", vni()}, {"Vie65t", "Việt", vni()}});
    Composer composer(vni());
    // With no word open a digit has nothing to act on, so it is refused, and type returns an empty
    // commit that leaves the key to the application.
    EXPECT_FALSE(composer.accepts("1"));
    EXPECT_EQ(composer.type("1"), TypingResult::commit("", false));
    EXPECT_EQ(composer.type("a"), TypingResult::composing());
    EXPECT_EQ(composer.type("1"), TypingResult::composing());
    // The repeated digit is already the last character of "a1", so the commit consumes the key. If
    // it were passed on as well, the user would see "a11".
    EXPECT_EQ(composer.type("1"), TypingResult::commit("a1", true));
    EXPECT_TRUE(composer.isEmpty());
}

// A literal word can be listed either as its keys, "cos", or as the drawn word, "có"; both make
// "cos " come out as typed. In "ass " the user has cancelled the tone, so the word ends as the
// drawn "as" and not as its three keys.
TEST(Composer, FinishedWordsAndLiteralWords) {
    auto cos = configuration([](Configuration& c) { literalWord(c, "cos"); });
    auto co = configuration([](Configuration& c) { literalWord(c, "có"); });
    expectTyped({
        {"text ", "text "},
        {"vieetj ", "việt "},
        {"ddr ", "đr "},
        {"cos ", "cos ", cos},
        {"cos ", "cos ", co},
        {"Cos ", "Cos ", cos},
        {"cos ", "có "},
        {"ass ", "as "},
    });
}

// Expansion looks up the drawn word, so "ddc" finds the entry for "đc", and the case of the typed
// word carries over: "VN" gives "VIỆT NAM". Spaces, punctuation and a return trigger it. A digit
// closes the word without expanding it, and an open word is left as it is.
TEST(Composer, ShortcutsExpandWhenAWordEnds) {
    auto vn = configuration([](Configuration& c) {
        c.shortcuts = ShortcutTable(ShortcutTable::Pairs{{"vn", "Việt Nam"}, {"đc", "được"}});
    });
    expectTyped({
        {"vn ", "Việt Nam ", vn},
        {"vn.", "Việt Nam.", vn},
        {"vn,", "Việt Nam,", vn},
        {"vn\r", "Việt Nam\r", vn},
        {"vn1", "vn1", vn},
        {"Vn ", "Việt Nam ", vn},
        {"VN ", "VIỆT NAM ", vn},
        {"ddc ", "được ", vn},
        {"vn", "vn", vn},
    });
}

TEST(Composer, ShortcutVariablesUseTheComposersClock) {
    auto year = configuration([](Configuration& c) {
        c.shortcuts = ShortcutTable(ShortcutTable::Pairs{{"nam", "năm {year}"}});
    });
    auto calendar = std::make_shared<FixedCalendar>(DateComponents{1999, 1, 2, 3, 4, 7});
    // FixedCalendar ignores the instant it is given, so the clock can return an empty one; the
    // year comes from the first date component.
    Composer composer(
        year, [] { return Instant{}; }, calendar);
    for (char key : std::string("nam"))
        composer.type(std::string(1, key));
    EXPECT_EQ(composer.type(" "), TypingResult::commit("năm 1999", false));
}

// One deletion removes one drawn letter with its marks, however many keys made it: "đá" from
// "ddas" leaves "đ". A tone goes only if its letter goes. That is why "hoaf" leaves "hò" in the
// old placement but "ho" in the modern one, where the tone sat on the a.
TEST(Composer, DeleteBackwardDropsTheTypedKeysAndMovesTheTone) {
    struct Case {
        const char* keys;
        int deletes;
        const char* text;
        bool modern = false;
    };
    const Case cases[] = {
        {"vieetj", 1, "việ"},    {"vieetj", 2, "vi"}, {"hoaf", 1, "hò"},
        {"hoaf", 1, "ho", true}, {"as", 1, ""},       {"ddas", 1, "đ"},
    };
    for (const Case& c : cases) {
        Composer composer(
            configuration([&](Configuration& config) { config.usesModernTonePlacement = c.modern; }));
        for (char key : std::string(c.keys))
            composer.type(std::string(1, key));
        for (int i = 0; i < c.deletes; ++i)
            composer.deleteBackward();
        EXPECT_EQ(composer.text(), c.text) << c.keys;
        // After a deletion the keys no longer match the letters, so there are none to report while
        // text remains. Once the word is empty the key list is known again, and is empty.
        EXPECT_EQ(composer.typedKeys(), composer.isEmpty() ? std::optional<std::string>("") : std::nullopt);
    }
}

// The same letters typed straight through would end as "text". The deletion has dropped the keys
// the spelling check would fall back to, so the space commits the drawn word, implausible or not.
TEST(Composer, WithoutTypedKeysAWordEndsAsDrawn) {
    Composer composer(Configuration::standard());
    for (char key : std::string("text"))
        composer.type(std::string(1, key));
    composer.deleteBackward();
    composer.type("t");
    EXPECT_EQ(composer.text(), "tẽt");
    EXPECT_EQ(composer.type(" "), TypingResult::commit("tẽt", false));
}

// The whole two-byte "é" is passed as one key here. Each closing key is left unconsumed, and the
// next commit holds only the letters typed since, which shows that nothing carries over from the
// word before.
TEST(Composer, NonAsciiAndControlCharactersEndTheWord) {
    Composer composer(Configuration::standard());
    composer.type("a");
    composer.type("a");
    EXPECT_FALSE(composer.accepts("é"));
    EXPECT_EQ(composer.type("é"), TypingResult::commit("â", false));
    composer.type("v");
    EXPECT_EQ(composer.type("\x1B"), TypingResult::commit("v", false));
    composer.type("a");
    EXPECT_EQ(composer.type("2"), TypingResult::commit("a", false));
}

// The last word is converted even with no key to close it. In "a11b" the second 1 commits "a1",
// and b opens a new word. Text that is already Vietnamese, such as "lần", passes through
// unchanged.
TEST(Composer, Transliterate) {
    EXPECT_EQ(Composer::transliterate("vieetj nam", Configuration::standard()), "việt nam");
    EXPECT_EQ(Composer::transliterate("Vie65t Nam", vni()), "Việt Nam");
    EXPECT_EQ(Composer::transliterate("tie61ng vie65t", vni()), "tiếng việt");
    EXPECT_EQ(Composer::transliterate("a11b", vni()), "a1b");
    EXPECT_EQ(Composer::transliterate("", Configuration::standard()), "");
    EXPECT_EQ(Composer::transliterate("ddaau ddos? 2 lần", Configuration::standard()), "đâu đó? 2 lần");
}

// A word longer than any syllable stops composing: it comes out as its keys, and no later key acts.
TEST(Composer, AWordLongerThanAnySyllableComesOutAsItsKeys) {
    auto noSpelling = configuration([](Configuration& c) { c.checksSpelling = false; });
    // The limit counts drawn letters, not keys: "dda" draws two letters, so with
    // longestComposedWord - 2 consonants the word is exactly at the limit though it took one key
    // more. The next b goes over it. The spelling check is off because it would also turn such a
    // word back into keys and hide which rule acted.
    const std::string longest = "dda" + std::string(Composer::longestComposedWord - 2, 'b');
    const std::string tooLong = longest + "b";
    // Each of these keys could add a mark, a tone or a cancellation, so if composing went on the
    // output would change.
    const std::string tail = "aawsj";
    EXPECT_EQ(Composer::transliterate(longest, noSpelling), "đa" + longest.substr(3));
    EXPECT_EQ(Composer::transliterate(tooLong, noSpelling), tooLong);
    EXPECT_EQ(Composer::transliterate(tooLong + tail + " vieetj", noSpelling), tooLong + tail + " việt");
    EXPECT_EQ(Composer::transliterate(tooLong + tail + "6", vni()), tooLong + tail + "6");

    Composer composer(noSpelling);
    for (char key : tooLong + tail)
        composer.type(std::string(1, key));
    EXPECT_TRUE(composer.isPlain());
    EXPECT_EQ(composer.text(), tooLong + tail);
    EXPECT_EQ(composer.typedKeys(), tooLong + tail);
    // Deleting doesn't bring composing back: the following w is added as a letter. Only the commit
    // clears the plain state together with the text.
    composer.deleteBackward();
    EXPECT_EQ(composer.text(), tooLong + "aaws");
    EXPECT_EQ(composer.typedKeys(), std::nullopt);
    EXPECT_EQ(composer.type("w"), TypingResult::composing());
    EXPECT_EQ(composer.commit(), tooLong + "aawsw");
    EXPECT_TRUE(composer.isEmpty());
    EXPECT_FALSE(composer.isPlain());
}

// After a deletion inside the word there are no typed keys: the word keeps what it showed.
TEST(Composer, AWordWithoutTypedKeysKeepsItsTextWhenItBecomesPlain) {
    Composer composer(Configuration::standard());
    for (char key : std::string("vieett"))
        composer.type(std::string(1, key));
    // Removes the second t and, with it, the record of keys. When the consonants push the word
    // past the limit there is nothing to rebuild "vieet" from, so "viêt" stays.
    composer.deleteBackward();
    std::string consonants(Composer::longestComposedWord, 'n');
    for (char key : consonants)
        composer.type(std::string(1, key));
    EXPECT_TRUE(composer.isPlain());
    EXPECT_EQ(composer.commit(), "viêt" + consonants);
}
