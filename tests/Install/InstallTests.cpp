/*
 * Installs the build once into a scratch prefix and checks the result as the desktop would meet
 * it. The fixture holds that one install for the whole suite, and the tests only read from it, so
 * they can run in any order. They look at file locations and permissions, run the desktop-file and
 * AppStream validators, and parse the IBus component and the icon with the libraries themselves.
 * Paths written inside installed files are compared with the scratch prefix, so a path fixed to
 * another prefix fails.
 */
#include "tests/Support/ScratchInstall.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <ibus.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace brelin {
namespace {

namespace fs = std::filesystem;

// The build installed into a fresh temporary prefix, removed afterwards.
class InstalledTree : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, as installing again for each test would only
    // repeat the same work; TearDownTestSuite deletes the install after the last one.
    static void SetUpTestSuite() { install_ = new testing::ScratchInstall(BRELIN_CMAKE, BRELIN_BUILD_DIR); }
    static void TearDownTestSuite() { delete install_; }
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a failed install shows
        // its own output instead of a series of missing files.
        ASSERT_TRUE(install_->succeeded()) << "cmake --install failed: " << install_->output();
    }

    static fs::path file(const std::string& relative) { return install_->prefix() / relative; }
    // Gives the raw status from std::system, which is 0 only when the program ran and exited with
    // 0; a validator that is not installed therefore fails the test too. The single quotes keep a
    // path with spaces in one piece, and the validator's messages go to stderr.
    static int run(const std::string& program, const fs::path& argument) {
        return std::system((program + " '" + argument.string() + "' >&2").c_str());
    }

    // A file that cannot be opened gives an empty string, so the searches made in it fail rather
    // than throw.
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static inline testing::ScratchInstall* install_ = nullptr;
};

TEST_F(InstalledTree, putsEveryFileInItsPlace) {
    for (const char* relative :
         {"bin/brelin", "share/ibus/component/brelin.xml", "share/applications/vn.brelin.Brelin.desktop",
          "share/icons/hicolor/scalable/apps/vn.brelin.Brelin.svg",
          "share/metainfo/vn.brelin.Brelin.metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(file(relative))) << relative;
    auto permissions = fs::status(file("bin/brelin")).permissions();
    // The execute bit for others is the one that lets users other than the owner and group start
    // the program.
    EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none);
}

#ifdef BRELIN_FCITX5_ADDON_DIR
// fcitx5 finds the addon's file among its addons, loads the library that file names from its addon
// folder, and lists the input method its own file names, for Vietnamese.
TEST_F(InstalledTree, theFcitx5AddonLiesWhereFcitx5LooksAndIsNamedByItsFiles) {
    EXPECT_TRUE(fs::is_regular_file(file(std::string(BRELIN_FCITX5_ADDON_DIR) + "/libbrelin.so")));
    std::string addon = contents(file("share/fcitx5/addon/brelin.conf"));
    // The newlines on both sides make this a match of a whole line: Library=libbrelin2 or a
    // commented-out entry would not pass. The line also has to have another one before it, such as
    // the section header.
    EXPECT_NE(addon.find("\nLibrary=libbrelin\n"), std::string::npos) << addon;
    EXPECT_NE(addon.find("\nCategory=InputMethod\n"), std::string::npos) << addon;
    std::string inputMethod = contents(file("share/fcitx5/inputmethod/brelin.conf"));
    for (const char* line :
         {"\nName=Vietnamese (Brelin)\n", "\nAddon=brelin\n", "\nLangCode=vi\n", "\nIcon=vn.brelin.Brelin\n"})
        EXPECT_NE(inputMethod.find(line), std::string::npos) << line << " in " << inputMethod;
}
#endif

TEST_F(InstalledTree, theDesktopFileAndMetainfoValidate) {
    EXPECT_EQ(run("desktop-file-validate", file("share/applications/vn.brelin.Brelin.desktop")), 0);
    EXPECT_EQ(run("appstreamcli validate --no-net", file("share/metainfo/vn.brelin.Brelin.metainfo.xml")), 0);
}

// Read as ibus-daemon reads it.
TEST_F(InstalledTree, theIbusComponentNamesTheEngineAndTheInstalledProgram) {
    IBusComponent* component = ibus_component_new_from_file(file("share/ibus/component/brelin.xml").c_str());
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(ibus_component_get_name(component), "org.freedesktop.IBus.Brelin");
    std::string program = file("bin/brelin").string();
    // The expected command starts with the path inside the scratch prefix, so the component file
    // has to be written for the prefix it is installed to.
    EXPECT_EQ(ibus_component_get_exec(component), program + " app --ibus");

    GList* engines = ibus_component_get_engines(component);
    ASSERT_EQ(g_list_length(engines), 1u);
    auto* engine = static_cast<IBusEngineDesc*>(engines->data);
    EXPECT_STREQ(ibus_engine_desc_get_name(engine), "brelin");
    EXPECT_STREQ(ibus_engine_desc_get_longname(engine), "Brelin");
    EXPECT_STREQ(ibus_engine_desc_get_language(engine), "vi");
    EXPECT_STREQ(ibus_engine_desc_get_layout(engine), "us");
    EXPECT_EQ(ibus_engine_desc_get_setup(engine), program);
    EXPECT_EQ(fs::path(ibus_engine_desc_get_icon(engine)),
              file("share/icons/hicolor/scalable/apps/vn.brelin.Brelin.svg"));
    // Frees only the list cells; the engine descriptions belong to the component, so everything
    // read from them has to be checked before the component is released.
    g_list_free(engines);
    g_object_unref(component);
}

TEST_F(InstalledTree, theIconIsAnSvgDocument) {
    gchar* contents = nullptr;
    gsize length = 0;
    ASSERT_TRUE(g_file_get_contents(file("share/icons/hicolor/scalable/apps/vn.brelin.Brelin.svg").c_str(),
                                    &contents, &length, nullptr));
    std::string root;
    GMarkupParser parser{};
    // The parser takes a plain function pointer, so the lambda captures nothing and reaches root
    // through the user data. It fires for each element, and only the first name is kept, which is
    // the document's root.
    parser.start_element = [](GMarkupParseContext*, const gchar* name, const gchar**, const gchar**,
                              gpointer data, GError**) {
        auto* first = static_cast<std::string*>(data);
        if (first->empty())
            *first = name;
    };
    GMarkupParseContext* context =
        g_markup_parse_context_new(&parser, G_MARKUP_DEFAULT_FLAGS, &root, nullptr);
    GError* error = nullptr;
    // end_parse reports a document that stops with elements still open. It runs only if the first
    // call succeeded, so error is never set twice.
    bool parsed = g_markup_parse_context_parse(context, contents, static_cast<gssize>(length), &error) &&
                  g_markup_parse_context_end_parse(context, &error);
    EXPECT_TRUE(parsed) << (error ? error->message : "");
    EXPECT_EQ(root, "svg");
    if (error)
        g_error_free(error);
    g_markup_parse_context_free(context);
    g_free(contents);
}

} // namespace
} // namespace brelin
