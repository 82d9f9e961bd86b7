// Runs the view tests in a QApplication on the offscreen platform, with a home of their own so that
// nothing of the user's session (font caches, Qt settings) is read or written.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv) {
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("brelin-views-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    // The offscreen platform always; a run may give it options (a screen of its own).
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || !std::string_view(platform).starts_with("offscreen"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    QApplication application(argc, argv);
    // A family that has every Vietnamese letter, whatever the machine's default is.
    for (const char* family : {"DejaVu Sans", "Noto Sans"})
        if (QFontDatabase::hasFamily(family)) {
            QApplication::setFont(QFont(family));
            break;
        }
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
