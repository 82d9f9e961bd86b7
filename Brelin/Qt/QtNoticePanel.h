#pragma once

#include "Brelin/Platform/NoticePanel.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QVariantAnimation;

namespace brelin {

// The card the notice shows: a translucent rounded card with the keycap (or a keyboard) and a line
// of text below it.
class NoticeCardView final : public QWidget {
public:
    explicit NoticeCardView(QWidget* parent = nullptr);
    void setCard(const NoticeCard& card);
    // Draws for a dark panel rather than following the palette.
    void setDark(std::optional<bool> dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isDark() const;
    NoticeCard card_;
    std::optional<bool> dark_;
};

// The notice's window: frameless, translucent, above everything, never focused, clicks pass
// through it. Screen coordinates here count upwards from the bottom of the primary screen, as the
// notice's placement does.
class QtNoticePanel final : public NoticePanel {
public:
    QtNoticePanel();
    ~QtNoticePanel() override;

    void setContent(const NoticeCard& card) override;
    std::optional<ScreenRect> mainScreenVisibleFrame() override;
    void setFrameOrigin(ScreenPoint origin) override;
    void setAlphaValue(double alpha) override;
    void orderFrontRegardless() override;
    void fadeOut(std::chrono::nanoseconds duration, std::function<void()> completion) override;
    void orderOut() override;

    NoticeCardView* view();

private:
    std::unique_ptr<NoticeCardView> view_;
    QPointer<QVariantAnimation> fade_;
};

} // namespace brelin
