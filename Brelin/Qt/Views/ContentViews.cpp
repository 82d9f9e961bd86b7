/*
 * Picks the view for a window by its spec's content and gives it the parent; unknown content
 * yields null, which the caller has to handle.
 */
#include "Brelin/Qt/Views/ContentViews.h"

#include "Brelin/Qt/Views/OnboardingView.h"
#include "Brelin/Qt/Views/SettingsView.h"

namespace brelin {

QWidget* createContentView(const WindowSpec& spec, const ViewContext& context, QWidget* parent) {
    if (spec.content == AppDelegate::settingsContent)
        return new SettingsView(context, parent);
    if (spec.content == AppDelegate::onboardingContent)
        return new OnboardingView(context, parent);
    return nullptr;
}

} // namespace brelin
