/*
 * Checks the edits KeystrokeProcessor asks an application to make as keys arrive. Each answer
 * either lets the key through or replaces some characters before the cursor, and then either
 * swallows the key or passes it on as well. The tests write a session as a list of steps and play
 * it with run, which compares every answer in order. The processor remembers the open word, the
 * word just finished and the place in the sentence, so a step's answer depends on the steps before
 * it, even across several calls to run.
 */
#include "tests/BrelinEngine/EngineTestSupport.h"

#include "BrelinEngine/KeystrokeProcessor.h"
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

using namespace brelin;
using brelin::testing::configuration;
using brelin::testing::vni;

namespace {

const KeystrokeAction pass = KeystrokeAction::passThrough();
// The key itself never reaches the application, so the insertion must contain everything it should
// add.
KeystrokeAction swallow(int deleteCount, std::string insert) {
    return KeystrokeAction::replace(deleteCount, std::move(insert), false);
}
// The key still arrives after the edit, so a closing space is left out of the insertion.
KeystrokeAction passAfter(int deleteCount, std::string insert) {
    return KeystrokeAction::replace(deleteCount, std::move(insert), true);
}

// One key and the action expected for it. "{bs}" is delete-backward (plain backspaces unless the
// processor is driven with another style), "{esc}" the restore of the typed keys.
struct Step {
    std::string key;
    KeystrokeAction expected;
};

// The processor isn't reset between calls, so a test can continue a session and look at its state
// in between. A mismatch doesn't stop the run; after one failure, later steps may fail only as a
// consequence.
void run(KeystrokeProcessor& processor, const std::vector<Step>& steps,
         DeletionStyle deletion = DeletionStyle::backspace) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        KeystrokeAction action = step.key == "{bs}"    ? processor.deleteBackward(deletion)
                                 : step.key == "{esc}" ? processor.restoreTypedKeys()
                                                       : processor.type(step.key);
        EXPECT_EQ(action, step.expected) << "step " << i << " key " << step.key;
    }
}

// v i e e t j: "việt" with the answers the processor gives.
std::vector<Step> typedViet() {
    return {
        {"v", pass}, {"i", pass}, {"e", pass}, {"e", swallow(1, "ê")}, {"t", pass}, {"j", swallow(2, "ệt")}};
}

} // namespace

// An edit keeps the beginning that the old and new text share. At j, "viêt" becomes "việt": "vi"
// stays, two characters are deleted and "ệt" is inserted, the unchanged t included because edits
// reach back from the cursor. Counts are characters, not UTF-8 bytes.
TEST(KeystrokeProcessor, ComposesVietWithTheSmallestEdits) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor, {{"v", pass},
                    {"i", pass},
                    {"e", pass},
                    {"e", swallow(1, "ê")},
                    {"t", pass},
                    {"j", swallow(2, "ệt")}});
    EXPECT_EQ(processor.shown(), "việt");
    EXPECT_TRUE(processor.isComposing());

    KeystrokeProcessor withoutCircumflex(Configuration::standard());
    run(withoutCircumflex, {{"v", pass}, {"i", pass}, {"e", pass}, {"t", pass}, {"j", swallow(2, "ẹt")}});
    KeystrokeProcessor doubled(Configuration::standard());
    run(doubled, {{"a", pass}, {"a", swallow(1, "â")}});
}

// The delete passes through, as the application has to remove the space itself, while the
// processor opens the finished word again. The s can then change the tone of "việt" to give
// "viết".
TEST(KeystrokeProcessor, DeleteAfterTheSpaceReopensTheWord) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor, typedViet());
    run(processor, {{" ", pass}});
    ASSERT_TRUE(processor.finishedWord().has_value());
    EXPECT_FALSE(processor.isComposing());
    run(processor, {{"{bs}", pass}, {"s", swallow(2, "ết")}});
    EXPECT_EQ(processor.shown(), "viết");
}

// Typing b gives up the finished "a". The two deletes remove b and the space, but the s that
// follows starts a new word; had "a" been reopened, it would have made "á". A reset drops the
// finished word as well.
TEST(KeystrokeProcessor, TheFinishedWordLivesForOneKey) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor, {{"a", pass}, {" ", pass}, {"b", pass}, {"{bs}", pass}, {"{bs}", pass}, {"s", pass}});
    EXPECT_EQ(processor.shown(), "s");
    KeystrokeProcessor reset(Configuration::standard());
    run(reset, {{"a", pass}, {" ", pass}});
    reset.reset();
    run(reset, {{"{bs}", pass}});
    EXPECT_FALSE(reset.isComposing());
}

// "tẽt" and "text" share only the t, so two characters go and "ext" comes in before the space. No
// finished word is kept here, so there is nothing for a later delete to reopen.
TEST(KeystrokeProcessor, AnImplausibleWordFallsBackToTheKeys) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor,
        {{"t", pass}, {"e", pass}, {"x", swallow(1, "ẽ")}, {"t", pass}, {" ", passAfter(2, "ext")}});
    EXPECT_FALSE(processor.finishedWord().has_value());
}

TEST(KeystrokeProcessor, ExpandsShortcuts) {
    KeystrokeProcessor processor(configuration([](Configuration& c) {
        c.shortcuts = ShortcutTable(ShortcutTable::Pairs{{"vn", "Việt Nam"}});
    }));
    run(processor, {{"v", pass}, {"n", pass}, {" ", passAfter(2, "Việt Nam")}});
}

// The very first v stays small because the position in the sentence isn't known yet, and a reset
// or a delete makes it unknown again. A full stop needs a space after it, while a line break is
// enough alone. A capital replaces the key and deletes nothing.
TEST(KeystrokeProcessor, CapitalisesTheFirstLetterOfASentence) {
    auto capitals = configuration([](Configuration& c) { c.capitalizesSentences = true; });
    KeystrokeProcessor processor(capitals);
    run(processor, {{"v", pass}, {".", pass}, {" ", pass}, {"v", swallow(0, "V")}, {"a", pass}});
    EXPECT_EQ(processor.shown(), "Va");
    run(processor, {{"\n", pass}, {"a", swallow(0, "A")}, {"a", swallow(1, "Â")}});
    processor.reset();
    run(processor, {{"v", pass}});
    KeystrokeProcessor afterDelete(capitals);
    run(afterDelete, {{".", pass}, {" ", pass}, {"{bs}", pass}, {"v", pass}});
    KeystrokeProcessor midSentence(capitals);
    run(midSentence, {{"a", pass}, {" ", pass}, {"b", pass}});
}

// Whitespace turns afterTerminator into start but can't improve on unknown, as the space after the
// comma shows. A return gives start from any position tried here.
TEST(KeystrokeProcessor, SentencePositionFollowsTheKeys) {
    KeystrokeProcessor processor(Configuration::standard());
    processor.type("!");
    EXPECT_EQ(processor.sentencePosition(), SentencePosition::afterTerminator);
    processor.type("\t");
    EXPECT_EQ(processor.sentencePosition(), SentencePosition::start);
    processor.type(" ");
    EXPECT_EQ(processor.sentencePosition(), SentencePosition::start);
    processor.type(",");
    EXPECT_EQ(processor.sentencePosition(), SentencePosition::unknown);
    processor.type(" ");
    EXPECT_EQ(processor.sentencePosition(), SentencePosition::unknown);
    processor.type("\r");
    EXPECT_EQ(processor.sentencePosition(), SentencePosition::start);
    processor.type("\r\n");
    EXPECT_EQ(processor.sentencePosition(), SentencePosition::start); // whitespace after a start
}

// "việt" and its keys "vieetj" share "vi", so Escape deletes two characters, inserts "eetj" and
// closes the word.
TEST(KeystrokeProcessor, EscapeRestoresTheTypedKeys) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor, typedViet());
    run(processor, {{"{esc}", swallow(2, "eetj")}});
    EXPECT_FALSE(processor.isComposing());
    EXPECT_EQ(processor.shown(), "");

    // When the word already looks like its keys there is nothing to restore, so Escape goes to the
    // application and the word stays open. The same happens after a delete inside the word, when
    // the keys are no longer known.
    KeystrokeProcessor nothingComposed(Configuration::standard());
    run(nothingComposed, {{"v", pass}, {"i", pass}, {"e", pass}, {"t", pass}, {"{esc}", pass}});
    EXPECT_TRUE(nothingComposed.isComposing());

    KeystrokeProcessor afterDelete(Configuration::standard());
    run(afterDelete, {{"a", pass}, {"s", swallow(1, "á")}, {"b", pass}, {"{bs}", pass}, {"{esc}", pass}});
}

// In this encoding "â" is the letter a followed by a separate mark character. The digit therefore
// deletes nothing and only adds the mark, and deleting "ô" has to remove two characters.
TEST(KeystrokeProcessor, VniWindowsOutput) {
    KeystrokeProcessor processor(vni());
    processor.useEncoding(OutputEncoding::vniWindows);
    run(processor, {{"a", pass}, {"6", swallow(0, unicode::fromLatin1("\xE2"))}});
    processor.reset();
    run(processor, {{"o", pass}, {"6", swallow(0, unicode::fromLatin1("\xE2"))}, {"{bs}", swallow(2, "")}});
    EXPECT_FALSE(processor.isComposing());
}

// With this style a delete inside a word is swallowed and done as an edit of one character. Once
// the word is empty the key passes through. After a space the edit removes the space and still
// reopens the word.
TEST(KeystrokeProcessor, SelectThenBackspaceDeletesInsideAWordItself) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor,
        {{"a", pass}, {"b", pass}, {"{bs}", swallow(1, "")}, {"{bs}", swallow(1, "")}, {"{bs}", pass}},
        DeletionStyle::selectThenBackspace);
    KeystrokeProcessor reopened(Configuration::standard());
    run(reopened, {{"a", pass}, {" ", pass}, {"{bs}", swallow(1, "")}}, DeletionStyle::selectThenBackspace);
    EXPECT_TRUE(reopened.isComposing());
}

// A change asked for inside a word is ignored, not postponed: it has to be requested again after
// the space. Otherwise the characters already on screen would be counted in the wrong encoding. A
// reset keeps the encoding.
TEST(KeystrokeProcessor, EncodingChangesOnlyBetweenWords) {
    KeystrokeProcessor processor(Configuration::standard());
    processor.type("a");
    processor.useEncoding(OutputEncoding::vniWindows);
    EXPECT_EQ(processor.encoding(), OutputEncoding::unicode);
    processor.type(" ");
    processor.useEncoding(OutputEncoding::vniWindows);
    EXPECT_EQ(processor.encoding(), OutputEncoding::vniWindows);
    processor.reset();
    EXPECT_EQ(processor.encoding(), OutputEncoding::vniWindows);
}

// The s after the digit belongs to a new word, so it passes; it doesn't put a tone on "â".
TEST(KeystrokeProcessor, ATelexDigitClosesTheWordUnchanged) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor, {{"a", pass}, {"a", swallow(1, "â")}, {"2", pass}, {"s", pass}});
    EXPECT_EQ(processor.shown(), "s");
}

// The first 1 has no vowel to mark and passes. The second makes "á", and the third takes the tone
// back and stands in the insertion "a1", so its key is swallowed and the word closes.
TEST(KeystrokeProcessor, AVniDigitTakenAsALetterPassesThrough) {
    KeystrokeProcessor processor(vni());
    run(processor, {{"b", pass}, {"1", pass}, {"a", pass}, {"1", swallow(1, "á")}, {"1", swallow(1, "a1")}});
    EXPECT_FALSE(processor.isComposing());
}

TEST(KeystrokeProcessor, ANewConfigurationRedrawsTheOpenWordOnTheNextKey) {
    KeystrokeProcessor processor(Configuration::standard());
    run(processor, {{"h", pass}, {"o", pass}, {"a", pass}, {"f", swallow(2, "òa")}});
    // The new setting changes nothing on screen by itself. The next edit is measured against the
    // "hòa" still shown, not against the modern "hoà": only "h" is shared, so two characters are
    // replaced by "oaf". Measured against "hoà", it would delete one and leave the old "ò" behind.
    processor.setConfiguration(configuration([](Configuration& c) { c.usesModernTonePlacement = true; }));
    EXPECT_EQ(processor.shown(), "hòa");
    run(processor, {{"f", swallow(2, "oaf")}});
}

// Once a word outgrows every syllable its keys show as typed: one edit turns the word back into its
// keys, then every key, delete-backward and Escape passes untouched.
TEST(KeystrokeProcessor, AWordLongerThanAnySyllableShowsItsKeys) {
    auto noSpelling = configuration([](Configuration& c) { c.checksSpelling = false; });
    for (OutputEncoding encoding : {OutputEncoding::unicode, OutputEncoding::vniWindows}) {
        KeystrokeProcessor processor(noSpelling);
        processor.useEncoding(encoding);
        // Draws exactly longestComposedWord letters, as "dd" becomes one "đ"; one more b exceeds
        // the limit.
        std::string keys = "dda" + std::string(Composer::longestComposedWord - 2, 'b');
        for (char key : keys)
            processor.type(std::string(1, key));
        keys += "b";
        // The drawn word starts with "đ" and the keys with "d", so nothing is shared and every
        // drawn letter is deleted. The new b is swallowed, being already the end of the inserted
        // keys. The count is the same in both encodings.
        run(processor, {{"b", swallow(static_cast<int>(Composer::longestComposedWord), keys)},
                        {"a", pass},
                        {"a", pass},
                        {"s", pass},
                        {"{esc}", pass},
                        {"{bs}", pass},
                        {"{bs}", pass},
                        {"j", pass},
                        {"{esc}", pass}});
        // The two deletes took away s and one a, so "a" and the j remain; j is kept as a letter.
        EXPECT_EQ(processor.shown(), keys + "aj");
        run(processor, {{" ", pass}});
        EXPECT_FALSE(processor.isComposing());
    }
}
