#include "Brelin/Core/AppInfo.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

TEST(AppInfo, readsTheInformationDictionary) {
    PropertyList::Dictionary info{{"CFBundleName", "Brelin"},
                                  {"CFBundleShortVersionString", "2.1"},
                                  {"CFBundleVersion", "45"},
                                  {"BrelinAuthor", "Nhóm Brelin"},
                                  {"NSHumanReadableCopyright", "© 2026"},
                                  {"LSMinimumSystemVersion", "14.0"}};
    EXPECT_EQ(AppInfo::from(info),
              (AppInfo{"Brelin", "2.1 (45)", "Nhóm Brelin", "© 2026", "macOS 14 trở lên"}));
}

TEST(AppInfo, missingOrMistypedValuesFallBack) {
    struct Case {
        PropertyList::Dictionary info;
        AppInfo expected;
    };
    std::vector<Case> cases{
        {{}, {"Brelin", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {{{"CFBundleName", 3}, {"CFBundleShortVersionString", "2.1"}, {"LSMinimumSystemVersion", "..13.5"}},
         {"Brelin", "2.1", std::nullopt, std::nullopt, "macOS 13 trở lên"}},
        {{{"CFBundleVersion", "45"}, {"LSMinimumSystemVersion", "."}, {"BrelinAuthor", true}},
         {"Brelin", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {{{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", 45}, {"LSMinimumSystemVersion", 14}},
         {"Brelin", "2.1", std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppInfo::from(c.info), c.expected);
}

} // namespace
} // namespace brelin
