#pragma once

#include "BrelinEngine/Calendar.h"
#include "BrelinEngine/Composer.h"
#include "BrelinEngine/Configuration.h"
#include "BrelinEngine/KeystrokeAction.h"

#include <ostream>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brelin {

// Readable failure messages for the engine's answers.
inline void PrintTo(const KeystrokeAction& action, std::ostream* os) {
    if (const auto* r = action.asReplace())
        *os << "replace(" << r->deleteCount << ", \"" << r->insert << "\", "
            << (r->passesKeyThrough ? "pass" : "swallow") << ")";
    else
        *os << "passThrough";
}

inline void PrintTo(const TypingResult& result, std::ostream* os) {
    if (const auto* c = result.asCommit())
        *os << "commit(\"" << c->text << "\", " << (c->consumesKey ? "consumes" : "follows") << ")";
    else
        *os << "composing";
}

} // namespace brelin

namespace brelin::testing {

// A calendar that reads every instant as the same moment.
class FixedCalendar final : public Calendar {
public:
    explicit FixedCalendar(DateComponents components) : components_(components) {}
    DateComponents components(Instant) const override { return components_; }

private:
    DateComponents components_;
};

// The standard configuration with some fields changed.
inline Configuration configuration(const std::function<void(Configuration&)>& change = {}) {
    Configuration c = Configuration::standard();
    if (change)
        change(c);
    return c;
}

inline Configuration vni(const std::function<void(Configuration&)>& change = {}) {
    return configuration([&](Configuration& c) {
        c.method = InputMethod::vni;
        if (change)
            change(c);
    });
}

// Types each byte of `keys` as one key and returns what the user sees: every committed text with the
// keys that closed them, followed by the open word as drawn.
inline std::string typeKeys(std::string_view keys, const Configuration& config = Configuration::standard()) {
    Composer composer(config);
    std::string out;
    for (char key : keys) {
        TypingResult result = composer.type(std::string(1, key));
        if (const auto* commit = result.asCommit()) {
            out += commit->text;
            if (!commit->consumesKey)
                out += key;
        }
    }
    return out + composer.text();
}

} // namespace brelin::testing
