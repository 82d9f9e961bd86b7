// Whether Brelin is one of the user's input sources, and adding it, in GNOME and elsewhere.
#include "Brelin/Linux/InputSources.h"

#include <cstdlib>
#include <gio/gio.h>
#include <gtest/gtest.h>

namespace brelin {
namespace {

// The settings live in memory for the test process only; the desktop session is not asked.
class InputSourcesTest : public ::testing::Test {
protected:
    // GSettings chooses its backend on first use, so this has to be set before the first settings
    // object is made. Values in memory last as long as the process and pass from one test to the
    // next, which is why the tests reset or set their key first.
    static void SetUpTestSuite() { setenv("GSETTINGS_BACKEND", "memory", 1); }
    // Otherwise the desktop named by one test would decide which list the next one uses.
    void TearDown() override { unsetenv("XDG_CURRENT_DESKTOP"); }

    // Puts one key back to the default of its schema. g_settings_new ends the process if the
    // schema is not installed.
    static void reset(const char* schema, const char* key) {
        GSettings* settings = g_settings_new(schema);
        g_settings_reset(settings, key);
        g_object_unref(settings);
    }
};

TEST_F(InputSourcesTest, ElsewhereTheyAreTheIbusPreloadEngines) {
    unsetenv("XDG_CURRENT_DESKTOP");
    reset("org.freedesktop.ibus.general", "preload-engines");
    InputSources sources;
    EXPECT_FALSE(sources.includesBrelin());
    EXPECT_TRUE(sources.addBrelin());
    EXPECT_TRUE(sources.includesBrelin());

    GSettings* settings = g_settings_new("org.freedesktop.ibus.general");
    gchar** engines = g_settings_get_strv(settings, "preload-engines");
    EXPECT_EQ(g_strv_length(engines), 1u);
    EXPECT_STREQ(engines[0], "brelin");
    g_strfreev(engines);
    // Adding again keeps one entry.
    EXPECT_TRUE(sources.addBrelin());
    // The array is a copy, so the list has to be read again to see the effect of the second call.
    engines = g_settings_get_strv(settings, "preload-engines");
    EXPECT_EQ(g_strv_length(engines), 1u);
    g_strfreev(engines);
    g_object_unref(settings);
}

TEST_F(InputSourcesTest, InGnomeTheyAreTheDesktopsInputSources) {
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    reset("org.gnome.desktop.input-sources", "sources");
    GSettings* settings = g_settings_new("org.gnome.desktop.input-sources");
    // The new variant is floating and g_settings_set_value takes it over, so it needs no unref.
    g_settings_set_value(settings, "sources", g_variant_new_parsed("[('xkb', 'us'), ('ibus', 'anthy')]"));
    InputSources sources;
    EXPECT_FALSE(sources.includesBrelin());
    EXPECT_TRUE(sources.addBrelin());
    EXPECT_TRUE(sources.includesBrelin());
    GVariant* value = g_settings_get_value(settings, "sources");
    gchar* text = g_variant_print(value, FALSE);
    EXPECT_STREQ(text, "[('xkb', 'us'), ('ibus', 'anthy'), ('ibus', 'brelin')]");
    g_free(text);
    g_variant_unref(value);
    g_object_unref(settings);
}

TEST(InputSources, AGnomeSessionIsNamedInTheCurrentDesktopList) {
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    EXPECT_TRUE(InputSources::isGnomeSession());
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    EXPECT_FALSE(InputSources::isGnomeSession());
    // An entry between the colons has to be GNOME in full; GNOME-Flashback merely begins with it.
    setenv("XDG_CURRENT_DESKTOP", "GNOME-Flashback:Unity", 1);
    EXPECT_FALSE(InputSources::isGnomeSession());
    unsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_FALSE(InputSources::isGnomeSession());
}

TEST(InputSources, OnlyAnIbusSourceNamedBrelinCounts) {
    EXPECT_TRUE(InputSources::gnomeSourcesInclude({{"xkb", "us"}, {"ibus", "brelin"}}, "brelin"));
    // The name alone is not enough: a keyboard layout called brelin is no IBus engine.
    EXPECT_FALSE(InputSources::gnomeSourcesInclude({{"xkb", "brelin"}}, "brelin"));
    EXPECT_FALSE(InputSources::gnomeSourcesInclude({}, "brelin"));
}

} // namespace
} // namespace brelin
