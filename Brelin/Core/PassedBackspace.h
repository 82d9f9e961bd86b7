#pragma once

#include "Brelin/Core/CaretText.h"

#include <optional>
#include <string>

namespace brelin {

// A BackSpace passed over the space after a word to a client that reports its text, so that the
// engine reopened the word: it stays open only if the client shows, at the next key, that the
// BackSpace did nothing but delete that space. GTK resets the input method once as it handles such a
// BackSpace itself; Qt does not; a click resets it (GTK) or says nothing (Qt). LibreOffice reports
// its text one key late, so what it reported with the BackSpace is older than the space: it shows
// the BackSpace done when the reopened word ends its text before the caret, the rest unchanged.
class PassedBackspace {
public:
    PassedBackspace(const InputContext& context, CaretText before, std::string word, bool reportsLate)
        : context_(&context), before_(std::move(before)), word_(std::move(word)), reportsLate_(reportsLate) {}

    // A reset from the client: false when it is the one the BackSpace itself may cause.
    bool resetEndsWord(const InputContext& context);
    // At the next key in `context`: whether the reopened word may stay open.
    bool keepsWord(const InputContext& context, const std::optional<CaretText>& now) const;
    bool isFor(const InputContext& context) const { return context_ == &context; }

private:
    const InputContext* context_;
    CaretText before_;
    std::string word_;
    bool reportsLate_;
    bool hadReset_ = false;
};

} // namespace brelin
