#pragma once

#include <string>
#include <vector>

namespace brelin {

// The input sources the user chose, where the desktop keeps them: GNOME's input sources in a GNOME
// session, IBus's preloaded engines elsewhere.
class InputSources {
public:
    InputSources();
    ~InputSources();
    InputSources(const InputSources&) = delete;
    InputSources& operator=(const InputSources&) = delete;

    // `brelin` is one of them.
    bool includesBrelin() const;
    // Adds `brelin` at the end; false when the desktop keeps no list this process can write.
    bool addBrelin();

    // What the GNOME list holds for an IBus engine.
    static bool gnomeSourcesInclude(const std::vector<std::pair<std::string, std::string>>& sources,
                                    const std::string& engine);
    static bool isGnomeSession();

private:
    struct Settings;
    Settings* settings_;
};

} // namespace brelin
