#include "Brelin/Core/EditingStyle.h"

namespace brelin {

EditingStyle chooseEditingStyle(const ClientFacts& facts, std::optional<EditingStyle> fixed) {
    bool canEditInPlace = facts.offersSurroundingText;
    if (fixed == EditingStyle::preedit)
        return EditingStyle::preedit;
    if (fixed == EditingStyle::inPlace || fixed == EditingStyle::forwardedKeys)
        return canEditInPlace ? EditingStyle::inPlace : EditingStyle::forwardedKeys;
    if (canEditInPlace)
        return EditingStyle::inPlace;
    return facts.showsPreedit ? EditingStyle::preedit : EditingStyle::forwardedKeys;
}

bool reordersPassedKeys(const ClientFacts& facts) {
    return facts.toolkit == ClientToolkit::gtk4;
}

} // namespace brelin
