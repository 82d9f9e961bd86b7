/*
 * Exercises the rules that decide whether an application types Vietnamese, and where a change made
 * by hand is recorded. source names the rule that applies: a fixed choice first, then a remembered
 * mode, then the developer tool rule, then the base mode; typesVietnamese gives the resulting
 * mode. recordManualChange is the writing side and alters either the remembered modes or the base.
 * The policy is a plain value, so the tests copy it and compare the whole before and after.
 */
#include "BrelinShared/ApplicationModePolicy.h"
#include "BrelinShared/DeveloperTools.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

using Source = ApplicationModePolicy::Source;

// This identifier is also a built-in developer tool, so a single application can meet all the
// rules at once.
const std::string terminal = "com.apple.Terminal";
const std::string appA = "com.example.A";
const std::string appB = "com.example.B";

// The aggregates in this file fill the fields in this order: base mode, remembering on or off,
// English in developer tools on or off, fixed choices, remembered modes. Two neighbouring flags
// swapped by mistake would still compile.
ApplicationModePolicy plain(bool base) {
    return ApplicationModePolicy{base, false, false, {}, {}};
}

} // namespace

TEST(ModeChoice, HasItsRawValuesAndFixedModes) {
    EXPECT_EQ(allCases<ModeChoice>().size(), 3u);
    EXPECT_EQ(allCases<ModeChoice>()[0], ModeChoice::automatic);
    for (ModeChoice choice : allCases<ModeChoice>())
        EXPECT_EQ(fromRawValue<ModeChoice>(rawValue(choice)), choice);
    EXPECT_EQ(rawValue(ModeChoice::automatic), "automatic");
    EXPECT_EQ(rawValue(ModeChoice::vietnamese), "vietnamese");
    EXPECT_EQ(rawValue(ModeChoice::english), "english");
    EXPECT_EQ(fromRawValue<ModeChoice>("English"), std::nullopt);
    // No fixed mode is an empty optional, which is not equal to false; English is a real false.
    EXPECT_EQ(fixedMode(ModeChoice::automatic), std::nullopt);
    EXPECT_EQ(fixedMode(ModeChoice::vietnamese), true);
    EXPECT_EQ(fixedMode(ModeChoice::english), false);
}

TEST(DeveloperTools, MatchesIdentifiersExactlyAndJetBrainsByPrefix) {
    // Adding or removing an identifier means changing this number as well.
    EXPECT_EQ(DeveloperTools::bundleIdentifiers().size(), 26u);
    // The list mixes macOS bundle identifiers with Linux application names. The bare
    // com.jetbrains. matches because it is the prefix itself, final dot included.
    for (const char* identifier :
         {"com.apple.Terminal", "com.googlecode.iterm2", "com.microsoft.VSCode",
          "com.todesktop.230313mzl4w4u92", "org.alacritty", "com.jetbrains.intellij", "com.jetbrains.",
          "org.gnome.Terminal", "org.kde.konsole", "code", "jetbrains-idea", "Alacritty"})
        EXPECT_TRUE(DeveloperTools::contains(identifier)) << identifier;
    // Each is a near miss: wrong case, an extra character or space at the end, the prefix without
    // its dot, or the prefix not at the start.
    for (const char* identifier :
         {"com.apple.terminal", "com.apple.Terminal2", "com.apple.Terminal ", "", "com.jetbrains",
          "com.JetBrains.pycharm", "x.com.jetbrains.goland", "vscode", "org.gnome.TextEditor"})
        EXPECT_FALSE(DeveloperTools::contains(identifier)) << identifier;
}

TEST(ApplicationModePolicy, FollowsTheBaseModeWithoutRules) {
    for (bool base : {true, false}) {
        ApplicationModePolicy policy = plain(base);
        // An empty identifier is an application without rules here, and no identifier at all gives
        // the same answer.
        for (const std::optional<std::string>& id : {std::optional<std::string>{}, std::optional(terminal),
                                                     std::optional(appA), std::optional<std::string>("")}) {
            EXPECT_EQ(policy.source(id), Source::base);
            EXPECT_EQ(policy.typesVietnamese(id), base);
        }
    }
}

TEST(ApplicationModePolicy, DecidesBySourceInOrderOfPrecedence) {
    struct Case {
        const char* name;
        ApplicationModePolicy policy;
        Source source;
        bool typesVietnamese;
    };
    // Remembers Vietnamese for a developer tool that would otherwise get English, so the result
    // shows which of the two rules won.
    const std::map<std::string, bool> rememberedV{{terminal, true}};
    const Case cases[] = {
        {"fixed beats everything",
         {true, true, true, {{terminal, ModeChoice::english}}, rememberedV},
         Source::fixed,
         false},
        {"fixed V in a developer tool",
         {false, false, true, {{terminal, ModeChoice::vietnamese}}, {}},
         Source::fixed,
         true},
        {"automatic counts as no choice",
         {true, true, true, {{terminal, ModeChoice::automatic}}, rememberedV},
         Source::remembered,
         true},
        {"remembered beats developer tool", {false, true, true, {}, rememberedV}, Source::remembered, true},
        {"remembered ignored while remembering is off",
         {true, false, true, {}, rememberedV},
         Source::developerTool,
         false},
        {"developer tool", {true, false, true, {}, {}}, Source::developerTool, false},
        {"developer tool rule off", {true, false, false, {}, {}}, Source::base, true},
        {"automatic with nothing else",
         {false, true, false, {{terminal, ModeChoice::automatic}}, {}},
         Source::base,
         false},
        {"rules for other applications",
         {true, true, true, {{appA, ModeChoice::english}}, {{appB, false}}},
         Source::developerTool,
         false},
    };
    for (const Case& c : cases) {
        // The mode alone would not prove the rule. In the row where automatic counts as no choice,
        // the base and the remembered mode are both true, and only the source tells them apart.
        EXPECT_EQ(c.policy.source(terminal), c.source) << c.name;
        EXPECT_EQ(c.policy.typesVietnamese(terminal), c.typesVietnamese) << c.name;
    }
}

TEST(ApplicationModePolicy, NoApplicationAlwaysMeansTheBaseMode) {
    // Both maps have an entry for the empty string that says Vietnamese, while the base says
    // English. Looking up a missing application as an empty string would therefore give true.
    ApplicationModePolicy policy{false, true, true, {{"", ModeChoice::vietnamese}}, {{"", true}}};
    EXPECT_EQ(policy.source(std::nullopt), Source::base);
    EXPECT_FALSE(policy.typesVietnamese(std::nullopt));
}

TEST(ApplicationModePolicy, ManualChangeUnderAFixedChoiceChangesNothingWhileNotRemembering) {
    ApplicationModePolicy policy{true, false, false, {{terminal, ModeChoice::english}}, {}};
    ApplicationModePolicy before = policy;
    policy.recordManualChange(true, terminal);
    EXPECT_EQ(policy, before);
    // The fixed choice is still consulted first, so the application stays in English after the
    // change.
    EXPECT_FALSE(policy.typesVietnamese(terminal));
}

TEST(ApplicationModePolicy, ManualChangeIsRememberedPerApplication) {
    ApplicationModePolicy policy{true, true, false, {}, {}};
    policy.recordManualChange(false, appA);
    // With remembering on, the change goes to this application alone. The base stays true, which
    // is why appB still types Vietnamese below.
    EXPECT_EQ(policy.rememberedModes, (std::map<std::string, bool>{{appA, false}}));
    EXPECT_TRUE(policy.baseTypesVietnamese);
    EXPECT_FALSE(policy.typesVietnamese(appA));
    EXPECT_TRUE(policy.typesVietnamese(appB));

    policy.recordManualChange(true, appA);
    // A second change replaces the entry for the application.
    EXPECT_EQ(policy.rememberedModes, (std::map<std::string, bool>{{appA, true}}));
}

TEST(ApplicationModePolicy, ManualChangeIsRememberedEvenUnderAFixedChoice) {
    ApplicationModePolicy policy{true, true, false, {{appA, ModeChoice::vietnamese}}, {}};
    policy.recordManualChange(false, appA);
    // The record is kept although the fixed choice goes on deciding. If that choice were set back
    // to automatic, the remembered false would take effect.
    EXPECT_EQ(policy.rememberedModes, (std::map<std::string, bool>{{appA, false}}));
    EXPECT_TRUE(policy.baseTypesVietnamese);
    EXPECT_EQ(policy.source(appA), Source::fixed);
    EXPECT_TRUE(policy.typesVietnamese(appA));
}

TEST(ApplicationModePolicy, ManualChangeInADeveloperToolPreferringEnglishChangesNothing) {
    ApplicationModePolicy policy{true, false, true, {}, {}};
    ApplicationModePolicy before = policy;
    policy.recordManualChange(true, "com.jetbrains.pycharm");
    EXPECT_EQ(policy, before);
    // The developer tool rule comes before the base mode, so the base being Vietnamese does not
    // help here.
    EXPECT_FALSE(policy.typesVietnamese("com.jetbrains.pycharm"));

    // The exact-match rule makes a look-alike an ordinary application that follows the base mode.
    policy.recordManualChange(false, "com.apple.terminal");
    // With remembering off and no rule matching, the change lands in the base mode.
    EXPECT_FALSE(policy.baseTypesVietnamese);
}

TEST(ApplicationModePolicy, ManualChangeElsewhereBecomesTheBaseMode) {
    struct Case {
        const char* name;
        ApplicationModePolicy policy;
        std::optional<std::string> application;
    };
    // Every row starts with a Vietnamese base and records a change to English, so the base has to
    // flip. The row without an application does so even with remembering on, as there is no
    // identifier to file the change under.
    const Case cases[] = {
        {"no rule for the application", {true, false, false, {}, {}}, appA},
        {"automatic choice", {true, false, false, {{appA, ModeChoice::automatic}}, {}}, appA},
        {"remembered mode while remembering is off", {true, false, false, {}, {{appA, true}}}, appA},
        {"no application known", {true, true, true, {}, {}}, std::nullopt},
        {"developer tool while the rule is off", {true, false, false, {}, {}}, terminal},
    };
    for (const Case& c : cases) {
        ApplicationModePolicy policy = c.policy;
        policy.recordManualChange(false, c.application);
        ApplicationModePolicy expected = c.policy;
        expected.baseTypesVietnamese = false;
        // Comparing the whole policy also proves that choices and remembered modes were left
        // alone, including the stale entry for appA.
        EXPECT_EQ(policy, expected) << c.name;
        // appB has no choice or remembered mode in any row, so it shows the new base mode.
        EXPECT_FALSE(policy.typesVietnamese(appB)) << c.name;
    }
}
