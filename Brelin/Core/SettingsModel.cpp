/*
 * Keeps the settings in memory and in step with the preferences, in both directions. A setter goes
 * through assign, which stores the value, tells the observers if it differed, and then writes it
 * to the preferences. A change in the preferences arrives through the observer set up in create
 * and runs reload, which sends the values that differ through the same setters. isReloading_ marks
 * that time, so that the two chord setters take the stored pair as it is. importShortcuts goes the
 * other way round: it writes first and updates the field after.
 */
#include "Brelin/Core/SettingsModel.h"

#include "BrelinShared/ShortcutFile.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace brelin {

namespace {

// The choices with the one for `application` replaced; `automatic` is no entry at all.
template <typename Choice>
std::map<std::string, Choice> withChoice(std::map<std::string, Choice> choices, Choice choice,
                                         const std::string& application) {
    // Erasing for an application without an entry leaves the map as it was, so the setter that
    // receives it finds it equal and announces nothing.
    if (choice == Choice::automatic)
        choices.erase(application);
    else
        choices[application] = choice;
    return choices;
}

// Removes the blank entries; true when there were any.
template <typename T> bool removeBlanks(std::vector<T>& list) {
    return std::erase_if(list, [](const T& entry) { return entry.isBlank(); }) > 0;
}

} // namespace

SettingsModel::SettingsModel(Preferences preferences, MainQueue& mainQueue)
    : preferences_(std::move(preferences)), mainQueue_(mainQueue) {
    load();
}

// The observer needs a weak pointer to the model, which exists only once a shared_ptr owns it, so
// it is set up here and not in the constructor. The pointer is weak because the model owns the
// observation: a strong one in the callback could keep the model alive through itself.
std::shared_ptr<SettingsModel> SettingsModel::create(Preferences preferences, MainQueue& mainQueue) {
    std::shared_ptr<SettingsModel> model(new SettingsModel(std::move(preferences), mainQueue));
    std::weak_ptr<SettingsModel> weak = model;
    model->changeObserver_ = model->preferences_.observeChanges([weak] {
        if (auto target = weak.lock()) {
            // The fields and the observer map have no lock, so the notification has to arrive on
            // the main thread.
            assert(target->mainQueue_.isMainThread());
            target->reload();
        }
    });
    return model;
}

// Sets the fields directly and not through the setters: the values have just come from the
// preferences, so there is nothing to write back or announce.
void SettingsModel::load() {
    method_ = preferences_.method();
    checksSpelling_ = preferences_.checksSpelling();
    usesModernTonePlacement_ = preferences_.usesModernTonePlacement();
    expandsShortcuts_ = preferences_.expandsShortcuts();
    restoresKeysOnEscape_ = preferences_.restoresKeysOnEscape();
    modeSwitchChord_ = preferences_.modeSwitchChord();
    methodSwitchChord_ = preferences_.methodSwitchChord();
    remembersModePerApplication_ = preferences_.remembersModePerApplication();
    prefersEnglishInDeveloperTools_ = preferences_.prefersEnglishInDeveloperTools();
    convertsStandaloneW_ = preferences_.convertsStandaloneW();
    strokesOnlyAdjacentD_ = preferences_.strokesOnlyAdjacentD();
    cancelsMarkOnRepeat_ = preferences_.cancelsMarkOnRepeat();
    bracketsTypeHornedVowels_ = preferences_.bracketsTypeHornedVowels();
    capitalizesSentences_ = preferences_.capitalizesSentences();
    showsModeSwitchNotice_ = preferences_.showsModeSwitchNotice();
    // Each shared list is fetched once, so that the copy in the field and the pointer remembered
    // for it belong to the same stored list. A second fetch could return a newer list, which
    // reload would then take as already compared.
    auto keptWords = preferences_.sharedWords(Preferences::Key::keptWords);
    auto literalWords = preferences_.sharedWords(Preferences::Key::literalWords);
    auto shortcuts = preferences_.sharedShortcuts();
    keptWords_ = *keptWords;
    literalWords_ = *literalWords;
    shortcuts_ = *shortcuts;
    seenKeptWords_ = keptWords;
    seenLiteralWords_ = literalWords;
    seenShortcuts_ = shortcuts;
    defaultEncoding_ = preferences_.defaultEncoding();
    detectsEncodingFromFont_ = preferences_.detectsEncodingFromFont();
    encodingChoices_ = preferences_.encodingChoices();
    editingChoices_ = preferences_.editingChoices();
}

Subscription SettingsModel::observe(std::function<void()> handler) {
    // Ids count up and are not handed out again, so cancelling a subscription removes its own
    // handler and no later one. The weak pointer lets a subscription outlive the model.
    std::uint64_t id = nextObserver_++;
    observers_.emplace(id, std::make_shared<std::function<void()>>(std::move(handler)));
    std::weak_ptr<SettingsModel> weak = weak_from_this();
    return Subscription([weak, id] {
        if (auto model = weak.lock())
            model->observers_.erase(id);
    });
}

void SettingsModel::announce() {
    // A copy, so that handlers may subscribe or unsubscribe while being told.
    std::vector<std::shared_ptr<std::function<void()>>> handlers;
    for (const auto& [id, handler] : observers_)
        handlers.push_back(handler);
    // The shared pointers keep a handler alive even if it removes itself while it runs. One
    // removed by an earlier handler is still called in this round, and one added now waits for the
    // next.
    for (const auto& handler : handlers)
        (*handler)();
}

template <typename T> void SettingsModel::remember(T& field, T value) {
    // Compared before the move spends value; the handlers run after the field is set, so they read
    // the new value from the model.
    bool changed = field != value;
    field = std::move(value);
    if (changed)
        announce();
}

// The handlers run before the write, so during them the preferences may still hold the old value.
// The write takes the field because remember has been given the contents of the parameter; if a
// handler set the same property again, the newer value is the one written here.
template <typename T, typename Write> void SettingsModel::assign(T& field, T value, Write write) {
    remember(field, std::move(value));
    (preferences_.*write)(field);
}

void SettingsModel::setMethod(InputMethod value) {
    assign(method_, value, &Preferences::setMethod);
}
void SettingsModel::setChecksSpelling(bool value) {
    assign(checksSpelling_, value, &Preferences::setChecksSpelling);
}
void SettingsModel::setUsesModernTonePlacement(bool value) {
    assign(usesModernTonePlacement_, value, &Preferences::setUsesModernTonePlacement);
}
void SettingsModel::setExpandsShortcuts(bool value) {
    assign(expandsShortcuts_, value, &Preferences::setExpandsShortcuts);
}
void SettingsModel::setRestoresKeysOnEscape(bool value) {
    assign(restoresKeysOnEscape_, value, &Preferences::setRestoresKeysOnEscape);
}
void SettingsModel::setRemembersModePerApplication(bool value) {
    assign(remembersModePerApplication_, value, &Preferences::setRemembersModePerApplication);
}
void SettingsModel::setPrefersEnglishInDeveloperTools(bool value) {
    assign(prefersEnglishInDeveloperTools_, value, &Preferences::setPrefersEnglishInDeveloperTools);
}
void SettingsModel::setConvertsStandaloneW(bool value) {
    assign(convertsStandaloneW_, value, &Preferences::setConvertsStandaloneW);
}
void SettingsModel::setStrokesOnlyAdjacentD(bool value) {
    assign(strokesOnlyAdjacentD_, value, &Preferences::setStrokesOnlyAdjacentD);
}
void SettingsModel::setCancelsMarkOnRepeat(bool value) {
    assign(cancelsMarkOnRepeat_, value, &Preferences::setCancelsMarkOnRepeat);
}
void SettingsModel::setBracketsTypeHornedVowels(bool value) {
    assign(bracketsTypeHornedVowels_, value, &Preferences::setBracketsTypeHornedVowels);
}
void SettingsModel::setCapitalizesSentences(bool value) {
    assign(capitalizesSentences_, value, &Preferences::setCapitalizesSentences);
}
void SettingsModel::setShowsModeSwitchNotice(bool value) {
    assign(showsModeSwitchNotice_, value, &Preferences::setShowsModeSwitchNotice);
}
void SettingsModel::setKeptWords(std::vector<DictionaryWord> value) {
    assign(keptWords_, std::move(value), &Preferences::setKeptWords);
}
void SettingsModel::setLiteralWords(std::vector<DictionaryWord> value) {
    assign(literalWords_, std::move(value), &Preferences::setLiteralWords);
}
void SettingsModel::setShortcuts(std::vector<Shortcut> value) {
    assign(shortcuts_, std::move(value), &Preferences::setShortcuts);
}
void SettingsModel::setDefaultEncoding(OutputEncoding value) {
    assign(defaultEncoding_, value, &Preferences::setDefaultEncoding);
}
void SettingsModel::setDetectsEncodingFromFont(bool value) {
    assign(detectsEncodingFromFont_, value, &Preferences::setDetectsEncodingFromFont);
}
void SettingsModel::setEncodingChoices(std::map<std::string, EncodingChoice> value) {
    assign(encodingChoices_, std::move(value), &Preferences::setEncodingChoices);
}

void SettingsModel::setEditingChoices(std::map<std::string, EditingChoice> value) {
    assign(editingChoices_, std::move(value), &Preferences::setEditingChoices);
}

// Keeps one chord from serving both switches: with the method switch on chord A, setting the mode
// switch to A stores A here and then empties the method chord. The nested call passes an empty
// chord, so its own isEmpty test stops it from calling back. Two empty chords may stand side by
// side, as both switches can be off.
void SettingsModel::setModeSwitchChord(ChordModifiers value) {
    assign(modeSwitchChord_, value, &Preferences::setModeSwitchChord);
    if (!isReloading_ && !modeSwitchChord_.isEmpty() && methodSwitchChord_ == modeSwitchChord_)
        setMethodSwitchChord({});
}

// The mirror of setModeSwitchChord: the chord set last wins and the other switch loses its chord.
void SettingsModel::setMethodSwitchChord(ChordModifiers value) {
    assign(methodSwitchChord_, value, &Preferences::setMethodSwitchChord);
    if (!isReloading_ && !methodSwitchChord_.isEmpty() && methodSwitchChord_ == modeSwitchChord_)
        setModeSwitchChord({});
}

void SettingsModel::reload() {
    // The write-back of each assignment notifies again and so reloads within this reload; the flag
    // must hold until the outermost reload ends.
    bool wasReloading = std::exchange(isReloading_, true);
    // Each comparison is what ends the recursion. assign sets the field before it writes, so a
    // reload started by that write finds the field equal and passes over it. Without the test, a
    // reload would write, be notified and reload again without end.
    const Preferences& p = preferences_;
    if (defaultEncoding_ != p.defaultEncoding())
        setDefaultEncoding(p.defaultEncoding());
    if (detectsEncodingFromFont_ != p.detectsEncodingFromFont())
        setDetectsEncodingFromFont(p.detectsEncodingFromFont());
    if (auto choices = p.encodingChoices(); encodingChoices_ != choices)
        setEncodingChoices(std::move(choices));
    if (auto choices = p.editingChoices(); editingChoices_ != choices)
        setEditingChoices(std::move(choices));
    if (method_ != p.method())
        setMethod(p.method());
    if (checksSpelling_ != p.checksSpelling())
        setChecksSpelling(p.checksSpelling());
    if (usesModernTonePlacement_ != p.usesModernTonePlacement())
        setUsesModernTonePlacement(p.usesModernTonePlacement());
    if (expandsShortcuts_ != p.expandsShortcuts())
        setExpandsShortcuts(p.expandsShortcuts());
    if (restoresKeysOnEscape_ != p.restoresKeysOnEscape())
        setRestoresKeysOnEscape(p.restoresKeysOnEscape());
    if (convertsStandaloneW_ != p.convertsStandaloneW())
        setConvertsStandaloneW(p.convertsStandaloneW());
    if (strokesOnlyAdjacentD_ != p.strokesOnlyAdjacentD())
        setStrokesOnlyAdjacentD(p.strokesOnlyAdjacentD());
    if (cancelsMarkOnRepeat_ != p.cancelsMarkOnRepeat())
        setCancelsMarkOnRepeat(p.cancelsMarkOnRepeat());
    if (bracketsTypeHornedVowels_ != p.bracketsTypeHornedVowels())
        setBracketsTypeHornedVowels(p.bracketsTypeHornedVowels());
    if (capitalizesSentences_ != p.capitalizesSentences())
        setCapitalizesSentences(p.capitalizesSentences());
    if (showsModeSwitchNotice_ != p.showsModeSwitchNotice())
        setShowsModeSwitchNotice(p.showsModeSwitchNotice());
    // This compares addresses, not words: the same stored list means nothing to do. Holding the
    // old list in seenKeptWords_ keeps its address from being reused by a new one. The pointer is
    // updated before the setter runs, because the write can start a nested reload that remembers a
    // newer list, and that must not be overwritten with this one.
    if (auto words = p.sharedWords(Preferences::Key::keptWords); words != seenKeptWords_) {
        seenKeptWords_ = words;
        if (keptWords_ != *words)
            setKeptWords(*words);
    }
    if (auto words = p.sharedWords(Preferences::Key::literalWords); words != seenLiteralWords_) {
        seenLiteralWords_ = words;
        if (literalWords_ != *words)
            setLiteralWords(*words);
    }
    // The chords are taken one after the other, so they may be equal in between. If the model has
    // A for the mode and B for the method and the store has them swapped, this call makes both B
    // until the next one sets the method to A. Were isReloading_ off, the method chord would be
    // emptied here and the empty chord written over the stored A.
    if (modeSwitchChord_ != p.modeSwitchChord())
        setModeSwitchChord(p.modeSwitchChord());
    if (methodSwitchChord_ != p.methodSwitchChord())
        setMethodSwitchChord(p.methodSwitchChord());
    if (remembersModePerApplication_ != p.remembersModePerApplication())
        setRemembersModePerApplication(p.remembersModePerApplication());
    if (prefersEnglishInDeveloperTools_ != p.prefersEnglishInDeveloperTools())
        setPrefersEnglishInDeveloperTools(p.prefersEnglishInDeveloperTools());
    if (auto shortcuts = p.sharedShortcuts(); shortcuts != seenShortcuts_) {
        seenShortcuts_ = shortcuts;
        if (shortcuts_ != *shortcuts)
            setShortcuts(*shortcuts);
    }
    // Puts back what this call found, so a nested reload leaves the flag on and the outermost one
    // turns it off.
    isReloading_ = wasReloading;
}

void SettingsModel::removeBlankShortcuts() {
    // The blanks are removed from a copy, so that the setter still finds the old list in the field
    // and announces the difference.
    if (auto shortcuts = shortcuts_; removeBlanks(shortcuts))
        setShortcuts(std::move(shortcuts));
    if (auto words = keptWords_; removeBlanks(words))
        setKeptWords(std::move(words));
    if (auto words = literalWords_; removeBlanks(words))
        setLiteralWords(std::move(words));
}

int SettingsModel::filledShortcutCount() const {
    return static_cast<int>(
        std::ranges::count_if(shortcuts_, [](const Shortcut& shortcut) { return !shortcut.isBlank(); }));
}

std::expected<int, DefaultsWriteError> SettingsModel::importShortcuts(std::string_view text) {
    std::vector<Shortcut> imported = ShortcutFile::parse(text);
    if (imported.empty())
        return 0;
    std::vector<Shortcut> existing = shortcuts_;
    removeBlanks(existing);
    std::vector<Shortcut> merged = ShortcutFile::merge(imported, std::move(existing));
    // A list the store refuses is not shown either: the window keeps what is stored.
    if (auto written = preferences_.setShortcuts(merged); !written)
        return std::unexpected(written.error());
    // The store has accepted the list, so only the field and the observers remain, and assign
    // would write it a second time. If the write has already brought the list in through reload,
    // remember finds it equal and announces nothing more.
    remember(shortcuts_, std::move(merged));
    // Counts the shortcuts read, not the rows gained: a text with three gives 3 whatever the
    // length of the merged list.
    return static_cast<int>(imported.size());
}

// Hands the setter a whole new map, so one choice makes at most one announcement and the full map
// is written.
void SettingsModel::setEncodingChoice(EncodingChoice choice, const std::string& bundleIdentifier) {
    setEncodingChoices(withChoice(encodingChoices_, choice, bundleIdentifier));
}

void SettingsModel::setEditingChoice(EditingChoice choice, const std::string& bundleIdentifier) {
    setEditingChoices(withChoice(editingChoices_, choice, bundleIdentifier));
}

} // namespace brelin
