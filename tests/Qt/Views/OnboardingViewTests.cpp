/*
 * Walks the onboarding window from asking for permission to the ready step, then checks its layout
 * in several fonts. The basic fixture launches the application and opens the window, and the tests
 * change the simulated desktop and look at what the window shows. The font fixture builds on it
 * and sets the application font and the input framework first, because the window is laid out
 * while the basic SetUp runs. The application font is shared by the whole process, so it is put
 * back after each test.
 */
#include "Brelin/Core/Onboarding.h"
#include "Brelin/Qt/Views/OnboardingView.h"
#include "Brelin/Qt/Views/ThemedLabel.h"
#include "ViewScenario.h"

#include <QPushButton>
#include <QTest>

namespace brelin {
namespace {

class OnboardingViewTest : public ViewScenario {
protected:
    void SetUp() override {
        QApplication::setPalette(lightPalette());
        launch(false);
        open(AppDelegate::onboardingContent);
    }
    // The cast is unchecked: it holds only while the onboarding window is the one last opened.
    OnboardingView& onboarding() { return static_cast<OnboardingView&>(*view); }
};

TEST_F(OnboardingViewTest, askingToBeAnInputSourceThenTurningToTheReadyStepWhenItIsOne) {
    EXPECT_EQ(view->size(), QSize(460, 450));
    EXPECT_EQ(onboarding().step(), Onboarding::Step::permission);
    EXPECT_EQ(onboarding().defaultButton()->text(), "Cấp quyền");
    // The key goes to the view and not to the button, so this also shows that Return triggers the
    // default button.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(desktop.inputSources().addRequests(), 1);

    // Nobody clicks again: the window has to turn to the ready step by itself by the time settle()
    // returns.
    desktop.addBrelinAsInputSource();
    settle();
    EXPECT_EQ(onboarding().step(), Onboarding::Step::ready);
    EXPECT_EQ(onboarding().stepView()->objectName(), "onboarding.ready");
    EXPECT_EQ(onboarding().findChild<ThemedLabel*>("onboarding.switchHint")->text(),
              QString::fromStdString(
                  Onboarding::switchHint(app->settings().modeSwitchChord(), StatusItemPlace::tray)));

    // An empty chord means no shortcut. The label is read straight after the setter, so the hint
    // has to follow the setting at once.
    app->settings().setModeSwitchChord({});
    EXPECT_EQ(onboarding().findChild<ThemedLabel*>("onboarding.switchHint")->text(),
              QString::fromStdString(Onboarding::switchHint({}, StatusItemPlace::tray)));

    // Seeing the window visible first makes the later check prove that the click closed it.
    ASSERT_TRUE(desktop.windows().window(AppDelegate::onboardingContent)->isVisible);
    QTest::mouseClick(onboarding().defaultButton(), Qt::LeftButton);
    EXPECT_FALSE(desktop.windows().window(AppDelegate::onboardingContent)->isVisible);
}

// In the fonts desktops ship, also enlarged as a 125 % text scale does, and with the texts of either
// input framework, the wrapped rows keep their second line: the window grows in height where it must
// instead of squeezing them, and keeps its width.
class OnboardingViewInFonts
    : public OnboardingViewTest,
      public ::testing::WithParamInterface<std::tuple<const char*, double, InputSourceFramework>> {
protected:
    // The font and the framework come before the base SetUp, which already launches the
    // application and opens the window with them.
    void SetUp() override {
        QFont font(std::get<0>(GetParam()));
        font.setPointSizeF(font_.pointSizeF() * std::get<1>(GetParam()));
        QApplication::setFont(font);
        desktop.inputSources().setFramework(std::get<2>(GetParam()));
        OnboardingViewTest::SetUp();
    }
    void TearDown() override { QApplication::setFont(font_); }

    // Initialised when the fixture is constructed, before SetUp changes the font. Were it not
    // restored, the next test would scale an enlarged font again: 1.25 times 1.25 is about 1.56.
    QFont font_ = QApplication::font();
};

TEST_P(OnboardingViewInFonts, clipNoWrappedLineOnEitherStep) {
    // The permission step must come first, since adding the input source moves the same window on
    // to the ready step.
    for (bool ready : {false, true}) {
        if (ready)
            desktop.addBrelinAsInputSource();
        settle();
        EXPECT_EQ(view->width(), OnboardingView::contentWidth);
        EXPECT_GE(view->height(), OnboardingView::contentHeight);
        for (QLabel* label : view->findChildren<QLabel*>()) {
            if (label->wordWrap() && label->isVisible()) {
                // heightForWidth is the height the wrapped text needs at the label's present
                // width; a label lower than that loses a line.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << (ready ? "ready: " : "permission: ") << label->text().toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, OnboardingViewInFonts,
                         ::testing::Combine(::testing::Values("Cantarell", "Noto Sans", "DejaVu Sans"),
                                            ::testing::Values(1.0, 1.25),
                                            ::testing::Values(InputSourceFramework::ibus,
                                                              InputSourceFramework::fcitx5)),
                         [](const auto& info) {
                             // googletest allows no spaces in test names, so "Noto Sans" at 1.25
                             // with Fcitx5 becomes "NotoSans125Fcitx5". Each of the twelve
                             // combinations needs a name of its own.
                             std::string family = std::get<0>(info.param);
                             std::erase(family, ' ');
                             bool fcitx5 = std::get<2>(info.param) == InputSourceFramework::fcitx5;
                             return family + std::to_string(int(std::get<1>(info.param) * 100)) +
                                    (fcitx5 ? "Fcitx5" : "Ibus");
                         });

} // namespace
} // namespace brelin
