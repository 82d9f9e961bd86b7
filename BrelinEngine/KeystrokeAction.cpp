#include "BrelinEngine/KeystrokeAction.h"

namespace brelin {

std::vector<KeyStroke> KeystrokeAction::keyStrokes(DeletionStyle deletion) const {
    std::vector<KeyStroke> strokes;
    const Replace* replace = asReplace();
    if (replace == nullptr)
        return strokes;
    // The selection covers the character before the cursor, so the first backspace removes it and
    // each further one another character: the count is the same in both styles.
    if (deletion == DeletionStyle::selectThenBackspace && replace->deleteCount > 0)
        strokes.push_back(KeyStroke::selectPreviousCharacter());
    for (int i = 0; i < replace->deleteCount; ++i)
        strokes.push_back(KeyStroke::backspace());
    if (!replace->insert.empty())
        strokes.push_back(KeyStroke::text(replace->insert));
    return strokes;
}

} // namespace brelin
