/*
 * Leaves the test for blank text to the engine's Unicode helper.
 */
#include "BrelinShared/DictionaryWord.h"

#include "BrelinEngine/Unicode.h"

namespace brelin {

bool DictionaryWord::isBlank() const {
    return unicode::isBlank(text);
}

} // namespace brelin
