// How the application in front is named: desktop-file ids from what windows and IBus clients say.
#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Linux/DesktopFiles.h"
#include "Brelin/Linux/IbusClientName.h"
#include "Brelin/Linux/LinuxWorkspace.h"
#include "tests/Support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace brelin {
namespace {

// The program is whatever follows the colon, with its dots and capitals kept. A client name
// without a colon ("xim"), or with nothing after it ("gtk3-im:"), gives nullopt rather than an
// empty string.
TEST(LinuxWorkspace, TheProgramOfAnIbusClientFollowsItsKind) {
    EXPECT_EQ(LinuxWorkspace::programOfClient("gtk3-im:gedit"), "gedit");
    EXPECT_EQ(LinuxWorkspace::programOfClient("gtk4-im:org.gnome.TextEditor"), "org.gnome.TextEditor");
    EXPECT_EQ(LinuxWorkspace::programOfClient("xim"), std::nullopt);
    EXPECT_EQ(LinuxWorkspace::programOfClient("gtk3-im:"), std::nullopt);
    EXPECT_EQ(LinuxWorkspace::programOfClient(""), std::nullopt);
}

// Parsing yields a value even for names it doesn't recognise: a bare name sets the toolkit and
// leaves the program empty, while "gtk-im:firefox" has an unknown toolkit but keeps "firefox". An
// empty name equals a default-constructed IbusClientName.
TEST(IbusClientName, NamesTheToolkitAndTheProgram) {
    EXPECT_EQ(IbusClientName::parse("gtk3-im:gedit"), (IbusClientName{ClientToolkit::gtk3, "gedit"}));
    EXPECT_EQ(IbusClientName::parse("gtk4-im:org.gnome.TextEditor"),
              (IbusClientName{ClientToolkit::gtk4, "org.gnome.TextEditor"}));
    EXPECT_EQ(IbusClientName::parse("QIBusInputContext"), (IbusClientName{ClientToolkit::qt, ""}));
    EXPECT_EQ(IbusClientName::parse("xim"), (IbusClientName{ClientToolkit::xim, ""}));
    EXPECT_EQ(IbusClientName::parse("gnome-shell"), (IbusClientName{ClientToolkit::gnomeShell, ""}));
    EXPECT_EQ(IbusClientName::parse("gtk-im:firefox"), (IbusClientName{ClientToolkit::unknown, "firefox"}));
    EXPECT_EQ(IbusClientName::parse(""), (IbusClientName{}));
}

// The application id wins over both class and instance, which would have given a differently
// spelled name here.
TEST(LinuxWorkspace, AGtkApplicationIdIsTheDesktopFileId) {
    X11WindowFacts facts;
    facts.applicationId = "org.gnome.TextEditor";
    facts.className = "Gnome-text-editor";
    facts.instanceName = "gnome-text-editor";
    EXPECT_EQ(LinuxWorkspace::desktopFileId(facts), "org.gnome.TextEditor");
}

// Class and instance differ only in the first letter's case, so the lower-case "org" in the result
// shows which of the two was used. With no facts at all the answer is nullopt, not an empty id.
TEST(LinuxWorkspace, WithoutADesktopFileTheWindowsInstanceNameStands) {
    X11WindowFacts facts;
    facts.className = "Org.example.NoSuchProgram";
    facts.instanceName = "org.example.NoSuchProgram";
    EXPECT_EQ(LinuxWorkspace::desktopFileId(facts), "org.example.NoSuchProgram");
    EXPECT_EQ(LinuxWorkspace::desktopFileId(X11WindowFacts{}), std::nullopt);
}

// Desktop files of a data folder of the test's own, in place before GIO first looks for any: the
// window class and the names come from them.
class DesktopFiles : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id in the folder name keeps test runs going on at the same time apart.
        folder = std::filesystem::temp_directory_path() / ("brelin-apps-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "applications");
        // The stream is a temporary, so the file is written and closed when this statement ends.
        // GIO skips an entry whose Exec program isn't on the PATH, hence a command that exists
        // everywhere. StartupWMClass differs from the file name on purpose, so that only a lookup
        // by class can connect them.
        std::ofstream(folder / "applications" / "org.example.Writer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Writer\nName[vi]=Soạn thảo\nExec=true\n"
               "StartupWMClass=ExampleWriter\n";
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        // The test's folder goes first and the system's folders stay reachable behind it; when the
        // variable is unset, the standard default stands in. The value is copied into a string
        // before setenv replaces the variable it points into.
        const char* system = std::getenv("XDG_DATA_DIRS");
        std::string dirs =
            folder.string() + ":" + (system != nullptr ? system : "/usr/local/share:/usr/share");
        setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
        // GLib ranks LANGUAGE above LC_ALL and LANG, so Name[vi] is chosen whatever the machine's
        // locale.
        setenv("LANGUAGE", "vi", 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

// Initialising this variable registers the environment before main runs the tests. GoogleTest owns
// the object and deletes it, so nothing here may.
const auto* desktopFiles = ::testing::AddGlobalTestEnvironment(new DesktopFiles);

// The result is the desktop file's name without its extension, not the class or instance the
// window gave.
TEST(LinuxWorkspace, TheWindowClassFindsTheDesktopFileThatClaimsIt) {
    X11WindowFacts facts;
    facts.className = "ExampleWriter";
    facts.instanceName = "examplewriter";
    EXPECT_EQ(LinuxWorkspace::desktopFileId(facts), "org.example.Writer");
}

// A Wayland client is named from its process's folder in /proc: the unit its launcher started it
// in, the desktop file it was launched from, the installed desktop file that runs its program, or
// the program.
TEST(LinuxWorkspace, AProcessIsNamedByItsUnitItsLaunchingDesktopFileOrItsProgram) {
    struct Case {
        const char* name;
        std::string cgroup;
        std::string environment; // NUL-separated, as /proc gives it
        const char* program;     // the target of the exe link
        std::optional<std::string> expected;
    };
    const std::string slice = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/";
    using namespace std::string_literals;
    const std::vector<Case> cases{
        {"GNOME's scope", slice + "app-gnome-org.gnome.TextEditor-4242.scope\n", "",
         "/usr/bin/gnome-text-editor", "org.gnome.TextEditor"},
        {"escaped dash", slice + "app-gnome-org.example.My\\x2dApp-77.scope\n", "", nullptr,
         "org.example.My-App"},
        {"service without a launcher", slice + "app-org.example.Tool@abc.service\n", "", nullptr,
         "org.example.Tool"},
        {"desktop file in the environment", slice + "session-2.scope\n",
         "A=1\0GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/org.example.Writer.desktop\0"s, "/usr/bin/w",
         "org.example.Writer"},
        {"only the program", slice + "app-broken.scope\n", "GIO_LAUNCHED_DESKTOP_FILE=/tmp/x\0"s,
         "/usr/bin/someprogram", "someprogram"},
        // gnome-text-editor, which the tests' desktops run, is installed with its desktop file.
        {"the program an installed desktop file runs", slice + "session-2.scope\n", "",
         "/usr/bin/gnome-text-editor", "org.gnome.TextEditor"},
        {"nothing known", "", "", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        testing::ScratchFolder process;
        std::ofstream(process / "cgroup") << c.cgroup;
        std::ofstream(process / "environ", std::ios::binary) << c.environment;
        if (c.program != nullptr)
            std::filesystem::create_symlink(c.program, process / "exe");
        EXPECT_EQ(brelin::DesktopFiles::desktopFileIdOfProcess(process.path()), c.expected) << c.name;
    }
}

TEST(LinuxWorkspace, TheNameIsTheDesktopFilesNameInTheUsersLanguage) {
    EXPECT_EQ(brelin::DesktopFiles::localizedName("org.example.Writer"), "Soạn thảo");
    EXPECT_EQ(brelin::DesktopFiles::localizedName("org.example.Missing"), std::nullopt);
}

} // namespace
} // namespace brelin

namespace brelin {
namespace {

// Desktop-file ids of the Chrome family on Linux get the browsers' way of deleting.
TEST(LinuxApplicationIds, ChromeFamilyBrowsersAreKnownByTheirDesktopFileIds) {
    for (const char* id :
         {"google-chrome", "google-chrome-beta", "chromium", "chromium-browser", "microsoft-edge",
          "brave-browser", "vivaldi-stable", "opera", "coccoc", "com.google.Chrome"})
        EXPECT_TRUE(KeyboardTap::isBrowser(id)) << id;
    // Firefox and Epiphany are browsers too, but must answer false: isBrowser picks out the Chrome
    // family only.
    for (const char* id : {"firefox", "org.gnome.TextEditor", "org.gnome.Epiphany"})
        EXPECT_FALSE(KeyboardTap::isBrowser(id)) << id;
}

} // namespace
} // namespace brelin
