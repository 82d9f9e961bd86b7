/*
 * Tests the simulated text field by itself, so that scenario tests can rely on what it shows. A
 * table of single edits runs through one parameterized body that sets the text and selection,
 * applies the edit and compares both. The separate tests below it cover what needs several steps:
 * fonts of inserted characters, completion as in an address bar, and deletion by Unicode scalar.
 * Selections count whole characters as a reader sees them, not bytes or scalars.
 */
#include "tests/Support/Simulated/SimulatedTextField.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

struct FieldEdit {
    // Ends up in the gtest test name, so it must be unique in the table and use only ASCII
    // letters, digits and underscores.
    const char* name;
    std::string text;
    SimulatedTextField::Selection selection;
    // A plain function pointer: the generic lambdas in the table convert to it only while they
    // capture nothing.
    void (*edit)(SimulatedTextField&);
    std::string expectedText;
    SimulatedTextField::Selection expectedSelection;
};

// gtest finds this by argument-dependent lookup and prints the case name in place of a dump of the
// struct's bytes.
void PrintTo(const FieldEdit& edit, std::ostream* os) {
    *os << edit.name;
}

class FieldEditing : public testing::TestWithParam<FieldEdit> {};

TEST_P(FieldEditing, changesTextAndSelection) {
    const FieldEdit& c = GetParam();
    SimulatedTextField field;
    field.setText(c.text);
    field.select(c.selection.start, c.selection.end);
    c.edit(field);
    EXPECT_EQ(field.text(), c.expectedText);
    EXPECT_EQ(field.selection(), c.expectedSelection);
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedTextField, FieldEditing,
    testing::Values(
        FieldEdit{"insertAtCaret", "vit", {2, 2}, [](auto& f) { f.insert("ệ"); }, "việt", {3, 3}},
        FieldEdit{"insertReplacesSelection",
                  "việt nam",
                  {0, 4},
                  [](auto& f) { f.insert("xin"); },
                  "xin nam",
                  {3, 3}},
        FieldEdit{"backspaceDeletesCharacterBeforeCaret",
                  "việt",
                  {4, 4},
                  [](auto& f) { f.deleteBackward(); },
                  "việ",
                  {3, 3}},
        FieldEdit{"backspaceDeletesOnlyTheSelection",
                  "việt",
                  {1, 3},
                  [](auto& f) { f.deleteBackward(); },
                  "vt",
                  {1, 1}},
        FieldEdit{
            "backspaceAtStartDoesNothing", "ab", {0, 0}, [](auto& f) { f.deleteBackward(); }, "ab", {0, 0}},
        FieldEdit{"shiftLeftSelectsCharacterBeforeCaret",
                  "abc",
                  {3, 3},
                  [](auto& f) { f.extendSelectionLeft(); },
                  "abc",
                  {2, 3}},
        FieldEdit{"shiftLeftExtendsSelection",
                  "abc",
                  {2, 3},
                  [](auto& f) { f.extendSelectionLeft(); },
                  "abc",
                  {1, 3}},
        FieldEdit{"leftCollapsesSelection", "abc", {1, 3}, [](auto& f) { f.moveLeft(); }, "abc", {1, 1}},
        FieldEdit{"graphemesCountAsOneCharacter",
                  "e\u0301a",
                  {2, 2},
                  [](auto& f) { f.deleteBackward(); },
                  "e\u0301",
                  {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedTextField, newCharactersTakeTheFontBeforeTheCaret) {
    SimulatedTextField field(FontFace::named("Helvetica"));
    field.append("ab", FontFace::named("VNI-Times"));
    // Lands at index 2, after "ab", and takes the font of "b" rather than the field's own
    // Helvetica.
    field.insert("c");
    EXPECT_EQ(field.fontAt(2), FontFace::named("VNI-Times"));
    field.placeCaret(0);
    field.insert("x");
    EXPECT_EQ(field.fontAt(0), FontFace::named("VNI-Times")); // at the start: the font after the caret
}

TEST(SimulatedTextField, addressBarAppendsSelectedSuggestionAfterEachInsertion) {
    SimulatedTextField field;
    field.setSuggestions({"dantri.com.vn", "docs.google.com"});
    // The first suggestion beginning with "d" wins, and the part not typed is left selected.
    field.insert("d");
    EXPECT_EQ(field.text(), "dantri.com.vn");
    EXPECT_EQ(field.selectedText(), "antri.com.vn");
    field.insert("o"); // typing replaces the suggestion and completes again
    EXPECT_EQ(field.text(), "docs.google.com");
    EXPECT_EQ(field.selectedText(), "cs.google.com");
    field.deleteBackward(); // a plain backspace takes the suggestion, not the letter
    EXPECT_EQ(field.text(), "do");
    field.insert("x"); // nothing to suggest
    EXPECT_EQ(field.text(), "dox");
    EXPECT_EQ(field.selectedText(), "");
}

TEST(SimulatedTextField, anInputMethodDeletesScalarsBeforeTheCaret) {
    SimulatedTextField field;
    field.setText("e\u0302t😀x"); // ê spelt with a combining mark is one character of two scalars
    // Character offset 3 is between the emoji and the x, although four scalars come before it.
    field.placeCaret(3);
    field.deleteScalarsBeforeCaret(2); // the emoji and the t
    EXPECT_EQ(field.text(), "e\u0302x");
    field.deleteScalarsBeforeCaret(1); // the mark alone
    EXPECT_EQ(field.text(), "ex");
    // The caret stays at 1: removing the mark changes the first character from ê to e but leaves
    // one character before it.
    EXPECT_EQ(field.selection(), (SimulatedTextField::Selection{1, 1}));
}

TEST(SimulatedTextField, theFontBeforeTheCaretIsWhatTheNextCharacterTakes) {
    SimulatedTextField field(FontFace::named("Helvetica"));
    // With no character to take a font from, the field falls back on the one it was built with.
    EXPECT_EQ(field.fontBeforeCaret(), FontFace::named("Helvetica"));
    field.append("a", FontFace::named("VNI-Times"));
    field.append("b", FontFace::named("Arial"));
    // With a selection the font comes from before its start, so "a" decides and the selected "b"
    // does not.
    field.select(1, 2);
    EXPECT_EQ(field.fontBeforeCaret(), FontFace::named("VNI-Times"));
}

} // namespace
} // namespace brelin
