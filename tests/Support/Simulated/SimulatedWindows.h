/*
 * Stands in for the platform's windowing in tests: the overridden calls only change flags,
 * counters and window records, and the const accessors let a test read them back. Closing a window
 * hides its record but keeps it, so closed windows can still be found.
 */
#pragma once

#include "Brelin/Platform/Windows.h"

#include <optional>
#include <vector>

namespace brelin {

// The application object and its windows, kept as records of what the application asked for.
class SimulatedWindows final : public Windows {
public:
    // Pointers and references to a record hold only until the next `createWindow`, which may
    // reallocate the vector.
    struct Window {
        WindowId id;
        WindowSpec spec;
        bool isVisible = false;
        bool isCentered = false;
        // May be empty; `close` calls it only for a visible window, so a second close does not
        // repeat it.
        std::function<void()> willClose;
    };

    void setAccessoryActivationPolicy() override { isAccessory_ = true; }
    void activateIgnoringOtherApps() override { ++activationCount_; }
    void terminate() override { isTerminated_ = true; }
    WindowId createWindow(const WindowSpec& spec) override;
    void updateWindow(WindowId window, const WindowSpec& spec) override;
    void setWillClose(WindowId window, std::function<void()> handler) override;
    void center(WindowId window) override;
    void makeKeyAndOrderFront(WindowId window) override;
    void close(WindowId window) override;

    bool isAccessory() const { return isAccessory_; }
    int activationCount() const { return activationCount_; }
    bool isTerminated() const { return isTerminated_; }
    const std::vector<Window>& windows() const { return windows_; }
    // The window showing `content`, if one was made.
    const Window* window(std::string_view content) const;
    // Empty until a window is ordered front, and again once that window closes; no other window
    // takes over.
    std::optional<WindowId> keyWindow() const { return keyWindow_; }

private:
    Window* find(WindowId id);

    std::vector<Window> windows_;
    std::optional<WindowId> keyWindow_;
    bool isAccessory_ = false;
    bool isTerminated_ = false;
    int activationCount_ = 0;
};

} // namespace brelin
