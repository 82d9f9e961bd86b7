#pragma once

#include "Brelin/Linux/GnomeSourceSwitch.h"
#include "Brelin/Linux/IbusConnection.h"
#include "Brelin/Platform/InputSources.h"
#include "BrelinShared/MainQueue.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelin {

// The input sources the user chose, where the desktop keeps them: GNOME's input sources in a GNOME
// session, IBus's preloaded engines elsewhere; Brelin is current when IBus's global engine is it.
// Changes are announced as GSettings and IBus signal them. GNOME Shell decides the engine itself, so
// there Brelin is made current through the shell's list, never by asking IBus.
class LinuxInputSources final : public InputSources {
public:
    LinuxInputSources(MainQueue& mainQueue, IbusConnection& ibus);
    ~LinuxInputSources() override;
    LinuxInputSources(const LinuxInputSources&) = delete;
    LinuxInputSources& operator=(const LinuxInputSources&) = delete;

    InputSourceFramework framework() const override { return InputSourceFramework::ibus; }
    InputSourceState state() override;
    Subscription observe(std::function<void()> handler) override;
    bool addBrelin() override;
    void openSettings() override;

    // `brelin` is one of them.
    bool includesBrelin() const;
    // Adds `brelin` at the end; false when the desktop keeps no list this process can write.
    bool listBrelin();

    // Adds Brelin to GNOME's list so that the shell switches to it.
    bool switchGnomeToBrelin();
    // Runs with true when Brelin is listed alone for the shell to switch to it, and with false soon
    // after the whole list came back: the shell then starts afresh from the new list, and forgets the
    // menu the engine gave it in between.
    std::function<void(bool)> onGnomeSwitch;
    // What the GNOME list holds for an IBus engine.
    static bool gnomeSourcesInclude(const std::vector<std::pair<std::string, std::string>>& sources,
                                    const std::string& engine);
    static bool isGnomeSession();

private:
    struct Settings;
    void changed();
    void finishGnomeSwitch();

    MainQueue& mainQueue_;
    IbusConnection& ibus_;
    Settings* settings_;
    std::map<std::uint64_t, std::function<void()>> observers_;
    std::uint64_t nextObserver_ = 0;
    bool isChangePosted_ = false;
    // The whole list, written back once the shell has switched to Brelin.
    std::optional<GnomeSources> pendingGnomeSources_;
    ScheduledWork gnomeSwitchDeadline_;
    ScheduledWork gnomeSwitchEnd_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brelin
