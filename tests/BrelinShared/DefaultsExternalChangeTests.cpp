// Values another process writes into the suite file reach this process's observers.
#include "BrelinShared/DefaultsDatabase.h"
#include "tests/BrelinShared/TemporaryConfigFolder.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

// Two databases share one file, and a handler on the first counts what it is told. The members
// depend on their order: the observation comes last because it needs the database and the counter,
// and so it is also destroyed first.
class DefaultsExternalChange : public ::testing::Test {
protected:
    testing::TemporaryConfigFolder folder;
    std::filesystem::path file = folder.settingsFolder() / "suite.plist";
    DefaultsDatabase here{file};
    // Another process writing the same file.
    DefaultsDatabase elsewhere{file};
    int notifications = 0;
    DefaultsDatabase::Observation observation = here.observeChanges([this] { ++notifications; });
};

TEST_F(DefaultsExternalChange, AValueWrittenElsewhereIsToldOnce) {
    ASSERT_TRUE(here.set("method", PropertyList("telex")));
    // The database's own write may have counted, so the count starts again here.
    notifications = 0;
    ASSERT_TRUE(elsewhere.set("method", PropertyList("vni")));
    EXPECT_EQ(notifications, 0);
    here.noticeExternalChanges();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(here.string("method"), "vni");
    here.noticeExternalChanges();
    EXPECT_EQ(notifications, 1);
}

TEST_F(DefaultsExternalChange, IsToldEvenWhenAReadBroughtTheValueInFirst) {
    EXPECT_EQ(here.string("method"), std::nullopt);
    ASSERT_TRUE(elsewhere.set("method", PropertyList("vni")));
    // This read already loads the new value, so a later check that compared the file with memory
    // alone would find no difference and tell nobody.
    EXPECT_EQ(here.string("method"), "vni");
    here.noticeExternalChanges();
    EXPECT_EQ(notifications, 1);
}

TEST_F(DefaultsExternalChange, NothingIsToldWhenNothingChanged) {
    ASSERT_TRUE(here.set("method", PropertyList("telex")));
    notifications = 0;
    here.noticeExternalChanges();
    // Writing an equal value elsewhere is no change.
    ASSERT_TRUE(elsewhere.set("method", PropertyList("telex")));
    here.noticeExternalChanges();
    EXPECT_EQ(notifications, 0);
}

} // namespace
} // namespace brelin
