#include "Brelin/Core/PassedBackspace.h"

namespace brelin {

bool PassedBackspace::resetEndsWord(const InputContext& context) {
    if (context_ != &context || hadReset_)
        return true;
    hadReset_ = true;
    return false;
}

// Also catches a caret moved without a reset after the BackSpace, as Qt fields do on a click.
bool PassedBackspace::keepsWord(const InputContext& context, const std::optional<CaretText>& now) const {
    if (context_ != &context || !now)
        return false;
    if (before_.lostCharacterBeforeCaret(*now))
        return true;
    return reportsLate_ && !now->hasSelection && now->after == before_.after && now->before.ends_with(word_);
}

} // namespace brelin
