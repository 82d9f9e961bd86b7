/*
 * Keeps a record per window and changes it in place, with no real window behind it. Calls naming
 * an unknown id do nothing, since each looks its record up through `find` first.
 */
#include "tests/Support/Simulated/SimulatedWindows.h"

namespace brelin {

WindowId SimulatedWindows::createWindow(const WindowSpec& spec) {
    // Records are never removed, so size plus one stays unique: the first window gets 1, the
    // second 2.
    WindowId id{windows_.size() + 1};
    windows_.push_back({id, spec, false, false, nullptr});
    return id;
}

void SimulatedWindows::updateWindow(WindowId window, const WindowSpec& spec) {
    if (Window* found = find(window))
        found->spec = spec;
}

void SimulatedWindows::setWillClose(WindowId window, std::function<void()> handler) {
    if (Window* found = find(window))
        found->willClose = std::move(handler);
}

void SimulatedWindows::center(WindowId window) {
    if (Window* found = find(window))
        found->isCentered = true;
}

void SimulatedWindows::makeKeyAndOrderFront(WindowId window) {
    if (Window* found = find(window)) {
        found->isVisible = true;
        keyWindow_ = window;
    }
}

void SimulatedWindows::close(WindowId window) {
    Window* found = find(window);
    if (found == nullptr || !found->isVisible)
        return;
    // Runs a copy, because the handler may replace itself or create windows, which can move the
    // stored one. The window still counts as visible meanwhile.
    if (auto willClose = found->willClose)
        willClose();
    // Looked up again because a window created by the handler can reallocate the vector and leave
    // the old pointer dangling.
    found = find(window);
    found->isVisible = false;
    if (keyWindow_ == window)
        keyWindow_.reset();
}

const SimulatedWindows::Window* SimulatedWindows::window(std::string_view content) const {
    for (const Window& window : windows_)
        if (window.spec.content == content)
            return &window;
    return nullptr;
}

SimulatedWindows::Window* SimulatedWindows::find(WindowId id) {
    for (Window& window : windows_)
        if (window.id == id)
            return &window;
    return nullptr;
}

} // namespace brelin
