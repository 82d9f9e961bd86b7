/*
 * Exercises the settings store both through its calls and through what it leaves on disk: bytes,
 * file names, permission bits and inode numbers. Tests that need a second process open another
 * store on the same path, or fork a real one, and what one writes must reach the other through the
 * file. Change handlers run directly for writes on the main thread, while those caused by other
 * threads wait in a manual queue until the test runs it. Several tests damage or block the file
 * first, then check that a failed write changes neither the disk nor the values in memory.
 */
#include "BrelinShared/DefaultsDatabase.h"
#include "tests/BrelinShared/TemporaryConfigFolder.h"
#include "tests/Support/ManualMainQueue.h"

#include <gtest/gtest.h>
#include <limits>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brelin {
namespace {

// Reads raw bytes, whitespace included. A file that cannot be opened gives an empty string rather
// than an error, so a caller that cares must check for existence itself.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the parent folder first, since tests call this before any store has written there. The
// stream is a temporary, so the bytes are flushed and the file closed by the end of its statement,
// before a store opens it.
void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lists one level, folders as well as files. Directory order is unspecified, so the sort is what
// lets tests use fixed positions: "test.suite.plist" comes before
// "test.suite.plist.unreadable-..." because it is a prefix of it.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        result.push_back(entry.path());
    std::ranges::sort(result);
    return result;
}

// GoogleTest builds a new fixture for each test, so no file, queue or stored value carries over
// from one to the next.
class DefaultsDatabaseTest : public ::testing::Test {
protected:
    // Has to stay declared before the file path: members are initialised in declaration order, and
    // the path computed next lies inside this folder.
    testing::TemporaryConfigFolder config;
    std::filesystem::path file = *DefaultsDatabase::suiteFile("test.suite");
    // Shared by the stores that open() makes, so pendingCount() and runPending() cover the
    // notifications of them all.
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();

    // Each call makes an independent store on the same path. With a temporary such as
    // open()->set(...), the store is gone after the statement, so a later read through another
    // store has to get the value from the file.
    std::shared_ptr<DefaultsDatabase> open() { return std::make_shared<DefaultsDatabase>(file, queue); }
};

TEST_F(DefaultsDatabaseTest, SuiteFileLivesInTheConfigFolder) {
    EXPECT_EQ(file, config.path() / "brelin" / "test.suite.plist");
    // An empty name, the two dot names, a name with a separator and a name with a leading dot are
    // all refused with an empty optional, so a suite name cannot lead out of the folder.
    for (std::string_view bad : {"", ".", "..", "../escape", "a/b", ".hidden"})
        EXPECT_FALSE(DefaultsDatabase::suiteFile(bad).has_value()) << bad;
}

TEST_F(DefaultsDatabaseTest, RegisteredDefaultsAreReadButNeverWritten) {
    auto defaults = open();
    defaults->registerDefaults({{"flag", true}, {"number", 7}, {"name", "telex"}});
    EXPECT_TRUE(defaults->boolean("flag"));
    EXPECT_EQ(defaults->integer("number"), 7);
    EXPECT_EQ(defaults->string("name"), "telex");
    // The typed reads fall back to registered values; storedObject() does not, which is how a
    // caller tells a chosen value from a default.
    EXPECT_FALSE(defaults->storedObject("flag").has_value());
    EXPECT_FALSE(defaults->boolean("missing"));
    EXPECT_EQ(defaults->integer("missing"), 0);
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_TRUE(defaults->set("flag", false));
    EXPECT_FALSE(defaults->boolean("flag"));
    // Removing the stored false uncovers the registered true again; it does not leave the key
    // empty.
    ASSERT_TRUE(defaults->remove("flag"));
    EXPECT_TRUE(defaults->boolean("flag"));
}

TEST_F(DefaultsDatabaseTest, TypedReadsConvertLikeThePlatform) {
    struct Case {
        PropertyList stored;
        bool boolean;
        std::int64_t integer;
    };
    // Each row gives the stored value, then the expected boolean and integer. Numbers are true
    // unless zero, and reals lose their fraction, so 2.9 reads as 2. Text counts by its leading
    // digits ("12abc" is 12 and true) or as a yes word, which reads as 1; "maybe" is neither, so
    // it gives false and 0. Data and arrays do not convert at all, even when not empty.
    const Case cases[] = {
        {true, true, 1},
        {false, false, 0},
        {3, true, 3},
        {0, false, 0},
        {-1, true, -1},
        {2.9, true, 2},
        {0.0, false, 0},
        {"YES", true, 1},
        {"true", true, 1},
        {"1", true, 1},
        {"12abc", true, 12},
        {"no", false, 0},
        {"", false, 0},
        {"maybe", false, 0},
        {PropertyList::Data{1}, false, 0},
        {PropertyList::Array{true}, false, 0},
    };
    auto defaults = open();
    for (const Case& c : cases) {
        ASSERT_TRUE(defaults->set("value", c.stored));
        EXPECT_EQ(defaults->boolean("value"), c.boolean) << c.stored.kindName();
        EXPECT_EQ(defaults->integer("value"), c.integer) << c.stored.kindName();
    }
    // Strings, data and dictionaries are not converted from other kinds: the integer 5 does not
    // read as the text "5".
    ASSERT_TRUE(defaults->set("value", 5));
    EXPECT_FALSE(defaults->string("value").has_value());
    EXPECT_FALSE(defaults->data("value").has_value());
    EXPECT_FALSE(defaults->dictionary("value").has_value());
}

TEST_F(DefaultsDatabaseTest, WritesReachTheFileAtOnceReadableOnlyByTheUser) {
    auto writer = open();
    ASSERT_TRUE(writer->set("inputMethod", "vni"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_EQ(PropertyList::read(contents(file)),
              PropertyList(PropertyList::Dictionary{{"inputMethod", "vni"}}));

    // Another process writing the same suite is seen at the next read, and its values are kept
    // when this one writes another key.
    auto other = open();
    EXPECT_EQ(other->string("inputMethod"), "vni");
    ASSERT_TRUE(other->set("checksSpelling", false));
    EXPECT_EQ(writer->storedObject("checksSpelling"), PropertyList(false));
    ASSERT_TRUE(writer->set("typesVietnamese", true));
    // A fresh store must find inputMethod, checksSpelling and typesVietnamese. If either writer
    // had replaced the file with just its own key, fewer would be left.
    EXPECT_EQ(open()->storedValues().size(), 3u);
}

TEST_F(DefaultsDatabaseTest, AnUnparsableFileIsKeptAsideAndNeverOverwritten) {
    // Starts like a real property list but breaks off inside the dictionary, as a partly written
    // file would.
    const std::string garbage = "<plist><dict><key>shortcuts</key> this is not finished";
    writeFile(file, garbage);
    auto defaults = open();
    EXPECT_TRUE(defaults->storedValues().empty());
    ASSERT_TRUE(defaults->set("checksSpelling", false));

    std::vector<std::filesystem::path> files = filesIn(config.settingsFolder());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], file);
    EXPECT_TRUE(files[1].filename().string().starts_with("test.suite.plist.unreadable-")) << files[1];
    EXPECT_EQ(contents(files[1]), garbage);
    EXPECT_EQ(open()->storedObject("checksSpelling"), PropertyList(false));
}

TEST_F(DefaultsDatabaseTest, AnUnparsableFileThatCannotBeMovedIsNotReplaced) {
    // Permission bits do not stop the superuser, so the write below would succeed and the test
    // would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser can write into a read-only folder";
    const std::string garbage = "not a property list";
    writeFile(file, garbage);
    // Read and search permission still let the store open the file and see that it is garbage, but
    // without write permission on the folder it can neither rename the file nor create another
    // beside it.
    std::filesystem::permissions(config.settingsFolder(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto defaults = open();
    EXPECT_FALSE(defaults->set("checksSpelling", false).has_value());
    std::filesystem::permissions(config.settingsFolder(), std::filesystem::perms::owner_all);
    EXPECT_EQ(contents(file), garbage);
    EXPECT_EQ(filesIn(config.settingsFolder()).size(), 1u);
}

TEST_F(DefaultsDatabaseTest, ValuesOfUnexpectedKindsAreKeptAndNothingIsRewrittenByReading) {
    // Each value has a kind its reader does not expect: text that is no yes or no, a real for an
    // integer, an array for data.
    PropertyList::Dictionary odd{
        {"checksSpelling", "perhaps"}, {"modeSwitchChord", 2.5}, {"shortcuts", PropertyList::Array{1, 2}}};
    const std::string bytes = [&] {
        auto xml = PropertyList(odd).xml();
        return std::string(xml.begin(), xml.end());
    }();
    writeFile(file, bytes);
    auto defaults = open();
    EXPECT_FALSE(defaults->boolean("checksSpelling"));
    EXPECT_EQ(defaults->integer("modeSwitchChord"), 2);
    EXPECT_FALSE(defaults->data("shortcuts").has_value());
    EXPECT_EQ(contents(file), bytes);
    EXPECT_EQ(filesIn(config.settingsFolder()).size(), 1u);

    ASSERT_TRUE(defaults->set("inputMethod", "vni"));
    // Adds the same key to the expected dictionary, so the comparison shows that the three odd
    // values survived the write unchanged.
    odd.emplace("inputMethod", "vni");
    EXPECT_EQ(PropertyList::read(contents(file)), PropertyList(odd));
}

TEST_F(DefaultsDatabaseTest, HandlersRunInOrderRightAfterAWriteOnTheMainThread) {
    auto defaults = open();
    std::string log;
    auto first = defaults->observeChanges([&] {
        log += "1";
        // A handler that writes again: every handler sees that change too, before this round ends.
        if (defaults->integer("count") == 1)
            (void)defaults->set("count", 2);
    });
    // Declared before the second observation because that handler captures it by reference; it
    // gets its token only afterwards, which keeps the third handler last in order.
    DefaultsDatabase::Observation third;
    auto second = defaults->observeChanges([&] {
        log += "2";
        third.cancel();
    });
    third = defaults->observeChanges([&] { log += "3"; });

    ASSERT_TRUE(defaults->set("count", 1));
    // Traced: handler 1 logs "1" and, seeing count 1, writes 2. That starts an inner round at
    // once: handler 1 logs "1" without writing, handler 2 logs "2" and cancels the third. Then the
    // outer round resumes with handler 2, giving "1122". Finishing the outer round first would
    // give "1212", and a "3" would mean a cancelled handler still ran.
    EXPECT_EQ(log, "1122");
    EXPECT_EQ(defaults->integer("count"), 2);

    log.clear();
    // Assigning an empty token ends the second observation. After the removal count reads as 0, so
    // handler 1 does not write again and logs a single "1".
    second = {};
    (void)defaults->remove("count");
    EXPECT_EQ(log, "1");
    // Notifications for writes on the main thread ran inside the write itself, so nothing was
    // queued.
    EXPECT_EQ(queue->pendingCount(), 0u);
}

TEST_F(DefaultsDatabaseTest, WritesFromOtherThreadsNotifyOnTheMainQueue) {
    auto defaults = open();
    int calls = 0;
    bool onMain = false;
    auto observation = defaults->observeChanges([&] {
        ++calls;
        onMain = queue->isMainThread();
    });
    // Joining first means the write is complete before calls is read, so the 0 below shows that
    // the handler was put off rather than still on its way.
    std::thread([&] { (void)defaults->set("typesVietnamese", false); }).join();
    EXPECT_EQ(calls, 0);
    queue->runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
}

TEST_F(DefaultsDatabaseTest, ObservationEndsWithItsTokenEvenAfterTheDatabase) {
    int calls = 0;
    DefaultsDatabase::Observation survivor;
    {
        auto defaults = open();
        {
            // This token dies with its block, before the write below, so its handler must not be
            // called.
            auto observation = defaults->observeChanges([&] { ++calls; });
        }
        (void)defaults->set("a", 1);
        // Registered after the write, so it hears nothing either: observing does not report
        // earlier changes.
        survivor = defaults->observeChanges([&] { ++calls; });
    }
    EXPECT_EQ(calls, 0);
    // The scope that held the store has ended, so cancelling must cope with a store that is no
    // longer there.
    survivor.cancel();
}

// A database in memory behaves as one on disk, large values and all, and leaves no file anywhere.
TEST_F(DefaultsDatabaseTest, ADatabaseInMemoryKeepsItsValuesAndWritesNothing) {
    std::filesystem::path cwd = std::filesystem::current_path();
    // With the empty temporary folder as the working directory, a file written under a relative
    // name would land there and be caught by the last check.
    std::filesystem::current_path(config.path());
    DefaultsDatabase memory({}, queue);
    EXPECT_TRUE(memory.isInMemory());
    memory.registerDefaults({{"flag", true}});
    int calls = 0;
    auto observation = memory.observeChanges([&] { ++calls; });
    EXPECT_TRUE(memory.set("inputMethod", "vni"));
    // At this size a store on disk would use a separate value file, so this covers that path in
    // memory too.
    EXPECT_TRUE(memory.apply({{"flag", false}, {"big", PropertyList::Data(40000, 7)}}));
    EXPECT_TRUE(memory.remove("inputMethod"));
    memory.noticeExternalChanges();
    std::filesystem::current_path(cwd);
    // One call each for set, apply and remove; asking for external changes adds none, as there is
    // no file to look at.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(memory.storedValues(),
              (PropertyList::Dictionary{{"flag", false}, {"big", PropertyList::Data(40000, 7)}}));
    EXPECT_TRUE(filesIn(config.path()).empty());
}

TEST_F(DefaultsDatabaseTest, ChangesAppliedTogetherAreOneWriteAndOneNotification) {
    auto defaults = open();
    ASSERT_TRUE(defaults->set("kept", "old"));
    int calls = 0;
    auto observation = defaults->observeChanges([&] { ++calls; });
    // The inode number tells the two ways of writing apart: writing in place keeps it, while
    // renaming a new file over the old one changes it.
    struct stat before {};
    ::stat(file.c_str(), &before);
    // An empty optional removes its key, so one call can mix additions and removals.
    ASSERT_TRUE(defaults->apply({{"a", 1}, {"b", PropertyList::Data(40000, 7)}, {"kept", std::nullopt}}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(open()->storedValues(),
              (PropertyList::Dictionary{{"a", 1}, {"b", PropertyList::Data(40000, 7)}}));
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino); // replaced by one rename
}

// A write that fails halfway (here: the value file hits the file size limit) leaves the file and the
// values in memory as they were, and nobody is told of a change.
TEST_F(DefaultsDatabaseTest, ChangesAppliedTogetherAreAllOrNothing) {
    auto defaults = open();
    ASSERT_TRUE(defaults->apply({{"a", 1}, {"list", PropertyList::Data(20000, 1)}}));
    auto onDisk = PropertyList::read(contents(file));
    int calls = 0;
    auto observation = defaults->observeChanges([&] { ++calls; });

    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with EFBIG,
    // which the store can then report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    // Lies between the 20000 bytes already stored and the 40000 about to be written, so just the
    // new value file is too large. Lowering the soft limit alone allows it to be raised again
    // afterwards.
    small.rlim_cur = 30000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto result = defaults->apply({{"a", 2}, {"list", PropertyList::Data(40000, 2)}, {"b", true}});
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Limit and handler are put back before the first ASSERT, which could otherwise leave the test
    // early with both still in force for later tests.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().errorNumber, EFBIG);
    EXPECT_EQ(calls, 0);
    // The new value 2 would have fitted on its own; it is dropped because the list in the same
    // call failed.
    EXPECT_EQ(defaults->integer("a"), 1);
    EXPECT_EQ(defaults->data("list"), PropertyList::Data(20000, 1));
    EXPECT_FALSE(defaults->storedObject("b").has_value());
    EXPECT_EQ(PropertyList::read(contents(file)), onDisk);
    EXPECT_EQ(open()->storedValues(),
              (PropertyList::Dictionary{{"a", 1}, {"list", PropertyList::Data(20000, 1)}}));
}

// Large data lives in a file of its own, so that writing a small value leaves it alone; a suite file
// that holds its data itself, as earlier versions wrote it, reads the same.
TEST_F(DefaultsDatabaseTest, LargeDataLivesInValueFilesBesideTheSuite) {
    const PropertyList::Data list(50000, 9);
    writeFile(file, [&] {
        auto xml = PropertyList(PropertyList::Dictionary{{"list", list}, {"flag", true}}).xml();
        return std::string(xml.begin(), xml.end());
    }());
    auto defaults = open();
    EXPECT_EQ(defaults->data("list"), list);

    // Writing an unrelated key is what moves the list out of the suite file: there is one value
    // file from here on.
    ASSERT_TRUE(defaults->set("flag", false));
    auto valueFiles = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& path : filesIn(config.settingsFolder()))
            if (path.filename().string().starts_with("test.suite.plist.value-"))
                found.push_back(path);
        return found;
    };
    ASSERT_EQ(valueFiles().size(), 1u);
    std::filesystem::path first = valueFiles()[0];
    // The list alone is 50000 bytes, so a suite file this small cannot still contain it.
    EXPECT_LT(std::filesystem::file_size(file), 1000u);
    EXPECT_EQ(contents(first), std::string(list.begin(), list.end()));
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);

    ASSERT_TRUE(defaults->set("flag", true));
    EXPECT_EQ(valueFiles(), std::vector{first}); // not written again
    ASSERT_TRUE(defaults->set("list", PropertyList::Data(60000, 3)));
    ASSERT_EQ(valueFiles().size(), 1u); // the old one is gone
    // A changed value goes into a file with a new name instead of over the old one.
    EXPECT_NE(valueFiles()[0], first);
    EXPECT_EQ(open()->data("list"), PropertyList::Data(60000, 3));
    ASSERT_TRUE(defaults->remove("list"));
    EXPECT_TRUE(valueFiles().empty());
}

TEST_F(DefaultsDatabaseTest, DecodedValuesAreKeptUntilTheValueChanges) {
    auto defaults = open();
    ASSERT_TRUE(defaults->set("list", "a b"));
    int decodings = 0;
    auto words = [&] {
        // The callback gets a null pointer when there is no value, and the value may be of another
        // kind; both count as length 0 here.
        return defaults->decoded<std::size_t>("list", [&](const PropertyList* value) {
            ++decodings;
            return value && value->string() ? value->string()->size() : 0;
        });
    };
    auto first = words();
    EXPECT_EQ(*first, 3u);
    EXPECT_EQ(words(), first);
    ASSERT_TRUE(defaults->set("other", 1));
    EXPECT_EQ(words(), first);
    EXPECT_EQ(decodings, 1);

    ASSERT_TRUE(defaults->set("list", "a b c"));
    EXPECT_EQ(*words(), 5u);
    // Another process's change is seen too.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(open()->set("list", "abcdefg"));
    EXPECT_EQ(*words(), 7u);
    // One decoding for each distinct value, of lengths 3, 5 and 7. The repeated reads and the
    // write to another key added none.
    EXPECT_EQ(decodings, 3);
}

TEST_F(DefaultsDatabaseTest, AnotherProcessesChangeIsNoticedAndAnnounced) {
    auto defaults = open();
    int calls = 0;
    auto observation = defaults->observeChanges([&] { ++calls; });
    // Nothing has changed since the store was opened, so this must stay silent.
    defaults->noticeExternalChanges();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(open()->set("typesVietnamese", false));
    defaults->noticeExternalChanges();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(defaults->boolean("typesVietnamese"));
    // The change was already announced, so a second look at the same file must not repeat it.
    defaults->noticeExternalChanges();
    EXPECT_EQ(calls, 1);
}

// Reading the file again after another process wrote the same values announces nothing, also for a
// real that is not a number.
TEST_F(DefaultsDatabaseTest, ReadingTheSameValuesAgainAnnouncesNothing) {
    // NaN does not compare equal to itself, so an ordinary comparison of the old and new values
    // would report a change at every reading.
    ASSERT_TRUE(open()->set("ratio", std::numeric_limits<double>::quiet_NaN()));
    auto defaults = open();
    EXPECT_TRUE(defaults->storedObject("ratio").has_value());
    int calls = 0;
    auto observation = defaults->observeChanges([&] { ++calls; });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(open()->set("ratio", std::numeric_limits<double>::quiet_NaN()));
    defaults->noticeExternalChanges();
    EXPECT_EQ(calls, 0);
}

// A folder where the file should be cannot be read; reads give the registered values, writes fail
// with the reason, and the folder is left where it is.
TEST_F(DefaultsDatabaseTest, AFolderInPlaceOfTheFileIsAnErrorNotACrash) {
    std::filesystem::create_directories(file);
    auto defaults = open();
    defaults->registerDefaults({{"checksSpelling", true}});
    EXPECT_TRUE(defaults->boolean("checksSpelling"));
    EXPECT_TRUE(defaults->storedValues().empty());
    auto written = defaults->set("checksSpelling", false);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().errorNumber, EISDIR);
    EXPECT_FALSE(defaults->apply({{"other", 1}}).has_value());
    // The refused value must not linger in memory, where it would look saved until the next start.
    EXPECT_FALSE(defaults->storedObject("other").has_value());
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(filesIn(config.settingsFolder()), std::vector{file});
}

// Returns 0 for a missing file, one that does not parse, and a counter that is absent or not an
// integer, so the loop below can poll before the first write has happened.
std::int64_t counterIn(const std::filesystem::path& file) {
    auto list = PropertyList::read(contents(file));
    const PropertyList::Dictionary* values = list ? list->dictionary() : nullptr;
    auto counter = values ? values->find("counter") : PropertyList::Dictionary::const_iterator{};
    // Tests values first, so the placeholder iterator made when there is no dictionary is not
    // compared or dereferenced.
    return values && counter != values->end() && counter->second.integer() ? *counter->second.integer() : 0;
}

// A writer killed at any moment leaves the old file or the new one, never a torn one. 60 rounds, or
// BRELIN_KILL_ROUNDS (scripts/stress runs 1000).
TEST_F(DefaultsDatabaseTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    const char* roundsText = std::getenv("BRELIN_KILL_ROUNDS");
    // atoi gives 0 for text that is no number, so the lower bound keeps at least one round.
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 60;
    // The fill byte ties a payload to its counter: neighbouring counters differ, and the byte
    // wraps at 251, so 250 gives 250, 251 gives 0 and 252 gives 1.
    auto payloadFor = [](std::int64_t counter) {
        return PropertyList::Data(20000, static_cast<std::uint8_t>(counter % 251));
    };
    std::mt19937 random(20261216);
    std::int64_t last = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DefaultsDatabase writer(file);
            // Carries on from the counter in the file and has no end, so the child leaves only by
            // being killed and does not run on into the parent's checks.
            for (std::int64_t counter = writer.integer("counter") + 1;; ++counter) {
                (void)writer.set("payload", payloadFor(counter));
                (void)writer.set("counter", counter);
            }
        }
        // Let the writer get past its first write (slow under the sanitizers), then kill it at a
        // random moment of a later one.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits until this round has stored a counter above the last one, which is what makes the
        // final count hold; the deadline keeps a stuck writer from hanging the test.
        while (counterIn(file) <= last && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        // Waiting for the child ensures that it is gone before the file is examined, and it also
        // reaps the process.
        int status = 0;
        ::waitpid(child, &status, 0);

        if (!std::filesystem::exists(file))
            continue;
        auto list = PropertyList::read(contents(file));
        ASSERT_TRUE(list && list->dictionary()) << "round " << round;
        const auto& values = *list->dictionary();
        std::int64_t counter = values.contains("counter") ? *values.at("counter").integer() : 0;
        EXPECT_GE(counter, last);
        // The payload is written just before its counter: it belongs to that counter or the next. It
        // is large, so it lives in a value file that the suite file names; opening the suite removes
        // the value files a killed writer left behind.
        std::optional<PropertyList::Data> payload = DefaultsDatabase(file).data("payload");
        ASSERT_TRUE(payload.has_value()) << "round " << round;
        EXPECT_TRUE(*payload == payloadFor(counter) || *payload == payloadFor(counter + 1))
            << "round " << round;
        // Exactly one must remain: none would mean the named payload was lost, and more would mean
        // that opening the suite did not clear the leftovers.
        EXPECT_EQ(std::ranges::count_if(filesIn(config.settingsFolder()),
                                        [](const auto& path) {
                                            return path.filename().string().starts_with(
                                                "test.suite.plist.value-");
                                        }),
                  1)
            << "round " << round;
        last = counter;
    }
    // The counter starts at 0 and each round waits for it to grow, so 60 rounds must end at 60 or
    // more. A lower number would mean that rounds passed without a completed write.
    EXPECT_GE(last, rounds);
}

} // namespace
} // namespace brelin
