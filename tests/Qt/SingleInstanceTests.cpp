// The session's one instance: which starts share a session, and how the lock and the socket pass
// from one instance to the next.
#include "Brelin/Qt/SingleInstance.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brelin {
namespace {

// A case with no sameAs checks only that the name is short and free of slashes. With one, the same
// wayland value is paired with the other display and both must give one name.
struct SessionCase {
    std::string wayland;
    std::string display;
    std::optional<std::string> sameAs; // another X display naming the same session
};

// googletest finds this by argument-dependent lookup and prints a case with it. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const SessionCase& session, std::ostream* out) {
    *out << "WAYLAND_DISPLAY=\"" << session.wayland << "\" DISPLAY=\"" << session.display << "\"";
}

class SessionNames : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionNames, AreOneSessionsAndPlainFileNames) {
    const SessionCase& session = GetParam();
    std::string name = SingleInstance::sessionName(session.wayland, session.display);
    EXPECT_EQ(name.find('/'), std::string::npos) << name;
    // The bound holds for every case, so the 300-character display name below has to be shortened
    // and not only escaped.
    EXPECT_LE(name.size(), 48u) << name;
    if (session.sameAs) {
        EXPECT_EQ(name, SingleInstance::sessionName(session.wayland, *session.sameAs));
    }
}

// The pairs say what does not tell sessions apart: the screen after the dot (":1.2" is ":1"), the
// "unix" host, and the X display once a Wayland display is named (":0" and ":5" under
// "wayland-0").
INSTANTIATE_TEST_SUITE_P(SingleInstance, SessionNames,
                         ::testing::Values(SessionCase{"", ":0", ":0.0"}, SessionCase{"", ":0", "unix:0"},
                                           SessionCase{"", ":1.2", ":1"},
                                           SessionCase{"", "localhost:10.0", "localhost:10"},
                                           SessionCase{"wayland-0", ":0", ":5"},
                                           SessionCase{"/run/user/1000/../../tmp/w", "", {}},
                                           SessionCase{std::string(300, 'w'), "", {}}));

// The close pairs are the point. "wayland/1" and "wayland%2F1" would meet if a slash were escaped
// as "%2F" and the percent sign left alone, and 300 and 301 letters would meet if long names were
// merely cut.
TEST(SingleInstance, EverySessionHasANameOfItsOwn) {
    std::vector<std::string> names{SingleInstance::sessionName("", ":0"),
                                   SingleInstance::sessionName("", ":1"),
                                   SingleInstance::sessionName("", "remote:0"),
                                   SingleInstance::sessionName("wayland-0", ":0"),
                                   SingleInstance::sessionName("wayland-1", ":0"),
                                   SingleInstance::sessionName("wayland/1", ""),
                                   SingleInstance::sessionName("wayland%2F1", ""),
                                   SingleInstance::sessionName(std::string(300, 'w'), ""),
                                   SingleInstance::sessionName(std::string(301, 'w'), "")};
    // Starting j after i compares each pair once: nine names make 36 comparisons.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(names[i], names[j]) << names[i];
}

// A private runtime folder and display for each test; the process's own are given back after.
class SingleInstanceSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        // A variable that is not set gets no entry in the map, so TearDown leaves it unset and
        // does not turn it into an empty one.
        for (const char* name : {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "DISPLAY"})
            if (const char* value = std::getenv(name))
                saved[name] = value;
        setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
        // A Wayland display would decide the session by itself, and changing DISPLAY in the tests
        // would then no longer lead to another session.
        unsetenv("WAYLAND_DISPLAY");
        setenv("DISPLAY", ":0", 1);
    }

    void TearDown() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "DISPLAY"})
            unsetenv(name);
        for (const auto& [name, value] : saved)
            setenv(name.c_str(), value.c_str(), 1);
    }

    // The folder is deleted with the fixture, which happens after TearDown has put the environment
    // back.
    QTemporaryDir runtime;
    std::map<std::string, std::string> saved;
};

TEST_F(SingleInstanceSession, LaterStartsHandOverTheirRequestsWhichWaitForTheInstancesHandler) {
    // The first instance's own request is not handed to its handler: "first" is absent from the
    // list expected below.
    auto instance = SingleInstance::claim("first");
    ASSERT_TRUE(instance.has_value());
    for (const char* request : {"reopen", "convert-clipboard vniWindows unicode"}) {
        auto later = SingleInstance::claim(request);
        ASSERT_FALSE(later.has_value());
        EXPECT_EQ(later.error(), SingleInstance::Refusal::handedOver);
    }

    // The instance reads the requests before anyone handles them; they wait for the handler.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::vector<std::string> handled;
    (*instance)->setOnRequest([&handled](const std::string& request) { handled.push_back(request); });
    // No events are processed between setting the handler and this check, so setOnRequest itself
    // has to deliver the waiting requests, in the order they came.
    EXPECT_EQ(handled, (std::vector<std::string>{"reopen", "convert-clipboard vniWindows unicode"}));

    // Once there is a handler, each request reaches it as it comes.
    ASSERT_FALSE(SingleInstance::claim("reopen").has_value());
    // The wait ends as soon as the third request is in, and after 50 turns of at most 20 ms, about
    // a second, if it never comes.
    for (int i = 0; i < 50 && handled.size() < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(handled.size(), 3u);
}

TEST_F(SingleInstanceSession, AnotherDisplayHasItsOwnInstanceAndTheNextStartFollowsOneThatEnded) {
    auto first = SingleInstance::claim("reopen");
    ASSERT_TRUE(first.has_value());
    setenv("DISPLAY", ":1", 1);
    // The claimed instance is a temporary that ends with this statement, while the one on ":0" is
    // still held in `first`.
    EXPECT_TRUE(SingleInstance::claim("reopen").has_value());

    setenv("DISPLAY", ":0", 1);
    // This ends the instance on ":0". DISPLAY is already back, so the next claim asks for the same
    // session and has to become its instance instead of handing over.
    first->reset();
    EXPECT_TRUE(SingleInstance::claim("reopen").has_value());
}

} // namespace
} // namespace brelin
