// Whether Brelin is one of the user's input sources, and adding it, in GNOME and elsewhere.
#include "Brelin/Linux/GnomeSourceSwitch.h"
#include "Brelin/Linux/LinuxInputSources.h"
#include "tests/Support/ManualMainQueue.h"

#include <cstdlib>
#include <gio/gio.h>
#include <gtest/gtest.h>

namespace brelin {
namespace {

// The settings live in memory for the test process only; the desktop session is not asked.
class InputSourcesTest : public ::testing::Test {
protected:
    // Must come before the first settings object is made, because GSettings picks its backend
    // once. The memory is shared by the tests of the process, so each sets or resets the keys it
    // reads.
    static void SetUpTestSuite() { setenv("GSETTINGS_BACKEND", "memory", 1); }
    void TearDown() override { unsetenv("XDG_CURRENT_DESKTOP"); }

    // No IBus answers here: only the list is looked at.
    ManualMainQueue queue;
    // Declared in the fixture, like the queue, so that both outlive the LinuxInputSources a test
    // builds on them.
    IbusConnection ibus{false};

    static void reset(const char* schema, const char* key) {
        GSettings* settings = g_settings_new(schema);
        g_settings_reset(settings, key);
        g_object_unref(settings);
    }
};

TEST_F(InputSourcesTest, ElsewhereTheyAreTheIbusPreloadEngines) {
    unsetenv("XDG_CURRENT_DESKTOP");
    reset("org.freedesktop.ibus.general", "preload-engines");
    LinuxInputSources sources(queue, ibus);
    EXPECT_FALSE(sources.includesBrelin());
    EXPECT_TRUE(sources.listBrelin());
    EXPECT_TRUE(sources.includesBrelin());

    // Being listed turns one field true; the others stay false.
    EXPECT_EQ(sources.state(), (InputSourceState{false, true, false}));

    GSettings* settings = g_settings_new("org.freedesktop.ibus.general");
    gchar** engines = g_settings_get_strv(settings, "preload-engines");
    EXPECT_EQ(g_strv_length(engines), 1u);
    EXPECT_STREQ(engines[0], "brelin");
    g_strfreev(engines);
    // Adding again keeps one entry.
    EXPECT_TRUE(sources.listBrelin());
    // Read anew, since the first array was a copy. The second call reports success although the
    // list already had its entry.
    engines = g_settings_get_strv(settings, "preload-engines");
    EXPECT_EQ(g_strv_length(engines), 1u);
    g_strfreev(engines);
    g_object_unref(settings);
}

TEST_F(InputSourcesTest, InGnomeTheyAreTheDesktopsInputSources) {
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    reset("org.gnome.desktop.input-sources", "sources");
    GSettings* settings = g_settings_new("org.gnome.desktop.input-sources");
    g_settings_set_value(settings, "sources", g_variant_new_parsed("[('xkb', 'us'), ('ibus', 'anthy')]"));
    LinuxInputSources sources(queue, ibus);
    EXPECT_FALSE(sources.includesBrelin());
    // Listing appends Brelin and leaves the other sources in their order, unlike addBrelin, which
    // puts it first.
    EXPECT_TRUE(sources.listBrelin());
    EXPECT_TRUE(sources.includesBrelin());
    GVariant* value = g_settings_get_value(settings, "sources");
    gchar* text = g_variant_print(value, FALSE);
    EXPECT_STREQ(text, "[('xkb', 'us'), ('ibus', 'anthy'), ('ibus', 'brelin')]");
    g_free(text);
    g_variant_unref(value);
    g_object_unref(settings);
}

// Gives a key of GNOME's input sources as GVariant text without type annotations. The text is
// copied into the string before GLib's own copy is freed.
std::string printed(const char* key) {
    GSettings* settings = g_settings_new("org.gnome.desktop.input-sources");
    GVariant* value = g_settings_get_value(settings, key);
    gchar* text = g_variant_print(value, FALSE);
    std::string result = text;
    g_free(text);
    g_variant_unref(value);
    g_object_unref(settings);
    return result;
}

// With no shell to switch, the whole list comes back after the shell's moment, Brelin first, and
// the order the shell reads at the next login starts with Brelin.
TEST_F(InputSourcesTest, InGnomeAddingBrelinListsItAloneUntilTheShellHasSwitchedThenTheWholeList) {
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    GSettings* settings = g_settings_new("org.gnome.desktop.input-sources");
    // The two keys start in opposite orders to show which one the result follows: afterwards
    // mru-sources has us before de, the order of sources, and its own old order is gone.
    g_settings_set_value(settings, "sources", g_variant_new_parsed("[('xkb', 'us'), ('xkb', 'de')]"));
    g_settings_set_value(settings, "mru-sources", g_variant_new_parsed("[('xkb', 'de'), ('xkb', 'us')]"));
    g_object_unref(settings);
    LinuxInputSources sources(queue, ibus);
    EXPECT_TRUE(sources.addBrelin());
    EXPECT_EQ(printed("sources"), "[('ibus', 'brelin')]");
    EXPECT_EQ(printed("mru-sources"), "[('ibus', 'brelin'), ('xkb', 'us'), ('xkb', 'de')]");
    // The queue's clock moves only when told to, so the test reaches the moment of the restore
    // without waiting. Until then sources holds Brelin alone.
    queue.advance(std::chrono::seconds(3));
    EXPECT_EQ(printed("sources"), "[('ibus', 'brelin'), ('xkb', 'us'), ('xkb', 'de')]");
    EXPECT_TRUE(sources.includesBrelin());
}

// Each expectation gives the sources to write now, the list to bring back later, if any, and the
// order of recent use. With at most one source before, nothing has to come back: {us} becomes
// {brelin, us} at once. With two or more, Brelin first stands alone: {us, de} becomes {brelin},
// and {brelin, us, de} follows. A Brelin already listed is moved to the front, not added twice.
TEST(GnomeSourceSwitch, PutsTheEngineFirstAndAloneWhileTheShellKnowsMoreThanOneSource) {
    using Sources = GnomeSources;
    const std::pair<std::string, std::string> brelin{"ibus", "brelin"}, us{"xkb", "us"}, de{"xkb", "de"};
    struct Case {
        Sources sources;
        GnomeSourceSwitch expected;
    };
    for (const Case& c : std::vector<Case>{
             {{}, {{brelin}, std::nullopt, {brelin}}},
             {{us}, {{brelin, us}, std::nullopt, {brelin, us}}},
             {{brelin}, {{brelin}, std::nullopt, {brelin}}},
             {{us, de}, {{brelin}, Sources{brelin, us, de}, {brelin, us, de}}},
             {{us, brelin}, {{brelin}, Sources{brelin, us}, {brelin, us}}},
             {{us, brelin, de}, {{brelin}, Sources{brelin, us, de}, {brelin, us, de}}},
         })
        EXPECT_EQ(GnomeSourceSwitch::toEngine(c.sources, "brelin"), c.expected) << c.sources.size();
}

TEST_F(InputSourcesTest, ObserversHearOfAChangeOnTheMainQueueOnceForABurst) {
    unsetenv("XDG_CURRENT_DESKTOP");
    reset("org.freedesktop.ibus.general", "preload-engines");
    LinuxInputSources sources(queue, ibus);
    int told = 0;
    // The callback refers to told, which is declared first and therefore outlives the observation.
    Subscription observation = sources.observe([&] { ++told; });
    GSettings* settings = g_settings_new("org.freedesktop.ibus.general");
    const gchar* one[] = {"xkb:us::eng", nullptr};
    const gchar* two[] = {"xkb:us::eng", "brelin", nullptr};
    // Two writes before the queue runs make the burst. Only the second list has Brelin, so
    // isListed at the end shows that the state is that of the last write.
    g_settings_set_strv(settings, "preload-engines", one);
    g_settings_set_strv(settings, "preload-engines", two);
    // Nothing is told from within the write itself; the observer waits for the main queue.
    EXPECT_EQ(told, 0);
    queue.runPending();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(sources.state().isListed);
    g_object_unref(settings);
}

TEST(LinuxInputSources, AGnomeSessionIsNamedInTheCurrentDesktopList) {
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    EXPECT_TRUE(LinuxInputSources::isGnomeSession());
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    EXPECT_FALSE(LinuxInputSources::isGnomeSession());
    // Starts with the right word but is a different entry, so the comparison has to cover the
    // whole name between the colons.
    setenv("XDG_CURRENT_DESKTOP", "GNOME-Flashback:Unity", 1);
    EXPECT_FALSE(LinuxInputSources::isGnomeSession());
    unsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_FALSE(LinuxInputSources::isGnomeSession());
}

TEST(LinuxInputSources, OnlyAnIbusSourceNamedBrelinCounts) {
    // Both parts of a source must match, its type ibus and the engine's name, wherever it stands
    // in the list.
    EXPECT_TRUE(LinuxInputSources::gnomeSourcesInclude({{"xkb", "us"}, {"ibus", "brelin"}}, "brelin"));
    EXPECT_FALSE(LinuxInputSources::gnomeSourcesInclude({{"xkb", "brelin"}}, "brelin"));
    EXPECT_FALSE(LinuxInputSources::gnomeSourcesInclude({}, "brelin"));
}

} // namespace
} // namespace brelin
