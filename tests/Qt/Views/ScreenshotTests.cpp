// Renders every page of the windows in the light and the dark appearance to PNG files under the build
// folder, to be looked at (`name@2x.png` at twice the device scale), and checks that each has the
// window's size and shows something.
#include "Brelin/Qt/Views/DictionaryPage.h"
#include "Brelin/Qt/Views/OnboardingView.h"
#include "Brelin/Qt/Views/SegmentedControl.h"
#include "Brelin/Qt/Views/SettingsView.h"
#include "Brelin/Qt/Views/TypingPage.h"

#include "ViewScenario.h"
#include <QPushButton>

#include <QDir>
#include <QImage>
#include <QTest>

#include <set>

namespace brelin {
namespace {

// Holding the function instead of a palette puts off making the QPalette until SetUp calls it. The
// name ends up in both the test name and the picture's file name.
struct Appearance {
    const char* name;
    QPalette (*palette)();
};

class Screenshots : public ViewScenario, public testing::WithParamInterface<Appearance> {
protected:
    // The application is not launched here: the tests differ in how they launch it, and one
    // chooses the input framework before that.
    void SetUp() override {
        QApplication::setPalette(GetParam().palette());
        desktop.bundle().setFacts(
            {"Brelin", "0.1", std::nullopt, std::nullopt, "© 2026 Nhóm Brelin", std::nullopt});
        desktop.installedApplications().install("org.gnome.TextEditor", "/usr/share/applications/te.desktop",
                                                "Text Editor");
        desktop.installedApplications().install("libreoffice-writer", "/usr/share/applications/lw.desktop",
                                                "LibreOffice Writer");
    }
    // Needs a launched application. The two encoding choices use the identifiers installed in
    // SetUp, so that their rows can show the applications' names.
    void fill() {
        SettingsModel& settings = app->settings();
        settings.setShortcuts({{Uuid::random(), "vn", "Việt Nam"},
                               {Uuid::random(), "hn", "Hà Nội"},
                               {Uuid::random(), "tphcm", "Thành phố Hồ Chí Minh"},
                               {Uuid::random(), "ng", "ngày {date}"}});
        settings.setKeptWords({{Uuid::random(), "Krông"}, {Uuid::random(), "Mlô"}});
        settings.setLiteralWords({{Uuid::random(), "cos"}});
        settings.setEncodingChoice(EncodingChoice::vniWindows, "libreoffice-writer");
        settings.setEncodingChoice(EncodingChoice::unicode, "org.gnome.TextEditor");
    }
    void save(const std::string& what, QSize size) { save(what, view.get(), size); }
    // The size is in logical pixels. The picture is in device pixels, so at a scale of 2 a popover
    // 340 wide must give an image 680 wide.
    void save(const std::string& what, QWidget* widget, QSize size) {
        settle();
        QImage image = widget->grab().toImage();
        // On a high-density screen the picture has the screen's own pixels.
        qreal scale = widget->devicePixelRatioF();
        EXPECT_EQ(image.size(), size * scale) << what;
        // One pixel in nine is sampled, every third across and down. A flat, empty page has few
        // colours, while smoothed text and controls bring in many shades, hence the bound of 20.
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << what << " looks blank";
        // mkpath makes the missing parent folders too and succeeds when the folder is already
        // there; image.save would not create it.
        QDir().mkpath(BRELIN_SCREENSHOTS_DIR);
        QString path = QString("%1/%2-%3%4.png")
                           .arg(BRELIN_SCREENSHOTS_DIR, QString::fromStdString(what), GetParam().name,
                                scale == 1 ? QString() : QString("@%1x").arg(scale));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
};

TEST_P(Screenshots, everyTabAndDictionaryPage) {
    launch();
    fill();
    open(AppDelegate::settingsContent);
    auto& settings = static_cast<SettingsView&>(*view);
    QSize size(SettingsView::contentWidth, SettingsView::contentHeight);
    for (const FeatureTab& tab : FeatureCatalog::tabs()) {
        settings.select(tab);
        save("settings-" + std::string(tab.id), size);
    }
    settings.select(FeatureCatalog::tab("typing"));
    // The page is fetched after the tab is selected, because page() returns the one on show and
    // the cast does not check its type.
    auto* typing = static_cast<TypingPage*>(settings.page());
    QTest::mouseClick(typing->telexOptionsButton(), Qt::LeftButton);
    // The height is the popover's own, so only the width of 340 is a fixed expectation here.
    save("telex-key-options", typing->telexOptionsPopover(),
         QSize(340, typing->telexOptionsPopover()->height()));
    typing->telexOptionsPopover()->close();
    settings.select(FeatureCatalog::tab("shortcuts"));
    auto* dictionary = static_cast<DictionaryPage*>(settings.page());
    // The order must match the picker's segments, since the same index picks the segment to click
    // and the name of the file.
    const char* names[] = {"shortcuts", "kept-words", "literal-words"};
    for (int page = 0; page < 3; ++page) {
        QTest::mouseClick(dictionary->picker(), Qt::LeftButton, {},
                          dictionary->picker()->segmentRect(page).center());
        save(std::string("dictionary-") + names[page], size);
    }
    // The literal words are left alone and still hold "cos", so only the shortcuts and the kept
    // words are empty from here on.
    app->settings().setShortcuts({});
    app->settings().setKeptWords({});
    settings.select(FeatureCatalog::tab("typing"));
    settings.select(FeatureCatalog::tab("shortcuts"));
    save("dictionary-empty", size);
}

TEST_P(Screenshots, bothOnboardingSteps) {
    launch(false);
    // Set before the window opens, so that it comes up on the system tab without a click.
    app->navigation().selectedTabID = "system";
    open(AppDelegate::settingsContent);
    save("settings-system-without-input-source",
         QSize(SettingsView::contentWidth, SettingsView::contentHeight));
    // This changes what `view` refers to, and the save() calls that follow take the onboarding
    // window.
    open(AppDelegate::onboardingContent);
    QSize size(OnboardingView::contentWidth, OnboardingView::contentHeight);
    save("onboarding-permission", size);
    // The permission picture has to be saved by now: with the input source added, the window moves
    // on to the ready step.
    desktop.addBrelinAsInputSource();
    desktop.advance(std::chrono::milliseconds(1000));
    save("onboarding-ready", size);
}

TEST_P(Screenshots, theOnboardingUnderFcitx5) {
    // Chosen before the launch so that the window opens with the texts for this framework.
    desktop.inputSources().setFramework(InputSourceFramework::fcitx5);
    launch(false);
    open(AppDelegate::onboardingContent);
    save("onboarding-permission-fcitx5", QSize(OnboardingView::contentWidth, OnboardingView::contentHeight));
}

// Each of the three tests runs once per appearance, six runs in all, with "light" or "dark" at the
// end of the test name.
INSTANTIATE_TEST_SUITE_P(Appearances, Screenshots,
                         testing::Values(Appearance{"light", lightPalette}, Appearance{"dark", darkPalette}),
                         [](const testing::TestParamInfo<Appearance>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace brelin
