/*
 * Keeps top-level windows in a map from id to frame, together with the last spec and whether
 * content was built. A new window starts empty; center() or makeKeyAndOrderFront() builds its
 * content through the factory. updateWindow() drops built content when the spec asks for other
 * content, and the next of those two calls builds it anew. Calls with an unknown id do nothing,
 * and widget() then gives null.
 */
#include "Brelin/Qt/QtWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace brelin {

// A top-level window that tells before it closes; closing only hides it.
class QtWindows::Frame final : public QWidget {
public:
    std::function<void()> willClose;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (willClose)
            willClose();
        event->accept();
    }
};

QtWindows::QtWindows() = default;

QtWindows::~QtWindows() {
    // The frames have no Qt parent that would delete them.
    for (auto& [id, entry] : windows_)
        delete entry.frame;
}

void QtWindows::setAccessoryActivationPolicy() {
    // The program lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

void QtWindows::activateIgnoringOtherApps() {
    // Activation goes with the window that is brought to the front.
}

void QtWindows::terminate() {
    QCoreApplication::quit();
}

WindowId QtWindows::createWindow(const WindowSpec& spec) {
    // The counter is raised before use, so ids start at 1 and 0 is never handed out.
    WindowId id{++nextWindow_};
    Entry& entry = windows_[id.value];
    entry.frame = new Frame;
    entry.frame->setAttribute(Qt::WA_DeleteOnClose, false);
    updateWindow(id, spec);
    return id;
}

void QtWindows::updateWindow(WindowId window, const WindowSpec& spec) {
    auto found = windows_.find(window.value);
    if (found == windows_.end())
        return;
    Entry& entry = found->second;
    // This has to be compared before entry.spec is overwritten.
    bool contentChanged = entry.spec.content != spec.content || entry.spec.imageName != spec.imageName;
    entry.spec = spec;
    entry.frame->setWindowTitle(QString::fromStdString(spec.title));
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
    if (spec.styleMask & windowStyle::closable)
        flags |= Qt::WindowCloseButtonHint;
    entry.frame->setWindowFlags(flags);
    if (contentChanged && entry.hasContent) {
        // The old layout has to go, since a widget that has a layout does not accept another.
        // Deleting the direct children is enough, as each deletes its own descendants.
        delete entry.frame->layout();
        qDeleteAll(entry.frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        entry.hasContent = false;
    }
}

void QtWindows::buildContent(Entry& entry) {
    if (entry.hasContent)
        return;
    QWidget* content = factory_ ? factory_(entry.spec, entry.frame) : nullptr;
    if (!content)
        content = new QWidget(entry.frame); // a content no view draws stays empty
    auto* layout = new QVBoxLayout(entry.frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    entry.hasContent = true;
}

void QtWindows::setWillClose(WindowId window, std::function<void()> handler) {
    if (auto found = windows_.find(window.value); found != windows_.end())
        found->second.frame->willClose = std::move(handler);
}

void QtWindows::center(WindowId window) {
    auto found = windows_.find(window.value);
    if (found == windows_.end())
        return;
    // adjustSize() takes the size from the layout, so the content has to exist first.
    buildContent(found->second);
    Frame* frame = found->second.frame;
    frame->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // An area of 1920 by 1040 at the origin has its centre at (959, 519), so a frame of 600 by
        // 400 moves to (659, 319).
        frame->move(area.center() - QPoint(frame->width() / 2, frame->height() / 2));
    }
}

void QtWindows::makeKeyAndOrderFront(WindowId window) {
    auto found = windows_.find(window.value);
    if (found == windows_.end())
        return;
    buildContent(found->second);
    Frame* frame = found->second.frame;
    frame->show();
    // For a window that is already visible but covered, show() changes nothing; these two calls
    // bring it forward.
    frame->raise();
    frame->activateWindow();
}

void QtWindows::close(WindowId window) {
    if (auto found = windows_.find(window.value); found != windows_.end())
        found->second.frame->close();
}

QWidget* QtWindows::widget(WindowId window) const {
    auto found = windows_.find(window.value);
    return found == windows_.end() ? nullptr : found->second.frame;
}

} // namespace brelin
