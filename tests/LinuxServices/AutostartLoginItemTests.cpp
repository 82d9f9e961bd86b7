/*
 * Checks how an autostart entry is written, read back and removed, working on real files in a
 * temporary config folder. The entry tests go through one fixture, which points the login item at
 * an "autostart" folder that need not exist yet. What was written is judged from outside:
 * launchedCommand parses the file with GLib, so a quoting mistake shows as a wrong argument list
 * and not as a different string. The last two tests leave the fixture aside and check the static
 * lookups of the user's folder and the running program.
 */
#include "Brelin/Linux/AutostartLoginItem.h"
#include "tests/BrelinShared/TemporaryConfigFolder.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace brelin {
namespace {

class AutostartLoginItemTest : public ::testing::Test {
protected:
    // Puts a hand-made entry where the item looks for its own, creating the folder first because
    // an ofstream does not make parent directories. The stream is a temporary, so it is flushed
    // and closed before the method returns and status() sees the full text.
    void write(const std::string& text) {
        std::filesystem::create_directories(folder());
        std::ofstream(item.entryFile()) << text;
    }
    std::filesystem::path folder() const { return config.path() / "autostart"; }

    // Must stay declared before item: members are initialised in declaration order, and item's
    // initialiser calls folder(), which reads config.
    testing::TemporaryConfigFolder config;
    AutostartLoginItem item{folder(), "/usr/bin/brelin", "vn.brelin.Brelin"};
};

// The program and arguments the session runs for the entry, read as GLib reads desktop files.
std::vector<std::string> launchedCommand(const std::filesystem::path& file) {
    GKeyFile* keys = g_key_file_new();
    EXPECT_TRUE(g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr);
    g_key_file_free(keys);
    std::vector<std::string> result;
    // A missing Exec key or an unreadable file ends here with an empty list, so the comparison in
    // the calling test fails.
    if (exec == nullptr)
        return result;
    gchar** argv = nullptr;
    // Undoes the quoting in the Exec value by shell rules. GLib has already undone the key file's
    // own escapes, so both layers must be right for the path to come back.
    if (g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
        for (gchar** arg = argv; *arg != nullptr; ++arg) {
            // Each pair loses one character and the search moves on by one, so "100%%" becomes
            // "100%" and "%%%%" becomes "%%" and not "%".
            std::string argument = *arg;
            // "%%" is the field code for a literal "%".
            for (std::size_t at = argument.find("%%"); at != std::string::npos;
                 at = argument.find("%%", at + 1))
                argument.erase(at, 1);
            result.push_back(argument);
        }
        g_strfreev(argv);
    }
    g_free(exec);
    return result;
}

TEST_F(AutostartLoginItemTest, registeringWritesAnEnabledEntryAndUnregisteringRemovesIt) {
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.entryFile(), folder() / "vn.brelin.Brelin.desktop");
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_EQ(launchedCommand(item.entryFile()), (std::vector<std::string>{"/usr/bin/brelin", "app"}));
    // Only the entry is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 1);

    ASSERT_TRUE(item.unregisterItem());
    EXPECT_FALSE(std::filesystem::exists(item.entryFile()));
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_TRUE(item.unregisterItem()); // nothing to remove is not a failure
}

TEST_F(AutostartLoginItemTest, theCommandSurvivesAnyCharacterInThePath) {
    // Mixes characters that are special at different layers: the space and quotes split or group
    // arguments, the dollar sign, backtick and backslash need escaping inside double quotes, and
    // the percent sign starts a field code. The path must still come back as one argument.
    std::string path = "/opt/my apps/it's \"quoted\" $HOME `x` back\\slash 100%/brelin";
    AutostartLoginItem odd{folder(), path, "vn.brelin.Brelin"};
    ASSERT_TRUE(odd.registerItem());
    EXPECT_EQ(launchedCommand(odd.entryFile()), (std::vector<std::string>{path, "app"}));
}

TEST_F(AutostartLoginItemTest, registeringReplacesAnEntryTheUserSwitchedOff) {
    // The old path differs from the fixture's, so the last check proves that the command was
    // replaced and not just the switch.
    write("[Desktop Entry]\nType=Application\nExec=/old/brelin app\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_EQ(launchedCommand(item.entryFile()).front(), "/usr/bin/brelin");
}

TEST_F(AutostartLoginItemTest, statusIsReadBackFromTheEntry) {
    struct Case {
        std::string text;
        LoginItemStatus expected;
    };
    const std::string head = "[Desktop Entry]\nType=Application\nName=Brelin\nExec=brelin app\n";
    // An entry counts as enabled unless a key turns it off, so leaving both keys out is the same
    // as the harmless value of either. The command here is not the fixture's path, which shows
    // that status() does not compare it.
    std::vector<Case> cases{
        {head, LoginItemStatus::enabled},
        {head + "X-GNOME-Autostart-enabled=true\n", LoginItemStatus::enabled},
        {head + "Hidden=false\n", LoginItemStatus::enabled},
        {head + "Hidden=true\n", LoginItemStatus::notRegistered},
        {head + "X-GNOME-Autostart-enabled=false\n", LoginItemStatus::notRegistered},
        {"[Other Group]\nExec=brelin app\n", LoginItemStatus::notRegistered},
        {"not a desktop file\n", LoginItemStatus::notRegistered},
    };
    for (const Case& c : cases) {
        write(c.text);
        EXPECT_EQ(item.status(), c.expected) << c.text;
    }
}

TEST_F(AutostartLoginItemTest, aFolderThatCannotBeMadeIsReportedAsAFailure) {
    // A regular file in the parent's place makes creating the folder fail whatever the user's
    // permissions, so the test also holds for root.
    std::ofstream(config.path() / "blocked") << "a file where the folder should be";
    AutostartLoginItem blocked{config.path() / "blocked" / "autostart", "/usr/bin/brelin",
                               "vn.brelin.Brelin"};
    auto result = blocked.registerItem();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().description.find("blocked"), std::string::npos);
    EXPECT_EQ(blocked.status(), LoginItemStatus::notRegistered);
}

TEST(AutostartFolder, followsXdgConfigHomeOnlyWhenItIsAbsolute) {
    testing::TemporaryConfigFolder config; // restores XDG_CONFIG_HOME afterwards
    const char* previousHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards previousHome is
    // only tested for null.
    std::string home = previousHome ? previousHome : "";
    ::setenv("HOME", "/home/someone", 1);
    // HOME already points elsewhere here, so this shows that an absolute XDG_CONFIG_HOME wins over
    // it.
    EXPECT_EQ(AutostartLoginItem::userAutostartFolder(), config.path() / "autostart");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(AutostartLoginItem::userAutostartFolder(), "/home/someone/.config/autostart");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartLoginItem::userAutostartFolder(), "/home/someone/.config/autostart");
    if (previousHome)
        ::setenv("HOME", home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(AutostartExecutable, isThisProcess) {
    auto executable = AutostartLoginItem::runningExecutable();
    ASSERT_TRUE(executable);
    // This is the name of the test binary itself, so renaming the build target means changing it
    // here too.
    EXPECT_EQ(executable->filename(), "BrelinLinuxServicesTests");
    EXPECT_TRUE(std::filesystem::exists(*executable));
}

} // namespace
} // namespace brelin
