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
    OnboardingView& onboarding() { return static_cast<OnboardingView&>(*view); }
};

TEST_F(OnboardingViewTest, askingToBeAnInputSourceThenTurningToTheReadyStepWhenItIsOne) {
    EXPECT_EQ(view->size(), QSize(460, 450));
    EXPECT_EQ(onboarding().step(), Onboarding::Step::permission);
    EXPECT_EQ(onboarding().defaultButton()->text(), "Cấp quyền");
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(desktop.inputSources().addRequests(), 1);

    desktop.addBrelinAsInputSource();
    settle();
    EXPECT_EQ(onboarding().step(), Onboarding::Step::ready);
    EXPECT_EQ(onboarding().stepView()->objectName(), "onboarding.ready");
    EXPECT_EQ(onboarding().findChild<ThemedLabel*>("onboarding.switchHint")->text(),
              QString::fromStdString(
                  Onboarding::switchHint(app->settings().modeSwitchChord(), StatusItemPlace::tray)));

    app->settings().setModeSwitchChord({});
    EXPECT_EQ(onboarding().findChild<ThemedLabel*>("onboarding.switchHint")->text(),
              QString::fromStdString(Onboarding::switchHint({}, StatusItemPlace::tray)));

    ASSERT_TRUE(desktop.windows().window(AppDelegate::onboardingContent)->isVisible);
    QTest::mouseClick(onboarding().defaultButton(), Qt::LeftButton);
    EXPECT_FALSE(desktop.windows().window(AppDelegate::onboardingContent)->isVisible);
}

} // namespace
} // namespace brelin
