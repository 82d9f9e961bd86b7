#pragma once

#include "BrelinEngine/Calendar.h"
#include "BrelinEngine/Configuration.h"
#include "BrelinEngine/Letter.h"
#include "BrelinEngine/Tone.h"
#include "BrelinEngine/TypingResult.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brelin {

// One letter's mark before a change, so that the change can be undone.
struct MarkChange {
    std::size_t index = 0;
    std::optional<Mark> mark;
    bool operator==(const MarkChange&) const = default;
};

// How to undo the last change a mark key made.
struct Reversal {
    struct Marks {
        std::vector<MarkChange> changes;
        bool operator==(const Marks&) const = default;
    };
    // A standalone ư added at this position.
    struct Insertion {
        std::size_t index = 0;
        bool operator==(const Insertion&) const = default;
    };
    std::variant<Marks, Insertion> value;
    bool operator==(const Reversal&) const = default;
};

enum class FeedOutcome {
    transformed, // the key changed the letters or the tone and is not itself in the word
    appended,    // the key, or the letter it stands for, was added to the word
};

// Holds one word while it is typed and decides what each key does to it. What the word looks like is
// computed on demand from its letters, tone and typed keys.
class Composer {
public:
    explicit Composer(Configuration configuration, Clock clock = systemClock(),
                      std::shared_ptr<const Calendar> calendar = LocalCalendar::shared());
    // Shares the configuration instead of copying it.
    explicit Composer(std::shared_ptr<const Configuration> configuration, Clock clock = systemClock(),
                      std::shared_ptr<const Calendar> calendar = LocalCalendar::shared());

    const Configuration& configuration() const { return *configuration_; }
    void setConfiguration(Configuration configuration);
    // Shares a configuration without copying it; hosts that switch between a few configurations keep
    // them as shared values.
    void setConfiguration(std::shared_ptr<const Configuration> configuration) {
        configuration_ = std::move(configuration);
    }
    const std::shared_ptr<const Configuration>& sharedConfiguration() const { return configuration_; }
    const Clock& clock() const { return clock_; }
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // A word that grows longer than this many letters is no syllable: it takes no more marks and
    // stays its keys as typed (see `isPlain`).
    static constexpr std::size_t longestComposedWord = 32;

    // Empty while the word is plain.
    const Letters& letters() const { return letters_; }
    std::optional<Tone> tone() const { return tone_; }
    bool isEmpty() const { return letters_.empty() && !plainText_; }
    // Whether the word outgrew every syllable: it is then plain text, its typed keys (or, after a
    // deletion inside it, what it showed) followed by every further key as typed, and a key costs
    // the same however long the word has become.
    bool isPlain() const { return plainText_.has_value(); }
    // Every key taken for this word in the case typed; absent once a letter has been deleted.
    const std::optional<std::string>& typedKeys() const { return rawKeys_; }
    bool hasReversedTransformation() const { return hasReversedTransformation_; }

    // Whether the key belongs in the word.
    bool accepts(std::string_view character) const;
    // Feeds one key.
    TypingResult type(std::string_view character);
    // The word drawn as Unicode text.
    std::string text() const;
    // The word's final text, without shortcut lookup; the word is emptied.
    std::string commit();
    // Removes the last letter.
    void deleteBackward();
    // Empties the word; configuration and clock stay.
    void reset();

    // A whole line of keys through a fresh composer.
    static std::string transliterate(std::string_view text, Configuration configuration,
                                     Clock clock = systemClock(),
                                     std::shared_ptr<const Calendar> calendar = LocalCalendar::shared());
    // The same with a configuration shared by many lines.
    static std::string transliterate(std::string_view text,
                                     std::shared_ptr<const Configuration> configuration,
                                     Clock clock = systemClock(),
                                     std::shared_ptr<const Calendar> calendar = LocalCalendar::shared());

    bool operator==(const Composer& other) const;

private:
    // A candidate change: at most two letters change together.
    struct Candidate {
        std::array<MarkChange, 2> changes{};
        std::size_t count = 0;
        void add(std::size_t index, Mark mark) { changes[count++] = {index, mark}; }
    };
    using Candidates = std::vector<Candidate>;

    FeedOutcome feed(std::string_view key);
    FeedOutcome compose(std::string_view key);
    void becomePlain();
    std::optional<Letter> hornedBracketLetter(char32_t key) const;
    FeedOutcome applyMarks(const Candidates& candidates, std::string_view key, char32_t lowered,
                           bool insertsStandaloneHorn);
    Candidates circumflexCandidates(const std::u32string& bases) const;
    Candidates hornOrBreveCandidates(bool horn, bool breve) const;
    Candidates strokeCandidates() const;
    bool insertStandaloneHorn(std::string_view key, char32_t lowered);
    FeedOutcome revert(const Reversal& reversal, std::string_view key, char32_t lowered);
    void pairHornsInsideWord();
    FeedOutcome applyTone(Tone tone, std::string_view key, char32_t lowered);
    FeedOutcome appendKey(std::string_view key);
    bool allowsSpelling(std::optional<Tone> tone) const;

    std::string committedText() const;
    std::string commitExpandingShortcut();

    std::shared_ptr<const Configuration> configuration_;
    Clock clock_;
    std::shared_ptr<const Calendar> calendar_;
    Letters letters_;
    std::optional<Tone> tone_;
    std::optional<std::string> rawKeys_{std::string()};
    std::set<char32_t> literalKeys_;
    std::map<char32_t, Reversal> reversals_;
    bool hasReversedTransformation_ = false;
    std::optional<std::string> plainText_;
};

} // namespace brelin
