// The Debian packages `cpack` makes of the build: which files each holds and what it asks for.
#include "tests/Support/Process.h"
#include "tests/Support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace brelin {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAreArray;

// The packages are made once for the whole suite and kept in static members. Tests read them
// through the helpers and should not change the folder, since later tests would see it.
class DebianPackages : public ::testing::Test {
protected:
    // Keeps the outcome of cpack without judging it. SetUp does that before each test, so a failed
    // run is reported by every test that needs the packages.
    static void SetUpTestSuite() {
        folder_ = new testing::ScratchFolder("brelin-packages");
        // With -B the packages land in the scratch folder, so packages() finds those of this run
        // and none left in the build folder.
        made_ = testing::runProcess({BRELIN_CPACK, "--config",
                                     std::string(BRELIN_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                     folder_->path().string()},
                                    testing::Environment::current(), {}, std::chrono::minutes(5));
    }
    static void TearDownTestSuite() { delete folder_; }
    // A fatal failure here keeps the test body from running on missing packages, and the message
    // shows what cpack printed.
    void SetUp() override { ASSERT_EQ(made_.status, 0) << made_.out << made_.err; }

    // Asks dpkg-deb for one control field. The exit status is not looked at, so a field the
    // package lacks reads as an empty string.
    static std::string field(const fs::path& deb, const std::string& name) {
        std::string value =
            testing::runProcess({"dpkg-deb", "-f", deb.string(), name}, testing::Environment::current()).out;
        // Drops the newlines at the end: "1.2\n" keeps its first three characters. With nothing
        // but newlines, or no output, npos + 1 wraps to 0 and the result is empty.
        return value.substr(0, value.find_last_not_of('\n') + 1);
    }
    static std::vector<std::string> files(const fs::path& deb) {
        // After sh -c, the argument behind the script becomes $0. The path is thus never parsed as
        // shell code, and spaces in it do no harm.
        std::string listing =
            testing::runProcess({"sh", "-c", "dpkg-deb --fsys-tarfile \"$0\" | tar -t", deb.string()},
                                testing::Environment::current())
                .out;
        std::vector<std::string> paths;
        for (std::size_t start = 0, end; start < listing.size(); start = end + 1) {
            end = listing.find('\n', start);
            std::string path = listing.substr(start, end - start);
            // tar ends the names of folders with a slash, so those are left out. Cutting at the
            // first slash turns "./usr/bin/brelin" into "/usr/bin/brelin", the form the tests
            // compare.
            if (!path.empty() && path.back() != '/')
                paths.push_back(path.substr(path.find('/')));
        }
        return paths;
    }
    // The packages made, by name.
    static std::map<std::string, fs::path> packages() {
        // Keyed by the Package field, so the tests need not know how cpack names its files.
        std::map<std::string, fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_->path()))
            if (entry.path().extension() == ".deb")
                found[field(entry.path(), "Package")] = entry.path();
        return found;
    }

    static inline testing::ScratchFolder* folder_ = nullptr;
    static inline testing::ProcessResult made_;
};

TEST_F(DebianPackages, TheProgramAndEachFrameworksFilesArePackagedApartAsDebianNamesEngines) {
    std::map<std::string, fs::path> made = packages();
    std::vector<std::string> names;
    for (const auto& [name, path] : made)
        names.push_back(name);
    std::vector<std::string> expected{"brelin", "ibus-brelin"};
#ifdef BRELIN_FCITX5_ADDON_DIR
    // The addon's package is expected just in builds that define its folder.
    expected.push_back("fcitx5-brelin");
#endif
    // Has to be fatal: made[...] below would quietly add an empty path for a package that is not
    // there.
    ASSERT_THAT(names, UnorderedElementsAreArray(expected));

    // The match is exact apart from order, so a file newly installed by the build fails here until
    // it is listed.
    EXPECT_THAT(
        files(made["brelin"]),
        UnorderedElementsAreArray<std::string>(
            {"/usr/bin/brelin", "/usr/share/applications/vn.brelin.Brelin.desktop",
             "/usr/share/icons/hicolor/scalable/apps/vn.brelin.Brelin.svg",
             "/usr/share/metainfo/vn.brelin.Brelin.metainfo.xml", "/usr/share/man/man1/brelin.1",
             "/usr/share/bash-completion/completions/brelin", "/usr/share/zsh/vendor-completions/_brelin"}));
    EXPECT_THAT(field(made["brelin"], "Recommends"), HasSubstr("ibus-brelin | fcitx5-brelin"));

    // Read from the package itself, so a new release needs no change here.
    std::string version = field(made["brelin"], "Version");
    EXPECT_THAT(files(made["ibus-brelin"]),
                UnorderedElementsAreArray<std::string>({"/usr/share/ibus/component/brelin.xml"}));
    // The framework's package must ask for exactly the same version of the program: for 1.2 the
    // field has to contain "brelin (= 1.2), ibus". Whatever follows, such as a version bound on
    // ibus, is left open.
    EXPECT_THAT(field(made["ibus-brelin"], "Depends"), HasSubstr("brelin (= " + version + "), ibus"));
#ifdef BRELIN_FCITX5_ADDON_DIR
    EXPECT_THAT(files(made["fcitx5-brelin"]),
                UnorderedElementsAreArray<std::string>(
                    {"/usr/" + std::string(BRELIN_FCITX5_ADDON_DIR) + "/libbrelin.so",
                     "/usr/share/fcitx5/addon/brelin.conf", "/usr/share/fcitx5/inputmethod/brelin.conf"}));
    EXPECT_THAT(field(made["fcitx5-brelin"], "Depends"), HasSubstr("brelin (= " + version + "), fcitx5"));
#endif
}

} // namespace
} // namespace brelin
