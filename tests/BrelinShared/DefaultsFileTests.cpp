// The settings files as the store finds them on disk: what it writes it reads back, what it cannot
// read it reports and never destroys, and what is not a regular file it neither waits for nor replaces.
#include "BrelinShared/DefaultsDatabase.h"
#include "tests/BrelinShared/TemporaryConfigFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace brelin {
namespace {

namespace fs = std::filesystem;
using Problem = DefaultsReadProblem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string xml(const PropertyList::Dictionary& values) {
    auto bytes = PropertyList(values).xml();
    return std::string(bytes.begin(), bytes.end());
}

// A dictionary of applications with more entries than a settings file is read with.
PropertyList::Dictionary manyApplications() {
    PropertyList::Dictionary applications;
    for (int i = 0; i < 10'010; ++i)
        applications.emplace("org.example.app" + std::to_string(i), "english");
    return applications;
}

class DefaultsFileTest : public ::testing::Test {
protected:
    testing::TemporaryConfigFolder config;
    fs::path file = *DefaultsDatabase::suiteFile("test.suite");
    const PropertyList::Data list = PropertyList::Data(50000, 7); // large enough for a value file of its own

    std::shared_ptr<DefaultsDatabase> open() const { return std::make_shared<DefaultsDatabase>(file); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(config.settingsFolder()))
            found.push_back(entry.path().filename().string());
        std::ranges::sort(found);
        return found;
    }
    fs::path valueFile() const {
        for (const std::string& name : names())
            if (name.starts_with("test.suite.plist.value-"))
                return config.settingsFolder() / name;
        return {};
    }
};

// A value that would make the settings file unreadable is refused, and not kept in memory either.
TEST_F(DefaultsFileTest, RefusesToWriteWhatItCouldNotReadBack) {
    auto defaults = open();
    ASSERT_TRUE(defaults->set("inputMethod", "vni"));
    std::string before = contents(file);

    auto written = defaults->set("modeByApplication", manyApplications());
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, DefaultsWriteError::Kind::tooManyValues);
    EXPECT_FALSE(defaults->storedObject("modeByApplication"));
    written = defaults->set("shortcuts", PropertyList::Data(DefaultsFile::maximumDataSize + 1, 1));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, DefaultsWriteError::Kind::valueTooLarge);
    EXPECT_EQ(written.error().key, "shortcuts");
    EXPECT_EQ(written.error().description(),
              "cannot store shortcuts: larger than 8 MB, the most a setting holds");
    EXPECT_FALSE(defaults->storedObject("shortcuts"));

    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(names(), std::vector<std::string>{"test.suite.plist"});
    ASSERT_TRUE(defaults->set("shortcuts", PropertyList::Data(DefaultsFile::maximumDataSize, 1)));
    EXPECT_EQ(open()->data("shortcuts")->size(), DefaultsFile::maximumDataSize);
    EXPECT_EQ(open()->string("inputMethod"), "vni");
}

// A list larger than the store now takes, stored by an earlier version, is read and kept as it is
// while other settings change.
TEST_F(DefaultsFileTest, KeepsALargerListAnEarlierVersionStored) {
    const PropertyList::Data earlier(DefaultsFile::maximumDataSize + 1, 3);
    writeFile(config.settingsFolder() / "test.suite.plist.value-earlier",
              std::string(earlier.begin(), earlier.end()));
    writeFile(file, xml({{"#valueFiles",
                          PropertyList::Dictionary{{"shortcuts", "test.suite.plist.value-earlier"}}}}));
    auto defaults = open();
    EXPECT_EQ(defaults->data("shortcuts"), earlier);
    ASSERT_TRUE(defaults->set("checksSpelling", false));
    EXPECT_EQ(names(), (std::vector<std::string>{"test.suite.plist", "test.suite.plist.value-earlier"}));
    EXPECT_EQ(open()->data("shortcuts"), earlier);
}

// A settings file over the read limits (as an earlier version could write it) costs only the value
// that does not fit; the file is kept aside before anything replaces it.
TEST_F(DefaultsFileTest, ASettingsFileOverTheReadLimitKeepsTheOtherSettings) {
    const std::string earlier = xml({{"inputMethod", "vni"}, {"modeByApplication", manyApplications()}});
    writeFile(file, earlier);
    auto defaults = open();
    EXPECT_EQ(defaults->string("inputMethod"), "vni");
    EXPECT_FALSE(defaults->storedObject("modeByApplication"));
    ASSERT_EQ(defaults->readProblems().size(), 1u);
    EXPECT_EQ(defaults->readProblems()[0].kind, Problem::Kind::beyondReadLimits);
    EXPECT_EQ(defaults->readProblems()[0].key, "modeByApplication");
    EXPECT_EQ(contents(file), earlier); // reading changes nothing
    ASSERT_FALSE(defaults->set("shortcuts", PropertyList::Data(DefaultsFile::maximumDataSize + 1, 1)));
    EXPECT_EQ(names(), std::vector<std::string>{"test.suite.plist"}); // nor does a refused write

    ASSERT_TRUE(defaults->set("checksSpelling", false));
    std::vector<std::string> found = names();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[1].starts_with("test.suite.plist.unreadable-")) << found[1];
    EXPECT_EQ(contents(config.settingsFolder() / found[1]), earlier);
    EXPECT_EQ(open()->storedValues(),
              (PropertyList::Dictionary{{"inputMethod", "vni"}, {"checksSpelling", false}}));
}

// A value file that cannot be read (here a folder in its place, which stops the superuser too) is
// reported, stays named by the settings file, and is never removed: not by opening the store, nor
// by writing another value. Replacing the value moves it aside.
TEST_F(DefaultsFileTest, AValueFileThatCannotBeReadIsReportedAndKept) {
    ASSERT_TRUE(open()->apply({{"inputMethod", "vni"}, {"shortcuts", list}}));
    fs::path value = valueFile();
    ASSERT_FALSE(value.empty());
    fs::remove(value);
    fs::create_directory(value);

    auto defaults = open();
    EXPECT_EQ(defaults->string("inputMethod"), "vni");
    EXPECT_FALSE(defaults->storedObject("shortcuts"));
    ASSERT_EQ(defaults->readProblems().size(), 1u);
    const Problem problem = defaults->readProblems()[0];
    EXPECT_EQ(problem.kind, Problem::Kind::unreadable);
    EXPECT_EQ(problem.key, "shortcuts");
    EXPECT_EQ(problem.file, value);
    EXPECT_EQ(problem.error.kind, FileReadError::Kind::folder);
    EXPECT_TRUE(fs::is_directory(value));

    ASSERT_TRUE(defaults->set("checksSpelling", false));
    EXPECT_TRUE(fs::is_directory(value));
    EXPECT_EQ(open()->readProblems(), std::vector{problem});
    EXPECT_FALSE(defaults->storedObject("shortcuts"));

    ASSERT_TRUE(defaults->remove("shortcuts"));
    EXPECT_FALSE(fs::exists(value));
    EXPECT_TRUE(open()->readProblems().empty());
    EXPECT_EQ(std::ranges::count_if(
                  names(),
                  [](const std::string& name) { return name.starts_with("test.suite.plist.unreadable-"); }),
              1);
}

// What is not a regular file is neither waited for nor read, and nothing replaces it.
TEST_F(DefaultsFileTest, SpecialFilesAreRefusedAtOnce) {
    fs::create_directories(config.settingsFolder());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto start = std::chrono::steady_clock::now();
    auto defaults = open();
    defaults->registerDefaults({{"checksSpelling", true}});
    EXPECT_TRUE(defaults->boolean("checksSpelling"));
    ASSERT_EQ(defaults->readProblems().size(), 1u);
    EXPECT_EQ(defaults->readProblems()[0].error.kind, FileReadError::Kind::notRegularFile);
    EXPECT_EQ(defaults->readProblems()[0].description(),
              "cannot read the settings file " + file.string() +
                  ": not a regular file; the default settings are in use");
    auto written = defaults->set("checksSpelling", false);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, DefaultsWriteError::Kind::notRegularFile);
    EXPECT_TRUE(fs::is_fifo(file));
    fs::remove(file);

    // A value file that leads to a device that never ends, or to a FIFO.
    for (const fs::path& special : {fs::path("/dev/zero"), config.path() / "fifo"}) {
        ASSERT_TRUE(open()->apply({{"inputMethod", "vni"}, {"shortcuts", list}}));
        fs::path value = valueFile();
        fs::remove(value);
        if (special.filename() == "fifo") {
            ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
        }
        fs::create_symlink(special, value);
        defaults = open();
        EXPECT_EQ(defaults->string("inputMethod"), "vni");
        ASSERT_EQ(defaults->readProblems().size(), 1u) << special;
        EXPECT_EQ(defaults->readProblems()[0].error.kind, FileReadError::Kind::notRegularFile);
        EXPECT_TRUE(fs::is_symlink(value));
        fs::remove(value);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// A file larger than any the store writes is not read at all: a value file is left out, a settings
// file is kept aside.
TEST_F(DefaultsFileTest, FilesLargerThanTheReadLimitAreNotRead) {
    ASSERT_TRUE(open()->apply({{"inputMethod", "vni"}, {"shortcuts", list}}));
    ASSERT_EQ(::truncate(valueFile().c_str(), static_cast<off_t>(fileContentsLimit) + 1), 0);
    auto defaults = open();
    EXPECT_EQ(defaults->string("inputMethod"), "vni");
    ASSERT_EQ(defaults->readProblems().size(), 1u);
    EXPECT_EQ(defaults->readProblems()[0].error.kind, FileReadError::Kind::tooLarge);

    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(fileContentsLimit) + 1), 0);
    defaults = open();
    EXPECT_TRUE(defaults->storedValues().empty());
    ASSERT_EQ(defaults->readProblems().size(), 1u);
    EXPECT_EQ(defaults->readProblems()[0].kind, Problem::Kind::setAside);
    EXPECT_TRUE(
        defaults->readProblems()[0].keptAs.filename().string().starts_with("test.suite.plist.unreadable-"));
    EXPECT_FALSE(fs::exists(file));
}

// A settings file that is a symbolic link (a managed dotfile) is written through: the link stays.
TEST_F(DefaultsFileTest, ASettingsFileThatIsASymbolicLinkIsWrittenThrough) {
    fs::path dotfile = config.path() / "dotfiles" / "brelin.plist";
    writeFile(dotfile, xml({{"inputMethod", "vni"}}));
    fs::create_directories(config.settingsFolder());
    fs::create_symlink(dotfile, file);
    auto defaults = open();
    EXPECT_EQ(defaults->string("inputMethod"), "vni");
    ASSERT_TRUE(defaults->set("checksSpelling", false));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(PropertyList::read(contents(dotfile)),
              PropertyList(PropertyList::Dictionary{{"inputMethod", "vni"}, {"checksSpelling", false}}));
    EXPECT_EQ(names(), std::vector<std::string>{"test.suite.plist"});

    // A change there is seen here.
    ASSERT_TRUE(open()->set("inputMethod", "telex"));
    EXPECT_EQ(defaults->string("inputMethod"), "telex");
}

// What a writer that died left behind is removed when the store opens: value files the settings file
// does not name, and temporaries clearly abandoned; nothing else.
TEST_F(DefaultsFileTest, OpeningRemovesWhatDeadWritersLeft) {
    ASSERT_TRUE(open()->set("shortcuts", list));
    const fs::path value = valueFile();
    const std::vector<std::string> abandoned{"test.suite.plist.tmp-a1B2c3", ".test.suite.plist.brelin-a1B2c3",
                                             ".test.suite.plist.value-1.brelin-a1B2c3",
                                             "test.suite.plist.value-unnamed"};
    const std::vector<std::string> kept{".test.suite.plist.brelin-fresh1", ".other.plist.brelin-a1B2c3"};
    for (const std::string& name : abandoned)
        writeFile(config.settingsFolder() / name, "left");
    for (const std::string& name : kept)
        writeFile(config.settingsFolder() / name, "left");
    for (const std::string& name : {abandoned[0], abandoned[1], abandoned[2], kept[1]})
        fs::last_write_time(config.settingsFolder() / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(1));

    EXPECT_EQ(open()->data("shortcuts"), list);
    std::vector<std::string> expected{"test.suite.plist", value.filename().string()};
    expected.insert(expected.end(), kept.begin(), kept.end());
    std::ranges::sort(expected);
    EXPECT_EQ(names(), expected);
}

TEST_F(DefaultsFileTest, AFileThatHoldsNoSettingsIsReportedOnceSetAside) {
    writeFile(file, "not a property list");
    auto defaults = open();
    std::vector<Problem> problems = defaults->readProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, Problem::Kind::setAside);
    EXPECT_EQ(contents(problems[0].keptAs), "not a property list");
    EXPECT_EQ(problems[0].description(), "the settings file " + file.string() +
                                             " holds no settings that can be read; it was kept as " +
                                             problems[0].keptAs.string() + " and the settings start anew");
    ASSERT_TRUE(defaults->set("checksSpelling", false));
    EXPECT_EQ(defaults->readProblems(), problems);
    EXPECT_TRUE(open()->readProblems().empty());
}

} // namespace
} // namespace brelin
