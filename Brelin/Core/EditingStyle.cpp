/*
 * Decides from a client's facts how edits reach it and whether keys passed to it may fall out of
 * order with them.
 */
#include "Brelin/Core/EditingStyle.h"

namespace brelin {

EditingStyle chooseEditingStyle(const ClientFacts& facts, std::optional<EditingStyle> fixed) {
    bool canEditInPlace = facts.offersSurroundingText && !facts.appliesDeletionsLate;
    if (fixed == EditingStyle::preedit)
        return EditingStyle::preedit;
    // Either fixed value gives the same result, so forwardedKeys still becomes inPlace where the
    // client can edit in place. With nothing fixed, both comparisons are false and preedit is the
    // fallback.
    if (fixed == EditingStyle::inPlace || fixed == EditingStyle::forwardedKeys)
        return canEditInPlace ? EditingStyle::inPlace : EditingStyle::forwardedKeys;
    return canEditInPlace ? EditingStyle::inPlace : EditingStyle::preedit;
}

bool reordersPassedKeys(const ClientFacts& facts) {
    return facts.appliesPassedKeysLate || reordersPassedKeysInEnglish(facts) ||
           facts.toolkit == ClientToolkit::xim || isLibreOffice(facts);
}

bool reordersPassedKeysInEnglish(const ClientFacts& facts) {
    return facts.toolkit == ClientToolkit::gtk4 || facts.toolkit == ClientToolkit::gnomeShell;
}

bool isLibreOffice(const ClientFacts& facts) {
    // Matching the prefix also takes in names such as "soffice.bin".
    return facts.program.starts_with("soffice") || facts.program.starts_with("libreoffice");
}

} // namespace brelin
