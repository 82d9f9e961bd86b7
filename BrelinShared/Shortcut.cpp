/*
 * Judges a shortcut blank by its two texts, ignoring its id.
 */
#include "BrelinShared/Shortcut.h"

#include "BrelinEngine/Unicode.h"

namespace brelin {

bool Shortcut::isBlank() const {
    return unicode::isBlank(key) && unicode::isBlank(expansion);
}

} // namespace brelin
