#pragma once

#include "Brelin/Platform/Dialogs.h"

#include <deque>
#include <vector>

namespace brelin {

// Dialogs answered from a script: each dialog takes the next scripted answer of its kind. Without
// one, an alert is answered with its first button and a panel is cancelled.
class SimulatedDialogs final : public Dialogs {
public:
    int runAlert(const Alert& alert) override;
    std::optional<std::filesystem::path> runOpenPanel(const OpenPanel& panel) override;
    std::optional<std::filesystem::path> runSavePanel(const SavePanel& panel) override;

    // The user's side.
    void answerAlert(int buttonIndex) { alertAnswers_.push_back(buttonIndex); }
    void answerOpenPanel(std::optional<std::filesystem::path> file) {
        openAnswers_.push_back(std::move(file));
    }
    void answerSavePanel(std::optional<std::filesystem::path> file) {
        saveAnswers_.push_back(std::move(file));
    }

    const std::vector<Alert>& alerts() const { return alerts_; }
    const std::vector<OpenPanel>& openPanels() const { return openPanels_; }
    const std::vector<SavePanel>& savePanels() const { return savePanels_; }

private:
    std::deque<int> alertAnswers_;
    std::deque<std::optional<std::filesystem::path>> openAnswers_;
    std::deque<std::optional<std::filesystem::path>> saveAnswers_;
    std::vector<Alert> alerts_;
    std::vector<OpenPanel> openPanels_;
    std::vector<SavePanel> savePanels_;
};

} // namespace brelin
