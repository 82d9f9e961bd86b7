/*
 * Starts and ends the whole application on the simulated desktop and checks what the user meets.
 * Whether Brelin is an input source at launch decides the path: if it is, the keyboard is active
 * at once; if not, keys pass through and the onboarding window opens. The later tests cover the
 * settings window and what remains after the application delegate is gone.
 */
#include "DesktopScenario.h"

namespace brelin {
namespace {

using namespace std::chrono_literals;
using Lifecycle = DesktopScenario;

TEST_F(Lifecycle, asAnInputSourceTypingWorksAtOnceAndNoOnboardingOpens) {
    launch(true);
    EXPECT_TRUE(app->keyboard().isActive());
    EXPECT_TRUE(desktop.inputFramework().hasHandler());
    EXPECT_EQ(desktop.windows().window(AppDelegate::onboardingContent), nullptr);
    EXPECT_TRUE(desktop.statusBar().hasItem());
    EXPECT_TRUE(desktop.windows().isAccessory());
}

TEST_F(Lifecycle, withoutBeingAnInputSourceKeysPassAndTheOnboardingOpens) {
    launch(false);
    EXPECT_FALSE(app->keyboard().isActive());
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "vieetj");

    const auto* onboarding = desktop.windows().window(AppDelegate::onboardingContent);
    ASSERT_NE(onboarding, nullptr);
    EXPECT_TRUE(onboarding->isVisible);
    EXPECT_EQ(onboarding->spec.title, "Chào mừng đến với Brelin");
    EXPECT_EQ(onboarding->spec.imageName, "AppIcon");
    EXPECT_EQ(desktop.windows().keyWindow(), onboarding->id);
}

TEST_F(Lifecycle, becomingAnInputSourceTurnsTypingOnAsSoonAsTheDesktopSaysSo) {
    launch(false);
    std::vector<bool> published;
    Subscription subscription =
        app->keyboard().observeIsActive([&](bool active) { published.push_back(active); });
    // Time passing does not turn typing on; only the change of input sources below does, and no
    // time is advanced between it and the check.
    desktop.advance(2500ms);
    EXPECT_FALSE(app->keyboard().isActive());
    desktop.addBrelinAsInputSource();
    EXPECT_TRUE(app->keyboard().isActive());
    // A single value shows that subscribing did not report the inactive state the keyboard was in
    // at that moment.
    EXPECT_EQ(published, std::vector<bool>{true});
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "việt");

    desktop.removeBrelinAsInputSource(); // the keys stop coming, the state stays
    EXPECT_TRUE(app->keyboard().isActive());
    EXPECT_EQ(published, std::vector<bool>{true});
}

TEST_F(Lifecycle, theOnboardingLogoFallsBackToTheApplicationIcon) {
    // The image has to go before launch, since the onboarding window is made during it.
    desktop.bundle().removeImage("AppIcon");
    launch(false);
    EXPECT_EQ(desktop.windows().window(AppDelegate::onboardingContent)->spec.imageName, "ApplicationIcon");
    app->finishOnboarding();
    // Finishing hides the window but does not discard it, so it can still be looked up here.
    EXPECT_FALSE(desktop.windows().window(AppDelegate::onboardingContent)->isVisible);
}

TEST_F(Lifecycle, reopeningShowsTheOneSettingsWindow) {
    launch();
    // The answer is false whichever flag is passed. Each call brings the application forward,
    // hence two activations, but the second reuses the window made by the first.
    EXPECT_FALSE(app->applicationShouldHandleReopen(false));
    EXPECT_FALSE(app->applicationShouldHandleReopen(true));
    ASSERT_EQ(desktop.windows().windows().size(), 1u);
    const auto& window = desktop.windows().windows().front();
    EXPECT_EQ(window.spec.title, "Brelin");
    EXPECT_EQ(window.spec.content, AppDelegate::settingsContent);
    EXPECT_EQ(window.spec.styleMask, 3u);
    EXPECT_FALSE(window.spec.isReleasedWhenClosed);
    EXPECT_TRUE(window.isVisible);
    EXPECT_EQ(desktop.windows().activationCount(), 2);
    EXPECT_EQ(app->navigation().selectedTabID, "typing");
}

TEST_F(Lifecycle, closingTheSettingsWindowDropsBlankRows) {
    // A key of one space counts as blank too. The row is put in twice, around the filled one, so
    // removal has to reach both ends of the list.
    Shortcut blank{Uuid::random(), " ", ""};
    Shortcut filled{Uuid::random(), "vn", "Việt Nam"};
    preferences.setShortcuts({blank, filled, blank});
    preferences.setKeptWords({{Uuid::random(), "Krông"}});
    launch();
    app->showSettings();
    int writes = 0;
    // Observed only from here on, so the writes that set up the lists are not counted. Removing
    // both blank rows must come as one write.
    auto observation = preferences.observeChanges([&] { ++writes; });
    desktop.windows().close(*app->settingsWindow());
    EXPECT_EQ(preferences.shortcuts(), std::vector<Shortcut>{filled});
    EXPECT_EQ(writes, 1); // lists without blank rows are not written
}

TEST_F(Lifecycle, keysPassUntouchedOnceTheDelegateIsGone) {
    launch();
    // Releasing the test's pointer must be enough to end the delegate and take its key handler off
    // the input framework.
    app.reset();
    EXPECT_FALSE(desktop.inputFramework().hasHandler());
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "vieetj");
}

} // namespace
} // namespace brelin
