#pragma once

#include "BrelinEngine/OutputEncoding.h"
#include "BrelinShared/EncodingChoice.h"

#include <map>
#include <string>
#include <vector>

namespace brelin {

// Decides the output encoding for the application in front: its fixed choice, else the fonts before
// the cursor when detection is on, else the default encoding.
struct EncodingPolicy {
    OutputEncoding defaultEncoding = OutputEncoding::unicode;
    bool detectsFromFont = true;
    std::map<std::string, EncodingChoice> choices; // an `automatic` entry counts as no entry

    // The application's entry in `choices`, `automatic` when it has none.
    EncodingChoice choice(const std::string& bundleIdentifier) const;
    // Whether the fonts at the cursor are worth reading for the application: only they can decide.
    bool readsFont(const std::string& bundleIdentifier) const;
    // `fontNames` are the fonts found before the cursor, possibly none.
    OutputEncoding encoding(const std::string& bundleIdentifier,
                            const std::vector<std::string>& fontNames) const;

    bool operator==(const EncodingPolicy&) const = default;
};

} // namespace brelin
