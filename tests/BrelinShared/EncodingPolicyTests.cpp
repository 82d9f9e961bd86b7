/*
 * Checks how an output encoding is chosen for an application from its own choice, the font names
 * passed in and a default. The tests build an EncodingPolicy by hand and query it. The expected
 * results show one order of precedence: a fixed choice decides first, then the font names if
 * detection is on and there are any, and the default last.
 */
#include "BrelinShared/EncodingPolicy.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

const std::string app = "com.example.Word";

} // namespace

TEST(EncodingChoice, HasItsRawValuesAndFixedEncodings) {
    EXPECT_EQ(allCases<EncodingChoice>().size(), 3u);
    for (EncodingChoice choice : allCases<EncodingChoice>())
        EXPECT_EQ(fromRawValue<EncodingChoice>(rawValue(choice)), choice);
    EXPECT_EQ(rawValue(EncodingChoice::automatic), "automatic");
    EXPECT_EQ(rawValue(EncodingChoice::unicode), "unicode");
    EXPECT_EQ(rawValue(EncodingChoice::vniWindows), "vniWindows");
    // A raw value has to match in full: "vni" is not taken for vniWindows.
    EXPECT_EQ(fromRawValue<EncodingChoice>("vni"), std::nullopt);
    // Automatic has no encoding of its own; the empty result leaves the decision to the fonts and
    // the default.
    EXPECT_EQ(fixedEncoding(EncodingChoice::automatic), std::nullopt);
    EXPECT_EQ(fixedEncoding(EncodingChoice::unicode), OutputEncoding::unicode);
    EXPECT_EQ(fixedEncoding(EncodingChoice::vniWindows), OutputEncoding::vniWindows);
}

TEST(EncodingPolicy, ChoosesTheEncoding) {
    using enum OutputEncoding;
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        OutputEncoding defaultEncoding;
        bool detectsFromFont;
        std::optional<EncodingChoice> choice; // the application's entry
        Names fontNames;
        OutputEncoding encoding;
    };
    // Detection can overrule the default either way: {"Helvetica"} turns a vniWindows default into
    // unicode, and one "VNI-Times" among three names turns a unicode default into vniWindows. An
    // empty list decides nothing, so the default stands.
    const std::vector<Case> cases{
        {"no names known", vniWindows, true, std::nullopt, {}, vniWindows},
        {"a non-VNI font beats the default", vniWindows, true, std::nullopt, {"Helvetica"}, unicode},
        {"one VNI font among others",
         unicode,
         true,
         std::nullopt,
         {"Arial", "VNI-Times", "Menlo"},
         vniWindows},
        {"detection off", unicode, false, std::nullopt, {"VNI-Times"}, unicode},
        {"detection off, VNI default", vniWindows, false, std::nullopt, {"Arial"}, vniWindows},
        {"fixed unicode", vniWindows, true, EncodingChoice::unicode, {"VNI-Times"}, unicode},
        {"fixed VNI", unicode, false, EncodingChoice::vniWindows, {"Arial"}, vniWindows},
        {"automatic counts as no choice",
         unicode,
         true,
         EncodingChoice::automatic,
         {"VNI-Times"},
         vniWindows},
        {"automatic with detection off", vniWindows, false, EncodingChoice::automatic, {}, vniWindows},
    };
    for (const Case& c : cases) {
        // The entry for another application is there in every case, so a lookup that ignored the
        // identifier would give vniWindows where "detection off" expects unicode.
        EncodingPolicy policy{
            c.defaultEncoding, c.detectsFromFont, {{"com.example.Other", EncodingChoice::vniWindows}}};
        if (c.choice)
            policy.choices[app] = *c.choice;
        EXPECT_EQ(policy.encoding(app, c.fontNames), c.encoding) << c.name;
    }
}

TEST(EncodingPolicy, ReadsTheFontOnlyWhenItCanDecide) {
    using enum EncodingChoice;
    // The extra parentheses keep the commas inside the braces from separating macro arguments.
    EXPECT_TRUE((EncodingPolicy{OutputEncoding::unicode, true, {}}.readsFont(app)));
    EXPECT_TRUE((EncodingPolicy{OutputEncoding::unicode, true, {{app, automatic}}}.readsFont(app)));
    EXPECT_FALSE((EncodingPolicy{OutputEncoding::unicode, true, {{app, unicode}}}.readsFont(app)));
    EXPECT_FALSE((EncodingPolicy{OutputEncoding::unicode, true, {{app, vniWindows}}}.readsFont(app)));
    EXPECT_FALSE((EncodingPolicy{OutputEncoding::unicode, false, {}}.readsFont(app)));
}

TEST(EncodingPolicy, GivesEachApplicationsChoiceOrAutomatic) {
    EncodingPolicy policy{
        OutputEncoding::unicode, true, {{app, EncodingChoice::vniWindows}, {"b", EncodingChoice::automatic}}};
    EXPECT_EQ(policy.choice(app), EncodingChoice::vniWindows);
    EXPECT_EQ(policy.choice("b"), EncodingChoice::automatic);
    EXPECT_EQ(policy.choice("c"), EncodingChoice::automatic);
    // Identifiers are compared with case, so this spelling of app finds no entry.
    EXPECT_EQ(policy.choice("COM.EXAMPLE.WORD"), EncodingChoice::automatic);
}
