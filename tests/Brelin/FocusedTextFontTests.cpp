/*
 * Asks for the font names of the text at the caret in the focused application, through simulated
 * accessibility. The fixture fills an editor with runs in three fonts, and the tests move the
 * selection, make the access fail, or hand attributed text straight to the function that picks out
 * the names.
 */
#include "Brelin/Core/FocusedTextFont.h"
#include "Brelin/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

class FocusedTextFontTest : public testing::Test {
protected:
    void SetUp() override {
        desktop.grantAccessibility();
        // The text becomes "abcde": offsets 0 to 2 are in VNI-Times, 2 to 4 in Arial Bold, and the
        // last letter has only a family name.
        editor.field.append("ab", FontFace::named("VNI-Times"));
        editor.field.append("cd", FontFace{"Arial-BoldMT", "Arial", "Arial Bold"});
        editor.field.append("e", FontFace{std::nullopt, "VNI-Avo", std::nullopt});
        desktop.activate(editor);
    }

    // The order of these members matters, because the editor and the font reader are both made
    // from the desktop.
    SimulatedDesktop desktop;
    SimulatedApplication& editor = desktop.launch("com.apple.TextEdit");
    FocusedTextFont font{desktop.accessibility()};
};

TEST_F(FocusedTextFontTest, readsTheCharacterBeforeTheCaretOrTheSelection) {
    struct Case {
        std::size_t start, end;
        std::vector<std::string> expected;
    };
    // The start of a selection counts, not its end: 3 to 5 reads the "c" before offset 3, where
    // the end would give the VNI-Avo of "e".
    std::vector<Case> cases{
        {3, 3, {"Arial-BoldMT", "Arial", "Arial Bold"}}, {2, 2, {"VNI-Times", "VNI-Times", "VNI-Times"}},
        {0, 0, {"VNI-Times", "VNI-Times", "VNI-Times"}}, // at the start: the first character
        {3, 5, {"Arial-BoldMT", "Arial", "Arial Bold"}}, {5, 5, {"VNI-Avo"}}, // only a family name
    };
    for (const Case& c : cases) {
        editor.field.select(c.start, c.end);
        EXPECT_EQ(font.namesBeforeCursor(), c.expected) << c.start << "–" << c.end;
    }
}

TEST_F(FocusedTextFontTest, everyFailureGivesNoNames) {
    for (FocusAccess access : {FocusAccess::timesOut, FocusAccess::noText, FocusAccess::noAttributedString,
                               FocusAccess::noFocusedElement}) {
        editor.access = access;
        EXPECT_TRUE(font.namesBeforeCursor().empty());
    }
    // Access works again, so the empty text alone must account for the missing names.
    editor.access = FocusAccess::answers;
    editor.field.setText("");
    EXPECT_TRUE(font.namesBeforeCursor().empty());
    desktop.withholdAccessibility();
    EXPECT_TRUE(font.namesBeforeCursor().empty());
}

TEST_F(FocusedTextFontTest, setsTheMessagingTimeoutOnceOnTheSystemWideElement) {
    font.namesBeforeCursor();
    auto& ax = desktop.accessibility();
    EXPECT_EQ(ax.messagingTimeout(ax.systemWideElement()), 0.05);
    // A different value serves as a marker: had the second call set the timeout again, it would be
    // back at 0.05.
    ax.setMessagingTimeout(ax.systemWideElement(), 1.0);
    font.namesBeforeCursor();
    EXPECT_EQ(ax.messagingTimeout(ax.systemWideElement()), 1.0);
}

TEST(FocusedTextFontNames, needAFontDictionaryWithTexts) {
    // The number in place of a font name is skipped, and the visible name beside it is still
    // found.
    AttributedText text{
        {{u"a", {{"AXFontText", AttributeDictionary{{"AXFontName", 12.0}, {"AXVisibleName", "A"}}}}}}};
    EXPECT_EQ(FocusedTextFont::names(text), std::vector<std::string>{"A"});
    AttributedText notADictionary{{{u"a", {{"AXFontText", std::string("Helvetica")}}}}};
    EXPECT_TRUE(FocusedTextFont::names(notADictionary).empty());
    EXPECT_TRUE(FocusedTextFont::names(AttributedText{}).empty());
}

} // namespace
} // namespace brelin
