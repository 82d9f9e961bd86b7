/*
 * Feeds packaged facts to AppInfo::from and compares the texts it derives: version "2.1" with
 * build "45" becomes "2.1 (45)", while a fact that is absent stays absent.
 */
#include "Brelin/Core/AppInfo.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

TEST(AppInfo, showsThePackagedFactsAsTheAboutPageWordsThem) {
    struct Case {
        ApplicationFacts facts;
        AppInfo expected;
    };
    // The last fact is worded as a minimum: "IBus 1.5" gains "trở lên", meaning "or later".
    std::vector<Case> cases{
        {{"Brelin", "2.1", "45", "Nhóm Brelin", "© 2026", "IBus 1.5"},
         {"Brelin", "2.1 (45)", "Nhóm Brelin", "© 2026", "IBus 1.5 trở lên"}},
        {{"Brelin", "2.1", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         {"Brelin", "2.1", std::nullopt, std::nullopt, std::nullopt}},
        // A build number alone is no version, and a nameless program is Brelin.
        {{"", std::nullopt, "45", std::nullopt, std::nullopt, std::nullopt},
         {"Brelin", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppInfo::from(c.facts), c.expected);
}

} // namespace
} // namespace brelin
