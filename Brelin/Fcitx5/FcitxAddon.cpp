/*
 * Joins fcitx5's callbacks to Brelin's typing code inside the fcitx5 process. Key and focus events
 * go to inputMethod_, whose answer decides whether the application still gets the key. Focus
 * reports from the fields and from AT-SPI meet in workspace_, which in turn tells modeSwitcher_
 * which application is in front. The parts share preferences_, and a change there refreshes the
 * mode switcher and the status area. The settings window and clipboard conversions are started as
 * separate processes.
 */
#include "Brelin/Fcitx5/FcitxAddon.h"

#include "Brelin/Core/ModeSwitchNotice.h"

#include <fcitx-config/configuration.h>
#include <fcitx-config/option.h>
#include <fcitx-utils/misc.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputpanel.h>
#include <fcitx/userinterfacemanager.h>

namespace brelin {

namespace {

// The configuration tool runs an external entry's command itself, split as a shell would split it.
class SettingsEntry final : public fcitx::Configuration {
public:
    // The path is quoted because the whole command is one string: unquoted, /opt/my apps/brelin
    // would be split into two words at the space.
    explicit SettingsEntry(const std::filesystem::path& program)
        : settings_(this, "Settings", "Cài đặt Brelin…", "\"" + program.string() + "\" app --settings") {}
    const char* typeName() const override { return "BrelinSettings"; }

private:
    fcitx::ExternalOption settings_;
};

} // namespace

// Members are built in the order the header declares them, and later ones use earlier ones:
// settingsEntry_ reads program_, preferences_ takes queue_, and tap_ takes references to the four
// services before it. Keep that order when adding a member.
FcitxAddon::FcitxAddon(fcitx::Instance& instance, const std::filesystem::path& settingsFile,
                       std::filesystem::path program)
    : instance_(instance), program_(std::move(program)),
      settingsEntry_(std::make_unique<SettingsEntry>(program_)),
      queue_(std::make_shared<FcitxMainQueue>(instance.eventLoop())),
      preferences_(std::make_shared<DefaultsDatabase>(settingsFile, queue_)), accessibility_(instance),
      workspace_(*queue_, [this] { return accessibility_.focusedProcess(); }),
      inputSources_(instance, inputMethodName),
      tap_(KeyboardTap::create(
          preferences_, TypingServices{*queue_, inputMethod_, accessibility_, workspace_, inputSources_})),
      modeSwitcher_(preferences_),
      actions_(
          instance.userInterfaceManager(), preferences_, [this] { return workspace_.frontmostApplication(); },
          [this] { openSettings(); },
          [this](const ClipboardConversion& conversion) { convertClipboard(conversion); }),
      settingsWatcher_(instance.eventLoop(), preferences_.defaults()) {
    // Set here and not in the initialiser list because workspace_ is declared after inputMethod_
    // and does not exist when that is built.
    inputMethod_.onFocusedProgram = [this](const std::string& program) {
        workspace_.focusedProgramChanged(program);
    };
    // Not too late for the first report: accessibility_ looks for its bus in a deferred event,
    // which runs after this constructor.
    accessibility_.onFocusChanged = [this] { workspace_.accessibleFocusChanged(); };
    // Both handlers drop the new value, since the popup's text is read from preferences_ when it
    // is shown.
    tap_->onModeSwitchedByChord = [this](bool) { announceSwitch(); };
    tap_->onMethodSwitchedByChord = [this](InputMethod) { announceSwitch(); };
    tap_->start();
    settingsObservation_ = preferences_.observeChanges([this] { settingsChanged(); });
    followActiveApplication();
    watchFields();
}

// Members end in reverse order, so the event watchers and observers go before the objects their
// callbacks reach.
FcitxAddon::~FcitxAddon() = default;

// Accepts null, which callers pass on when there is no recent input context.
bool FcitxAddon::servesField(fcitx::InputContext* context) {
    return context != nullptr && instance_.inputMethod(context) == inputMethodName;
}

void FcitxAddon::watchFields() {
    watchers_.push_back(
        instance_.watchEvent(fcitx::EventType::InputContextCapabilityChanged,
                             fcitx::EventWatcherPhase::Default, [this](fcitx::Event& event) {
                                 auto* context = static_cast<fcitx::InputContextEvent&>(event).inputContext();
                                 // A capability change in a field without focus is ignored, as is
                                 // one in a field that uses another input method.
                                 if (servesField(context) && context->hasFocus())
                                     inputMethod_.fieldChanged(*context);
                             }));
    watchers_.push_back(instance_.watchEvent(
        fcitx::EventType::InputContextDestroyed, fcitx::EventWatcherPhase::Default,
        [this](fcitx::Event& event) {
            // There is no servesField check here: a context is reported whichever input method it
            // has at its end.
            inputMethod_.destroyed(*static_cast<fcitx::InputContextEvent&>(event).inputContext());
        }));
    for (fcitx::EventType type :
         {fcitx::EventType::InputMethodGroupChanged, fcitx::EventType::InputContextSwitchInputMethod})
        watchers_.push_back(instance_.watchEvent(type, fcitx::EventWatcherPhase::Default,
                                                 [this](fcitx::Event&) { inputSources_.changed(); }));
}

void FcitxAddon::followActiveApplication() {
    activationObserver_ =
        workspace_.observeActivations([this](const std::optional<RunningApplication>& application) {
            // No application in front and an application without an identifier both arrive as
            // nullopt.
            modeSwitcher_.applicationActivated(application ? application->bundleIdentifier : std::nullopt);
        });
}

void FcitxAddon::keyEvent(const fcitx::InputMethodEntry&, fcitx::KeyEvent& event) {
    // Releases are passed on as well as presses. On false the event is left untouched, so fcitx5
    // goes on handling the key.
    if (inputMethod_.keyEvent(*event.inputContext(), event.rawKey(), event.isRelease()))
        event.filterAndAccept();
}

void FcitxAddon::activate(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    fcitx::InputContext& context = *event.inputContext();
    // First, so that the status area names the program of this field.
    inputMethod_.focusIn(context);
    actions_.show(context);
    actions_.refresh(&context);
}

void FcitxAddon::deactivate(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    inputMethod_.focusOut(*event.inputContext());
}

void FcitxAddon::reset(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    inputMethod_.reset(*event.inputContext());
}

std::string FcitxAddon::subMode(const fcitx::InputMethodEntry&, fcitx::InputContext&) {
    bool vietnamese = preferences_.typesVietnamese();
    std::string mode = ModeSwitchNotice::card(ModeSwitchNotice::Mode{vietnamese}).text;
    return mode + ", " + ModeSwitchNotice::card(preferences_.method()).text;
}

std::string FcitxAddon::subModeLabelImpl(const fcitx::InputMethodEntry&, fcitx::InputContext&) {
    return preferences_.typesVietnamese() ? "V" : "E";
}

// Every setting is written the moment it changes.
void FcitxAddon::save() {
}

// The setting is read at the switch, but the field is looked up when the queued call runs. If the
// most recent field by then uses another input method, or there is none, no popup appears.
void FcitxAddon::announceSwitch() {
    if (!preferences_.showsModeSwitchNotice())
        return;
    // After the key event that caused it has been handled.
    queue_->post([this] {
        if (fcitx::InputContext* context = instance_.mostRecentInputContext(); servesField(context))
            instance_.showInputMethodInformation(context);
    });
}

void FcitxAddon::settingsChanged() {
    modeSwitcher_.preferencesChanged();
    fcitx::InputContext* context = instance_.mostRecentInputContext();
    // Null stands for no served field, so the status items are refreshed even while another input
    // method is in use.
    actions_.refresh(servesField(context) ? context : nullptr);
}

// The entry stays owned by settingsEntry_, so the pointer is valid as long as the addon lives.
const fcitx::Configuration* FcitxAddon::getConfigForInputMethod(const fcitx::InputMethodEntry&) const {
    return settingsEntry_.get();
}

void FcitxAddon::openSettings() {
    // Each argument is passed separately and no shell splits them, so the path needs no quotes
    // here, unlike in SettingsEntry.
    fcitx::startProcess({program_.string(), "app", "--settings"});
}

// The clipboard lives as long as the program that set it, so the conversion runs in Brelin's own
// program, which keeps running; it starts if it was not.
void FcitxAddon::convertClipboard(const ClipboardConversion& conversion) {
    // The pair travels as one argument, the source before the colon and the target after it.
    std::string names =
        std::string(rawValue(conversion.source)) + ":" + std::string(rawValue(conversion.target));
    fcitx::startProcess({program_.string(), "app", "--convert-clipboard", names});
}

} // namespace brelin
