#pragma once

#include "Brelin/Platform/Windows.h"

#include <QWidget>
#include <functional>
#include <map>

namespace brelin {

// The application's windows as Qt top-level widgets. A window's content comes from the content
// factory, built the first time the window is shown (so the factory may be set after the window was
// made); closing a window hides it and it comes back as it was. The program shows in the task bar
// only while one of its windows is open.
class QtWindows final : public Windows {
public:
    using ContentViewFactory = std::function<QWidget*(const WindowSpec&, QWidget* parent)>;

    QtWindows();
    ~QtWindows() override;

    void setContentViewFactory(ContentViewFactory factory) { factory_ = std::move(factory); }

    void setAccessoryActivationPolicy() override;
    void activateIgnoringOtherApps() override;
    void terminate() override;
    WindowId createWindow(const WindowSpec& spec) override;
    void updateWindow(WindowId window, const WindowSpec& spec) override;
    void setWillClose(WindowId window, std::function<void()> handler) override;
    void center(WindowId window) override;
    void makeKeyAndOrderFront(WindowId window) override;
    void close(WindowId window) override;

    QWidget* widget(WindowId window) const;

private:
    class Frame;
    struct Entry {
        Frame* frame = nullptr;
        WindowSpec spec;
        bool hasContent = false;
    };
    void buildContent(Entry& entry);

    ContentViewFactory factory_;
    std::map<std::uint64_t, Entry> windows_;
    std::uint64_t nextWindow_ = 0;
};

} // namespace brelin
