#pragma once

#include "BrelinEngine/KeystrokeProcessor.h"
#include "BrelinEngine/Unicode.h"

#include <cstdint>
#include <span>
#include <string>

namespace brelin::testing {

// Drives a keystroke processor with a stream of bytes read as keys, carries out every answer on a
// model of the application's text, and checks after each key what the processor promises: it never
// deletes more than it has shown, and the text ends with what it believes is shown. Returns an empty
// string when every check held, else what went wrong.
inline std::string checkTypingStream(std::span<const uint8_t> stream, OutputEncoding encoding,
                                     DeletionStyle deletion, Configuration configuration) {
    static const std::string keys = "aeiouyAEOUdDwWsfrjxzqtngchkmpvl[]{}.?! \n1234567890";
    KeystrokeProcessor processor(std::move(configuration));
    std::string text;
    auto removeLast = [&](int count) {
        for (int i = 0; i < count && !text.empty(); ++i)
            text.erase(text.size() - unicode::lastGrapheme(text).size());
    };
    for (uint8_t byte : stream) {
        processor.useEncoding(encoding);
        KeystrokeAction action = KeystrokeAction::passThrough();
        std::string key;
        std::size_t shownBefore = unicode::graphemeCount(processor.shown());
        bool deletes = false, typed = false;
        switch (byte % 64) {
        case 60:
            action = processor.deleteBackward(deletion), deletes = true;
            break;
        case 61:
            action = processor.restoreTypedKeys();
            break;
        case 62:
            processor.reset(), text += "|";
            continue;
        case 63:
            key = "\x1B", action = processor.type(key);
            break;
        default:
            key = std::string(1, keys[byte % keys.size()]), action = processor.type(key), typed = true;
        }
        const auto* replace = action.asReplace();
        if (replace && static_cast<std::size_t>(replace->deleteCount) > shownBefore &&
            !(deletes && deletion == DeletionStyle::selectThenBackspace && replace->deleteCount == 1))
            return "deleted more than was shown at key " + key;
        if (replace) {
            removeLast(replace->deleteCount);
            text += replace->insert;
        }
        if (!replace || replace->passesKeyThrough) {
            if (deletes)
                removeLast(1);
            else if (typed)
                text += key;
        }
        const std::string& shown = processor.shown();
        if (shown != encode(processor.encoding(), processor.composer().text()))
            return "what is shown is not the open word after key " + key;
        if (text.size() < shown.size() ||
            !unicode::canonicallyEqual(std::string_view(text).substr(text.size() - shown.size()), shown))
            return "the text does not end with what is shown after key " + key;
    }
    return {};
}

} // namespace brelin::testing
