#include "Brelin/Qt/Views/OnboardingView.h"

#include "Brelin/Core/TypingSection.h"
#include "Brelin/Qt/Views/Bindings.h"
#include "Brelin/Qt/Views/KeycapPainter.h"
#include "Brelin/Qt/Views/SymbolButton.h"
#include "Brelin/Qt/Views/Symbols.h"
#include "Brelin/Qt/Views/ThemedLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace brelin {

namespace {

QWidget* heading(std::string_view title, std::string_view subtitle) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* titleLabel = new ThemedLabel(ViewStyle::text(title), ViewStyle::font(18, QFont::DemiBold));
    titleLabel->setAlignment(Qt::AlignCenter);
    auto* subtitleLabel = new ThemedLabel(ViewStyle::text(subtitle), ViewStyle::font(Theme::titleFont()),
                                          ThemedLabel::secondaryTone);
    subtitleLabel->setAlignment(Qt::AlignCenter);
    subtitleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    layout->addWidget(subtitleLabel);
    return widget;
}

QWidget* explanation(const Onboarding::Explanation& item) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(12);
    layout->addWidget(new SymbolView(std::string(item.symbol), 18, ThemedLabel::accentTone), 0,
                      Qt::AlignVCenter);
    auto* text = new ThemedLabel(ViewStyle::text(item.text), ViewStyle::font(Theme::titleFont()));
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return widget;
}

QPushButton* mainButton(std::string_view title) {
    auto* button = new QPushButton(ViewStyle::text(title));
    button->setFont(ViewStyle::font(13, QFont::DemiBold));
    button->setDefault(true);
    button->setAutoDefault(true);
    makeProminent(button, 160, true);
    return button;
}

} // namespace

// The finishing callback captures the delegate itself, not this view or the context parameter, so
// it depends on neither of them still being there.
OnboardingView::OnboardingView(const ViewContext& context, QWidget* parent)
    : QWidget(parent), context_(context),
      onboarding_(context.delegate.keyboardService(), context.delegate.settings(), context.platform,
                  [&delegate = context.delegate] { delegate.finishOnboarding(); }) {
    setFixedSize(contentWidth, contentHeight);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(18, 16, 18, 16);
    layout_->setSpacing(12);
    auto* logo = new SymbolView("AppIcon", 64, nullptr);
    layout_->addWidget(logo, 0, Qt::AlignHCenter);
    // Shows the current step directly, so that stepView_ and defaultButton_ are set when the
    // constructor ends. The observer below brings later steps, and a repeated report of the same
    // step is ignored by showStep.
    showStep(onboarding_.step());
    keepWhileAlive(this, onboarding_.observeStep([this](Onboarding::Step step) { showStep(step); }));
}

void OnboardingView::showStep(Onboarding::Step step) {
    // Without a step view there is nothing to compare, so the first call builds one whatever
    // shown_ holds.
    if (stepView_ && step == shown_)
        return;
    shown_ = step;
    if (stepView_) {
        layout_->removeWidget(stepView_);
        stepView_->hide();
        // The change may come from a click on a button inside the old step, which therefore has to
        // outlive this call.
        stepView_->deleteLater();
    }
    // The builders point defaultButton_ at the new step's button; the old button goes with its
    // step.
    stepView_ = step == Onboarding::Step::ready ? readyStep() : permissionStep();
    layout_->addWidget(stepView_, 1);
    // Has to follow addWidget, as it measures the layout with the new step in it.
    fitHeight();
    // A view not yet visible gets its focus in showEvent instead.
    if (isVisible())
        defaultButton_->setFocus(Qt::OtherFocusReason);
}

// The width is the window's own; the height grows where a font's wrapped lines need more than the
// window's own height, so that no row is squeezed into cutting its second line.
void OnboardingView::fitHeight() {
    // Wrapped labels make the needed height depend on the width, so it is asked for at the fixed
    // width. The larger value wins: a step needing 30 pixels more than contentHeight makes the
    // view 30 pixels taller, while one needing less leaves it at contentHeight.
    int needed = layout_->hasHeightForWidth() ? layout_->totalHeightForWidth(contentWidth)
                                              : layout_->totalMinimumSize().height();
    setFixedSize(contentWidth, std::max(contentHeight, needed));
    // window() gives the view itself when it is a window of its own; otherwise the surrounding
    // window is made to follow the new fixed size.
    if (QWidget* frame = window(); frame != this)
        frame->adjustSize();
}

// defaultButton_ is set by now, since the constructor has shown a step.
void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    defaultButton_->setFocus(Qt::OtherFocusReason);
}

// Reached when the focused child does not take the key itself, so Return and the keypad's Enter
// press the main button from elsewhere in the view too. Other keys go on to the base class.
void OnboardingView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        defaultButton_->click();
    else
        QWidget::keyPressEvent(event);
}

QWidget* OnboardingView::permissionStep() {
    auto* step = new QWidget;
    step->setObjectName("onboarding.permission");
    QVBoxLayout* layout = pageLayout(step, 12);
    InputSourceFramework framework = context_.platform.inputSources.framework();
    layout->addWidget(heading(Onboarding::permissionTitle, Onboarding::permissionSubtitle(framework)));
    auto* card = new SettingsCard;
    for (const Onboarding::Explanation& item : Onboarding::explanations(framework))
        card->addRow(explanation(item));
    layout->addWidget(card);
    auto* instructions = new ThemedLabel(ViewStyle::text(Onboarding::permissionInstructions(framework)),
                                         ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    instructions->setWordWrap(true);
    instructions->setAlignment(Qt::AlignCenter);
    layout->addWidget(instructions);
    layout->addStretch(1);

    defaultButton_ = mainButton(Onboarding::grantButtonTitle);
    connect(defaultButton_, &QPushButton::clicked, this, [this] { onboarding_.grantPermission(); });
    layout->addWidget(defaultButton_, 0, Qt::AlignHCenter);
    auto* open = new SymbolButton({}, ViewStyle::text(Onboarding::openSettingsButtonTitle(framework)),
                                  ThemedLabel::accentTone);
    open->setFont(ViewStyle::font(Theme::captionFont()));
    connect(open, &QAbstractButton::clicked, this, [this] { onboarding_.openSystemSettings(); });
    layout->addWidget(open, 0, Qt::AlignHCenter);
    return step;
}

// Builds the last step. Its bindings are given step and not this as their owner, because the
// controls they update are deleted with the step while the view may live on.
QWidget* OnboardingView::readyStep() {
    SettingsModel& settings = context_.delegate.settings();
    auto* step = new QWidget;
    step->setObjectName("onboarding.ready");
    QVBoxLayout* layout = pageLayout(step, 12);
    layout->addWidget(heading(Onboarding::readyTitle, Onboarding::readySubtitle));
    auto* card = new SettingsCard;
    auto* method = boundSegments(
        step, settings, TypingSection::methodEntries(), [&settings] { return settings.method(); },
        [&settings](InputMethod value) { settings.setMethod(value); });
    method->setAccessibleName(ViewStyle::text(Onboarding::methodRowTitle));
    card->addRow(new SettingsRowWidget(Onboarding::methodRowTitle, std::nullopt, method));

    auto* badges = new QWidget;
    badges->setAccessibleName(ViewStyle::text(Onboarding::badgesAccessibilityLabel));
    auto* badgesLayout = new QHBoxLayout(badges);
    badgesLayout->setContentsMargins(0, 0, 0, 0);
    badgesLayout->setSpacing(4);
    badgesLayout->addWidget(new KeycapBadgeView(KeycapBadge::Style::vietnamese()));
    badgesLayout->addWidget(new KeycapBadgeView(KeycapBadge::Style::english()));
    // The caption is a single space so that the row has a caption label to write into; the text
    // itself comes from switchHint in the callback below.
    auto* switchRow = new SettingsRowWidget(Onboarding::switchRowTitle, std::string_view(" "), badges);
    ThemedLabel* hint = switchRow->captionLabel();
    hint->setObjectName("onboarding.switchHint");
    // Follows the settings, as the hint can change while the step is shown; the caption of the
    // menu row below is read once, when the row is built.
    followSettings(step, settings,
                   [this, hint] { hint->setText(ViewStyle::text(onboarding_.switchHint())); });
    card->addRow(switchRow);
    card->addRow(new SettingsRowWidget(Onboarding::menuRowTitle, onboarding_.menuRowCaption(), nullptr));
    layout->addWidget(card);
    layout->addStretch(1);

    defaultButton_ = mainButton(Onboarding::startButtonTitle);
    connect(defaultButton_, &QPushButton::clicked, this, [this] { onboarding_.finish(); });
    layout->addWidget(defaultButton_, 0, Qt::AlignHCenter);
    return step;
}

} // namespace brelin
