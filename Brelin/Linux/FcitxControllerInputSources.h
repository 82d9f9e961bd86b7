#pragma once

#include "Brelin/Platform/InputSources.h"
#include "BrelinShared/MainQueue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

namespace brelin {

// Brelin among the user's input methods when fcitx5 is the session's input framework, seen from
// Brelin's own program through fcitx5's D-Bus controller: listed when the input method `brelin` is
// in the current input-method group, current when it is the input method in use. fcitx5 signals
// changes to its groups.
class FcitxControllerInputSources final : public InputSources {
public:
    // An input-method group as the controller gives it: its keyboard layout and its input methods,
    // each with a layout of its own ("" for the group's).
    struct Group {
        std::string layout;
        std::vector<std::pair<std::string, std::string>> inputMethods;
        bool operator==(const Group&) const = default;
    };

    explicit FcitxControllerInputSources(MainQueue& mainQueue);
    ~FcitxControllerInputSources() override;
    FcitxControllerInputSources(const FcitxControllerInputSources&) = delete;
    FcitxControllerInputSources& operator=(const FcitxControllerInputSources&) = delete;

    // The session names fcitx as its input method (XMODIFIERS, GTK_IM_MODULE or QT_IM_MODULE) and
    // fcitx5 answers on the session bus.
    static bool isFcitxSession();

    InputSourceFramework framework() const override { return InputSourceFramework::fcitx5; }
    InputSourceState state() override;
    Subscription observe(std::function<void()> handler) override;
    // Adds Brelin at the end of the current group and makes it the input method in use.
    bool addBrelin() override;
    // Opens fcitx5's configuration tool.
    void openSettings() override;

    // The group with `brelin` in it; the same group when it is there already.
    static Group withBrelin(Group group);

private:
    std::optional<std::string> currentGroup();
    std::optional<Group> group(const std::string& name);
    void changed();

    MainQueue& mainQueue_;
    GDBusConnection* bus_ = nullptr;
    unsigned int subscription_ = 0;
    std::map<std::uint64_t, std::function<void()>> observers_;
    std::uint64_t nextObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brelin
