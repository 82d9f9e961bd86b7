#include "Brelin/Qt/QtNoticePanel.h"

#include "Brelin/Core/ModeSwitchNotice.h"
#include "Brelin/Qt/Views/KeycapPainter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVariantAnimation>

namespace brelin {

namespace {

constexpr double cardCornerRadius = 18;

// A keyboard, drawn: the notice's symbol for a method switch.
void paintKeyboard(QPainter& painter, QRectF box, const QColor& ink) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the centre of the box matters: the body is always 40 by 26, whatever the box's size.
    QRectF body(box.center().x() - 20, box.center().y() - 13, 40, 26);
    painter.setPen(QPen(ink, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Six keys of 3.2 at steps of 5.2 span from 5 to 34.2 of the 40 units; the rows start at 5 and
    // 10.5, leaving room for the space bar at 18.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            painter.drawRect(QRectF(body.left() + 5 + column * 5.2, body.top() + 5 + row * 5.5, 3.2, 3.2));
    painter.drawRect(QRectF(body.left() + 10, body.top() + 18, 20, 3.2));
    painter.restore();
}

} // namespace

NoticeCardView::NoticeCardView(QWidget* parent) : QWidget(parent) {
    // Bypassing the X11 window manager keeps it from placing, decorating or focusing the card, so
    // the position given to move holds there.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                   Qt::X11BypassWindowManagerHint);
    // Needed for the corners outside the rounded card, and the card's own partly transparent fill,
    // to let the desktop show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(int(ModeSwitchNotice::cardFrame.width), int(ModeSwitchNotice::cardFrame.height));
}

void NoticeCardView::setCard(const NoticeCard& card) {
    card_ = card;
    // The card reads as its text, to assistive technologies and to window lists alike.
    setWindowTitle(QString::fromStdString(card.text));
    setAccessibleName(QString::fromStdString(card.text));
    update();
}

// No value hands the choice back to the palette.
void NoticeCardView::setDark(std::optional<bool> dark) {
    dark_ = dark;
    update();
}

bool NoticeCardView::isDark() const {
    if (dark_)
        return *dark_;
    // No explicit choice was made, so a window colour in the darker half of the lightness range
    // counts as dark.
    return palette().color(QPalette::Window).lightnessF() < 0.5;
}

void NoticeCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    bool dark = isDark();
    // The translucent material of the card.
    QColor fill =
        dark ? QColor::fromRgbF(0.16f, 0.16f, 0.17f, 0.88f) : QColor::fromRgbF(0.97f, 0.97f, 0.97f, 0.9f);
    QColor edge = dark ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0, 0, 0, 0.1f);
    QColor ink = dark ? QColor(Qt::white) : QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    // The half-pixel inset puts the middle of the 1-pixel edge on pixel centres, keeping the line
    // crisp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardCornerRadius,
                            cardCornerRadius);

    // A stack centred in the card: a 44-point badge row, 10 points of space, the text.
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    double textHeight = QFontMetricsF(font).height();
    // In a card 160 high with text 18 high, the stack takes 72, so the badge row starts at 44 and
    // the text at 44 + 54 = 98.
    double top = (height() - (44 + 10 + textHeight)) / 2;
    QRectF badge(0, top, width(), 44);
    // Every symbol card gets the drawn keyboard; symbolName is not consulted.
    if (card_.badge == NoticeCard::Badge::symbol) {
        paintKeyboard(painter, badge, ink);
    } else {
        const KeycapBadge::Style& style = card_.badge == NoticeCard::Badge::vietnameseKeycap
                                              ? KeycapBadge::Style::vietnamese()
                                              : KeycapBadge::Style::english();
        constexpr double scale = 2;
        QSizeF size(keycapBadgeWidth * scale, keycapBadgeHeight * scale);
        QPointF origin(badge.center().x() - size.width() / 2, badge.center().y() - size.height() / 2);
        paintKeycapBadge(painter, QRectF(origin, size), style);
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(0, top + 54, width(), textHeight), Qt::AlignCenter,
                     QString::fromStdString(card_.text));
}

namespace {

// Of the platforms Qt runs Brelin on, only X11 stacks and fades a window at a program's request; the
// others (Wayland, offscreen) warn at every such request, which a fade makes a dozen times a notice.
bool ordersAndFadesWindows() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A Wayland compositor gives a window that shows the keyboard focus and places it where it likes:
// the card would take the keys typed right after the chord. There it is not shown (the desktop's own
// indicator, or the tray icon, still says the mode); Brelin's windows use Xwayland where the session
// has it, and this only holds for a session without it or a platform the user chose.
bool showsWithoutTakingFocus() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

QtNoticePanel::QtNoticePanel() = default;
QtNoticePanel::~QtNoticePanel() = default;

// Creates the widget on first use, so the panel's methods can be called in any order; as a widget,
// it needs the QApplication to exist by then.
NoticeCardView* QtNoticePanel::view() {
    if (!view_)
        view_ = std::make_unique<NoticeCardView>();
    return view_.get();
}

void QtNoticePanel::setContent(const NoticeCard& card) {
    view()->setCard(card);
}

std::optional<ScreenRect> QtNoticePanel::mainScreenVisibleFrame() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::nullopt;
    QRect all = screen->geometry();
    QRect visible = screen->availableGeometry();
    // The y is the gap below the usable area: on a 1080-high screen with a 40-pixel bar at the
    // bottom, 1079 - 1039 = 40. QRect's bottom is one less than top plus height, which cancels out
    // in the difference.
    return ScreenRect{double(visible.x()), double(all.bottom() - visible.bottom()), double(visible.width()),
                      double(visible.height())};
}

void QtNoticePanel::setFrameOrigin(ScreenPoint origin) {
    QScreen* screen = QGuiApplication::primaryScreen();
    int screenHeight = screen != nullptr ? screen->geometry().height() : 0;
    // The origin is the card's lower left corner, counted from the bottom.
    view()->move(int(origin.x), int(screenHeight - origin.y - view()->height()));
}

void QtNoticePanel::setAlphaValue(double alpha) {
    if (fade_)
        fade_->stop();
    if (ordersAndFadesWindows())
        view()->setWindowOpacity(alpha);
}

void QtNoticePanel::orderFrontRegardless() {
    if (!showsWithoutTakingFocus())
        return;
    view()->show();
    if (ordersAndFadesWindows())
        view()->raise();
}

// Where the window cannot fade, it stays as it is for as long as the fade would take.
void QtNoticePanel::fadeOut(std::chrono::nanoseconds duration, std::function<void()> completion) {
    auto* animation = new QVariantAnimation(view());
    animation->setDuration(int(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()));
    animation->setStartValue(view()->windowOpacity());
    animation->setEndValue(0.0);
    if (ordersAndFadesWindows())
        QObject::connect(animation, &QVariantAnimation::valueChanged, [view = view()](const QVariant& alpha) {
            view->setWindowOpacity(alpha.toDouble());
        });
    QObject::connect(animation, &QVariantAnimation::finished, [completion = std::move(completion)] {
        if (completion)
            completion();
    });
    fade_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QtNoticePanel::orderOut() {
    view()->hide();
}

} // namespace brelin
