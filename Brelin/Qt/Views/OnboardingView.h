#pragma once

#include "Brelin/Core/Onboarding.h"
#include "Brelin/Qt/Views/ContentViews.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace brelin {

// The content of the onboarding window: the logo, then the permission step until the keyboard
// service is active and the ready step from then on.
class OnboardingView : public QWidget {
public:
    static constexpr int contentWidth = 460;
    static constexpr int contentHeight = 450;

    explicit OnboardingView(const ViewContext& context, QWidget* parent = nullptr);

    Onboarding::Step step() const { return shown_; }
    QWidget* stepView() const { return stepView_; }
    // The default button of the step shown: "Cấp quyền" or "Bắt đầu gõ".
    QPushButton* defaultButton() const { return defaultButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Return presses the default button of the step, wherever the focus is.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showStep(Onboarding::Step step);
    void fitHeight();
    QWidget* permissionStep();
    QWidget* readyStep();

    ViewContext context_;
    Onboarding onboarding_;
    Onboarding::Step shown_ = Onboarding::Step::permission;
    QVBoxLayout* layout_;
    QWidget* stepView_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
};

} // namespace brelin
