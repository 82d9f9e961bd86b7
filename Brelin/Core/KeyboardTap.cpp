/*
 * Takes a key from the focused client through the typing rules: password fields and modifier keys
 * leave first, then the word a passed BackSpace left open is checked, an editing style is chosen,
 * the processor answers and the editor carries the answer out. The word lives in two places, the
 * processor and the editor, which are cleared together whenever it ends. Focus changes, resets,
 * clicks, application switches and settings changes come in beside the keys and may end the word
 * too. Settings are held as copies, refreshed when the preferences announce a change, so a key
 * need not read them again.
 */
#include "Brelin/Core/KeyboardTap.h"

#include "BrelinEngine/Unicode.h"

#include <cassert>

namespace brelin {

namespace {

// A key pressed with one of these is taken as a command and not as text. Shift is absent because
// capitals are typed with it.
constexpr ChordModifiers commandKeys{ChordModifiers::control, ChordModifiers::option,
                                     ChordModifiers::command};

// The modifier a modifier key stands for; none for other keys.
std::optional<ChordModifiers> modifierOf(std::uint32_t keysym) {
    switch (keysym) {
    case keysyms::shiftLeft:
    case keysyms::shiftRight:
        return ChordModifiers::shift;
    case keysyms::controlLeft:
    case keysyms::controlRight:
        return ChordModifiers::control;
    case keysyms::altLeft:
    case keysyms::altRight:
    case keysyms::metaLeft:
    case keysyms::metaRight:
        return ChordModifiers::option;
    case keysyms::superLeft:
    case keysyms::superRight:
    case keysyms::hyperLeft:
    case keysyms::hyperRight:
        return ChordModifiers::command;
    default:
        return std::nullopt;
    }
}

} // namespace

const std::array<std::string_view, 16>& KeyboardTap::browserBundlePrefixes() {
    static const std::array<std::string_view, 16> prefixes{
        "com.google.Chrome",
        "org.chromium.Chromium",
        "com.microsoft.edgemac",
        "com.brave.Browser",
        "company.thebrowser.Browser",
        "com.operasoftware.Opera",
        "com.vivaldi.Vivaldi",
        "com.coccoc.Coccoc",
        // The same browsers on Linux, by desktop-file id.
        "google-chrome",
        "chromium",
        "microsoft-edge",
        "com.microsoft.Edge",
        "brave-browser",
        "vivaldi",
        "opera",
        "coccoc",
    };
    return prefixes;
}

bool KeyboardTap::isBrowser(std::string_view bundleIdentifier) {
    // Matching by prefix takes in the variants of a browser: "com.google.Chrome.beta" is caught by
    // "com.google.Chrome", and "chromium-browser" by "chromium". Case counts.
    for (std::string_view prefix : browserBundlePrefixes())
        if (bundleIdentifier.starts_with(prefix))
            return true;
    return false;
}

KeyboardTap::KeyboardTap(Preferences preferences, TypingServices services, Clock clock)
    : preferences_(std::move(preferences)), services_(services),
      processor_(Configuration::standard(), std::move(clock)),
      typesVietnamese_(preferences_.typesVietnamese()),
      restoresKeysOnEscape_(preferences_.restoresKeysOnEscape()),
      encodingPolicy_(preferences_.encodingPolicy()), modeSwitchChord_(preferences_.modeSwitchChord()),
      methodSwitchChord_(preferences_.methodSwitchChord()), editingChoices_(preferences_.editingChoices()) {
    // The processor had to be built before the user's configuration was, so it started with the
    // standard one; these two steps replace that before a key can arrive.
    useConfiguration(preferences_.configuration());
    processor_.setConfiguration(configuration_);
}

KeyboardTap::~KeyboardTap() {
    // The framework was given a plain pointer to this object, which must not outlive it. A tap
    // that was not started leaves the handler alone, as it may be another's.
    if (isInstalled_)
        services_.inputFramework.setHandler(nullptr);
}

std::shared_ptr<KeyboardTap> KeyboardTap::create(Preferences preferences, TypingServices services,
                                                 Clock clock) {
    // Observing waits until a shared pointer owns the tap: inside the constructor weak_from_this()
    // would still be empty and the callbacks would find nothing.
    std::shared_ptr<KeyboardTap> tap(new KeyboardTap(std::move(preferences), services, std::move(clock)));
    tap->observe();
    return tap;
}

void KeyboardTap::observe() {
    // The tap holds its own subscriptions, so callbacks owning it would make a cycle and keep it
    // alive for good.
    std::weak_ptr<KeyboardTap> weak = weak_from_this();
    changeObserver_ = preferences_.observeChanges([weak] {
        if (auto tap = weak.lock())
            tap->reloadPreferences();
    });
    activationObserver_ = services_.workspace.observeActivations([weak](const auto&) {
        if (auto tap = weak.lock()) {
            assert(tap->services_.mainQueue.isMainThread());
            tap->endWord();
        }
    });
}

void KeyboardTap::start() {
    if (isInstalled_)
        return;
    services_.inputFramework.setHandler(this);
    isInstalled_ = true;
}

bool KeyboardTap::handleKey(InputContext& context, const KeyPress& key) {
    assert(services_.mainQueue.isMainThread());
    // What is asked of the workspace is asked once in a key.
    struct KeyScope {
        KeyboardTap& tap;
        explicit KeyScope(KeyboardTap& tap) : tap(tap) {
            tap.isHandlingKey_ = true;
            // Forgets the application found for the previous key, since another may have come to
            // the front in between.
            tap.frontForKey_.reset();
        }
        ~KeyScope() { tap.isHandlingKey_ = false; }
    } scope(*this);
    // Set here as well as in focusIn, so that ending the word writes to the client this key came
    // from.
    context_ = &context;
    ClientFacts facts = context.facts();
    const std::optional<SurroundingText>& report = context.surroundingText();
    // Nothing is composed, kept or even looked at in a password field, not even a chord.
    if (facts.isSecure || (report && showsOnlyHiddenText(*report))) {
        // A word still open when the field turns secret is closed here. With none open, the key
        // goes by without touching the editor.
        if (processor_.isComposing() || editor_.hasComposedText())
            endWord();
        return false;
    }
    // The reported modifiers are taken as those held before this key, so its own is added on a
    // press and removed on a release. With Control held, pressing Shift gives Control and Shift;
    // releasing Shift gives Control alone.
    if (std::optional<ChordModifiers> modifier = modifierOf(key.keysym)) {
        // Modifier changes are never swallowed.
        handleModifierChange(key.isRelease ? key.modifiers - *modifier : key.modifiers | *modifier);
        return false;
    }
    if (key.isRelease || key.keysym == keysyms::capsLock)
        return false;
    // Another key pressed while the chord is held means a shortcut, such as Control+Shift+T, and
    // not a switch. Done before the mode is looked at, because the chords work in English too.
    modeSwitchChord_.interrupt();
    methodSwitchChord_.interrupt();
    // Must come before the style is chosen: it may drop the word, and whether a word is open
    // decides if the style can change.
    checkPassedBackspace(context, facts, report);
    if (!typesVietnamese_)
        return passInEnglish(context, facts, key);
    useEditingStyle(context, key, chooseEditingStyle(facts, fixedEditingStyle()));
    // Copied before action() alters the word, so the editor gets the text shown so far together
    // with the answer that changes it.
    std::string shownBefore = processor_.shown();
    KeystrokeAction answer = action(key);
    // The composing and finished-word flags are read after action(), so they describe the word as
    // this key left it, unlike the text shown before.
    ClientEditor::Key edit{key,
                           std::move(answer),
                           shownBefore,
                           processor_.isComposing(),
                           processor_.finishedWord().has_value(),
                           deletionStyle(),
                           reordersPassedKeys(facts)};
    bool consumed = editor_.carryOut(context, edit);
    // A BackSpace the editor consumed needs no watching; one that passed is carried out by the
    // client, and its effect shows only later.
    if (!consumed && key.keysym == keysyms::backSpace)
        rememberPassedBackspace(context, facts, report);
    return consumed;
}

KeystrokeAction KeyboardTap::action(const KeyPress& key) {
    if (!(key.modifiers & commandKeys).isEmpty()) {
        // A command such as paste or select all may change the text or move the caret, so the word
        // cannot go on after it.
        processor_.reset();
        return KeystrokeAction::passThrough();
    }
    // When there is nothing to restore the answer is no replacement; it is then discarded and
    // Escape is treated like any other key below.
    if (key.keysym == keysyms::escape && restoresKeysOnEscape_) {
        KeystrokeAction restored = processor_.restoreTypedKeys();
        if (restored.asReplace() != nullptr)
            return restored;
    }
    if (key.keysym == keysyms::backSpace)
        return processor_.deleteBackward(deletionStyle());
    std::optional<std::string_view> character = typedCharacter(key);
    // Arrows, function keys and the like type no single character; they may move the caret, so
    // they end the word and pass.
    if (!character) {
        processor_.reset();
        return KeystrokeAction::passThrough();
    }
    // Encoding and configuration are picked at the first letter of a word. The encoding then stays
    // to the end, so a word is not written half in one and half in another, and the font lookup,
    // which can wait for the other application, is spared for the letters that follow.
    if (!processor_.isComposing() && unicode::isLetter(std::string_view(*character))) {
        processor_.useEncoding(encodingAtCursor());
        processor_.setConfiguration(configurationForProcessor());
    }
    return processor_.type(*character);
}

// The style the user fixed for the application in front, if any.
std::optional<EditingStyle> KeyboardTap::fixedEditingStyle() {
    // With no choices stored, the workspace need not be asked for the application in front.
    if (editingChoices_.empty())
        return std::nullopt;
    const std::optional<RunningApplication>& front = frontmostApplication();
    if (!front || !front->bundleIdentifier)
        return std::nullopt;
    auto found = editingChoices_.find(*front->bundleIdentifier);
    if (found == editingChoices_.end())
        return std::nullopt;
    switch (found->second) {
    case EditingChoice::inPlace:
        return EditingStyle::inPlace;
    case EditingChoice::preedit:
        return EditingStyle::preedit;
    // An automatic choice counts as none: the style is then picked from what the client can do.
    case EditingChoice::automatic:
        break;
    }
    return std::nullopt;
}

// Keys pass untouched, except where the client would reorder them: they go in as text there.
bool KeyboardTap::passInEnglish(InputContext& context, const ClientFacts& facts, const KeyPress& key) {
    if (!reordersPassedKeysInEnglish(facts) || !ClientEditor::typesText(key))
        return false;
    // The text goes in directly, and the key is reported as consumed so that the client does not
    // type it a second time.
    context.commit(key.text);
    return true;
}

// A style holds for a whole word, unless the client changes what it can do in the middle of it: one
// that drops its claim to report its text gets the rest of the word as keys, one that gains it gets
// what was composed and the rest in place.
void KeyboardTap::useEditingStyle(InputContext& context, const KeyPress& key, EditingStyle style) {
    // A finished word is kept only for a delete-backward.
    bool continuesWord = processor_.isComposing() || editor_.hasComposedText() ||
                         (processor_.finishedWord() && key.keysym == keysyms::backSpace);
    // Between words any style may be taken. Within one, a change without a branch here, such as
    // from forwarded keys to in place, waits for the next word, while a word begun in place goes
    // on as forwarded keys even when preedit is asked for.
    if (!continuesWord)
        editor_.useStyle(style);
    else if (editor_.style() == EditingStyle::preedit && style == EditingStyle::inPlace)
        editor_.continueInPlace(context);
    else if (editor_.style() == EditingStyle::inPlace && style != EditingStyle::inPlace)
        editor_.useStyle(EditingStyle::forwardedKeys);
}

void KeyboardTap::handleModifierChange(ChordModifiers held) {
    // The mode chord does not end the word here: the write comes back through reloadPreferences.
    if (modeSwitchChord_.modifiersChanged(held)) {
        // Writes the setting and not the member copy: reloadPreferences must still see the two
        // differ, or it would not end the word.
        preferences_.setTypesVietnamese(!preferences_.typesVietnamese());
        if (onModeSwitchedByChord)
            onModeSwitchedByChord(preferences_.typesVietnamese());
    }
    if (methodSwitchChord_.modifiersChanged(held)) {
        // Needed here, before the method changes, because reloadPreferences ends the word for a
        // change of mode but not for one of method.
        endWord();
        preferences_.setMethod(preferences_.method() == InputMethod::telex ? InputMethod::vni
                                                                           : InputMethod::telex);
        if (onMethodSwitchedByChord)
            onMethodSwitchedByChord(preferences_.method());
    }
}

void KeyboardTap::endWord() {
    processor_.reset();
    passedBackspace_.reset();
    // Composed text can be committed only while a client is known; without one it has nowhere to
    // go and is forgotten.
    if (context_ != nullptr)
        editor_.commitComposedText(*context_);
    else
        editor_.forgetComposedText();
}

// Ends the word without writing to a client, for the cases where the client has already dealt with
// its text or is no longer the one to write to.
void KeyboardTap::dropWord() {
    processor_.reset();
    passedBackspace_.reset();
    editor_.forgetComposedText();
}

void KeyboardTap::focusIn(InputContext& context) {
    // Done before the new client is stored, so that nothing from the former one can reach it.
    dropWord();
    context_ = &context;
}

void KeyboardTap::focusOut(InputContext& context) {
    // If the next client's focusIn came first, its context is already stored and must stay; the
    // word is dropped either way.
    if (context_ == &context)
        context_ = nullptr;
    dropWord();
}

// The first reset after a passed BackSpace may be the client's own; the next key tells.
void KeyboardTap::clientReset(InputContext& context) {
    if (passedBackspace_ && !passedBackspace_->resetEndsWord(context))
        return;
    dropWord();
}

void KeyboardTap::fieldChanged(InputContext&) {
    dropWord();
}

void KeyboardTap::contextGone(InputContext& context) {
    // The pointer does not own the context and must be cleared before the context goes, or a later
    // endWord would write through it.
    if (context_ == &context)
        context_ = nullptr;
    if (passedBackspace_ && passedBackspace_->isFor(context))
        passedBackspace_.reset();
    dropWord();
}

// A click ends the word. Text composed in a client that shows it is the client's to keep as the click
// moves the caret (it commits it as it resets); text only the framework's panel shows goes in at once,
// before the caret moves.
void KeyboardTap::pointerPressed(PointerButton) {
    assert(services_.mainQueue.isMainThread());
    // A click made with the chord's modifiers held belongs to the click, so releasing them
    // afterwards must not switch.
    modeSwitchChord_.interrupt();
    methodSwitchChord_.interrupt();
    processor_.reset();
    passedBackspace_.reset();
    if (context_ != nullptr && !context_->facts().showsPreedit)
        editor_.commitComposedText(*context_);
    else
        editor_.forgetComposedText();
}

void KeyboardTap::checkPassedBackspace(InputContext& context, const ClientFacts& facts,
                                       const std::optional<SurroundingText>& report) {
    if (!passedBackspace_)
        return;
    // Stays empty when the client reports no text, and the decision is then made without it.
    std::optional<CaretText> now;
    if (report)
        now = CaretText::from(*report, offsetsOf(facts.toolkit, *report));
    bool keeps = passedBackspace_->keepsWord(context, now);
    // The memory serves one key, whatever the verdict. Dropping the word is enough, since only
    // words edited in place are remembered and their letters already stand in the client.
    passedBackspace_.reset();
    if (!keeps)
        dropWord();
}

// Only a client that reports the text around the caret can show what its BackSpace did.
void KeyboardTap::rememberPassedBackspace(InputContext& context, const ClientFacts& facts,
                                          const std::optional<SurroundingText>& report) {
    // Runs after action(): the report still shows the text before the BackSpace, while the
    // processor already holds the word as it should be after it. The next key compares the two
    // with what the client then shows.
    if (editor_.style() != EditingStyle::inPlace || !report || !processor_.isComposing())
        return;
    if (std::optional<CaretText> before = CaretText::from(*report, offsetsOf(facts.toolkit, *report)))
        passedBackspace_.emplace(context, std::move(*before), processor_.shown(), isLibreOffice(facts));
}

void KeyboardTap::reloadPreferences() {
    assert(services_.mainQueue.isMainThread());
    // Cheap when no list changed: the configuration read shares its lists with the one held.
    if (Configuration configuration = preferences_.configuration(); !(configuration == *configuration_)) {
        // Both shared configurations are rebuilt first, as the next line picks one of them.
        useConfiguration(std::move(configuration));
        processor_.setConfiguration(configurationForProcessor());
    }
    bool typesVietnamese = preferences_.typesVietnamese();
    // Ends the word only when the mode really changed; a write to another setting leaves it open.
    if (typesVietnamese != typesVietnamese_) {
        typesVietnamese_ = typesVietnamese;
        endWord();
    }
    restoresKeysOnEscape_ = preferences_.restoresKeysOnEscape();
    encodingPolicy_ = preferences_.encodingPolicy();
    editingChoices_ = preferences_.editingChoices();
    // A new ModifierChord knows nothing of the modifiers now held, so one is built only when the
    // chord itself differs.
    if (ChordModifiers chord = preferences_.modeSwitchChord(); chord != modeSwitchChord_.chord)
        modeSwitchChord_ = ModifierChord(chord);
    if (ChordModifiers chord = preferences_.methodSwitchChord(); chord != methodSwitchChord_.chord)
        methodSwitchChord_ = ModifierChord(chord);
}

void KeyboardTap::useConfiguration(Configuration configuration) {
    configuration_ = std::make_shared<const Configuration>(std::move(configuration));
    // A full copy that differs in the spelling check alone, made here so that starting a word just
    // picks a pointer.
    Configuration relaxed = *configuration_;
    relaxed.checksSpelling = false;
    relaxedConfiguration_ = std::make_shared<const Configuration>(std::move(relaxed));
}

const std::shared_ptr<const Configuration>& KeyboardTap::configurationForProcessor() const {
    // The flag is tested first, so the workspace is not asked while the settings window has not
    // requested this.
    return relaxesSpellingCheckInOwnWindow && isOwnWindowFrontmost() ? relaxedConfiguration_ : configuration_;
}

OutputEncoding KeyboardTap::encodingAtCursor() {
    // From the surest case to the least: no application or this program gives Unicode, one without
    // an identifier gives the default, and the rest is left to the policy. The font is read only
    // if the policy wants it and the application is no browser; otherwise the list of names stays
    // empty.
    const std::optional<RunningApplication>& front = frontmostApplication();
    if (!front || front->processIdentifier == services_.workspace.ownProcessIdentifier())
        return OutputEncoding::unicode;
    if (!front->bundleIdentifier)
        return encodingPolicy_.defaultEncoding;
    const std::string& id = *front->bundleIdentifier;
    std::vector<std::string> names;
    if (encodingPolicy_.readsFont(id) && !isBrowser(id))
        names = services_.focusedTextFont.namesBeforeCursor();
    return encodingPolicy_.encoding(id, names);
}

// Only keys sent to a browser's address bar must select before they delete: edits in place and
// text being composed leave its completion alone.
DeletionStyle KeyboardTap::deletionStyle() {
    if (editor_.style() != EditingStyle::forwardedKeys)
        return DeletionStyle::backspace;
    const std::optional<RunningApplication>& front = frontmostApplication();
    if (front && front->bundleIdentifier && isBrowser(*front->bundleIdentifier))
        return DeletionStyle::selectThenBackspace;
    return DeletionStyle::backspace;
}

bool KeyboardTap::isOwnWindowFrontmost() const {
    const std::optional<RunningApplication>& front = frontmostApplication();
    return front && front->processIdentifier == services_.workspace.ownProcessIdentifier();
}

const std::optional<RunningApplication>& KeyboardTap::frontmostApplication() const {
    // The outer optional tells whether the workspace was asked, the inner one whether an
    // application is in front, so "none" is remembered for the key as well. Outside a key the
    // answer is fetched anew on each call.
    if (!isHandlingKey_ || !frontForKey_)
        frontForKey_ = services_.workspace.frontmostApplication();
    return *frontForKey_;
}

std::optional<std::string_view> KeyboardTap::typedCharacter(const KeyPress& key) {
    // Counts graphemes, not bytes: an "ê" built from a letter and a combining mark is still one
    // character. Text of several characters gives none, which makes action() end the word.
    if (!unicode::isSingleGrapheme(key.text))
        return std::nullopt;
    return key.text;
}

} // namespace brelin
