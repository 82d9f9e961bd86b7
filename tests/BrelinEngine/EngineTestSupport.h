#pragma once

#include "BrelinEngine/Calendar.h"
#include "BrelinEngine/Composer.h"
#include "BrelinEngine/Configuration.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// Types each byte of `keys` as one key and returns every committed text followed by the final commit:
// what the user ends up with.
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
    return out + composer.commit();
}

} // namespace brelin::testing
