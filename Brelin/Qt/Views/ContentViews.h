#pragma once

#include "Brelin/Core/AppDelegate.h"
#include "Brelin/Platform/Platform.h"
#include "Brelin/Platform/Windows.h"

class QWidget;

namespace brelin {

// What the views of the application's windows are bound to.
struct ViewContext {
    AppDelegate& delegate;
    Platform platform;
};

// The view a window shows for its content: the settings view for `AppDelegate::settingsContent`, the
// onboarding view for `AppDelegate::onboardingContent`, nullptr for any other.
QWidget* createContentView(const WindowSpec& spec, const ViewContext& context, QWidget* parent = nullptr);

} // namespace brelin
