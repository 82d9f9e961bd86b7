/*
 * Builds a settings page with a card of switches and a card with two buttons for backing up and
 * restoring the configuration. The switches follow the shared settings model through toggleRow(),
 * and the buttons hand that model's preferences to AdvancedSection together with the platform's
 * dialogs.
 */
#include "Brelin/Qt/Views/AdvancedPage.h"

#include "Brelin/Core/AdvancedSection.h"
#include "Brelin/Qt/Views/Bindings.h"
#include "Brelin/Qt/Views/SymbolButton.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brelin {

AdvancedPage::AdvancedPage(const ViewContext& context, QWidget* parent) : QWidget(parent) {
    SettingsModel& settings = context.delegate.settings();
    QVBoxLayout* layout = pageLayout(this);
    auto* typing = new SettingsCard(AdvancedSection::typingCardTitle);
    // The page is passed as owner, so each row stops observing the model when the page is deleted.
    for (const SettingsToggleRow& row : AdvancedSection::toggleRows())
        typing->addRow(toggleRow(this, settings, row));
    layout->addWidget(typing);

    auto* buttons = new QWidget;
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(8);
    backUp_ = textButton(ViewStyle::text(AdvancedSection::backUpButtonTitle));
    restore_ = textButton(ViewStyle::text(AdvancedSection::restoreButtonTitle));
    buttonsLayout->addWidget(backUp_);
    buttonsLayout->addWidget(restore_);
    Platform platform = context.platform;
    // The handlers hold the model by reference, so it has to outlive the page; with the page as
    // context, the connections end when it is deleted.
    connect(backUp_, &QPushButton::clicked, this, [&settings, &dialogs = platform.dialogs] {
        AdvancedSection::backUp(settings.preferences(), dialogs);
    });
    connect(restore_, &QPushButton::clicked, this, [&settings, &dialogs = platform.dialogs] {
        AdvancedSection::restore(settings, settings.preferences(), dialogs);
    });
    auto* backup = new SettingsCard;
    backup->addRow(new SettingsRowWidget(AdvancedSection::configurationRow.title,
                                         AdvancedSection::configurationRow.caption, buttons));
    layout->addWidget(backup);
    layout->addStretch(1);
}

} // namespace brelin
