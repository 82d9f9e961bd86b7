/*
 * Records every alert or panel it is asked to run, then returns at once with the oldest queued
 * answer of that kind, or a default when that queue is empty.
 */
#include "tests/Support/Simulated/SimulatedDialogs.h"

namespace brelin {

namespace {

template <typename T> std::optional<T> takeFirst(std::deque<T>& answers) {
    if (answers.empty())
        return std::nullopt;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

int SimulatedDialogs::runAlert(const Alert& alert) {
    alerts_.push_back(alert);
    return takeFirst(alertAnswers_).value_or(0);
}

std::optional<std::filesystem::path> SimulatedDialogs::runOpenPanel(const OpenPanel& panel) {
    openPanels_.push_back(panel);
    // Flattens the nested optional: a scripted cancel and an empty queue both come back as
    // nullopt.
    return takeFirst(openAnswers_).value_or(std::nullopt);
}

std::optional<std::filesystem::path> SimulatedDialogs::runSavePanel(const SavePanel& panel) {
    savePanels_.push_back(panel);
    return takeFirst(saveAnswers_).value_or(std::nullopt);
}

} // namespace brelin
