#include "Brelin/Qt/Views/SettingsView.h"

#include "Brelin/Qt/Views/AboutPage.h"
#include "Brelin/Qt/Views/AdvancedPage.h"
#include "Brelin/Qt/Views/DictionaryPage.h"
#include "Brelin/Qt/Views/EncodingPage.h"
#include "Brelin/Qt/Views/Symbols.h"
#include "Brelin/Qt/Views/SystemPage.h"
#include "Brelin/Qt/Views/TypingPage.h"
#include "Brelin/Qt/Views/ViewStyle.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

namespace brelin {

namespace {

constexpr int tabWidth = 76;
constexpr int symbolHeight = 22;
constexpr int verticalPadding = 5;

// Maps the id of a tab to a new page. An id without a branch here, including that of a newly added
// tab, gets the typing page. The page is returned without a parent and is owned by the scroll area
// once showSelectedTab hands it over.
QWidget* makePage(const FeatureTab& tab, const ViewContext& context) {
    if (tab.id == "encoding")
        return new EncodingPage(context);
    if (tab.id == "shortcuts")
        return new DictionaryPage(context);
    if (tab.id == "system")
        return new SystemPage(context);
    if (tab.id == "advanced")
        return new AdvancedPage(context);
    if (tab.id == "about")
        return new AboutPage(context);
    return new TypingPage(context);
}

// A thin line across the window.
class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ViewStyle::separator(palette()));
    }
};

} // namespace

TabButton::TabButton(const FeatureTab& tab, QWidget* parent) : QAbstractButton(parent), tab_(tab) {
    setText(ViewStyle::text(tab.title));
    setAccessibleName(text());
    // The tab with id "system" is named "tab.system", so its button can be looked up by object
    // name.
    setObjectName(QString("tab.") + ViewStyle::text(tab.id));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TabButton::setSelected(bool selected) {
    if (selected == isSelected_)
        return;
    isSelected_ = selected;
    setAccessibleDescription(selected ? "selected" : QString());
    update();
}

QSize TabButton::sizeHint() const {
    // Measured in the heavier of the two weights paintEvent uses, whatever the selection, so the
    // row does not change height when another tab is selected.
    QFontMetrics metrics(ViewStyle::font(Theme::captionFont(), QFont::DemiBold));
    // The 3 is the space between symbol and title, and paintEvent repeats the same sum to place
    // the title. A font 14 pixels high gives 10 + 22 + 3 + 14 = 49.
    return {tabWidth, verticalPadding * 2 + symbolHeight + 3 + metrics.height()};
}

void TabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& p = palette();
    QColor ink = isSelected_ ? ViewStyle::color(Theme::accentText(), p) : ViewStyle::primary(p, 0.68);
    if (isSelected_) {
        QColor fill = ViewStyle::color(Theme::accentText(), p);
        fill.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // The box is as wide as the button but only 20 high; Symbols::paint fits a square to the
    // shorter side, so the symbol comes out 20 by 20 and centred.
    Symbols::paint(painter, tab_.symbolName,
                   QRectF(0, verticalPadding, width(), symbolHeight).adjusted(0, 1, 0, -1), ink);
    QFont title = ViewStyle::font(Theme::captionFont(), isSelected_ ? QFont::DemiBold : QFont::Medium);
    painter.setFont(title);
    painter.setPen(ink);
    painter.drawText(QRectF(0, verticalPadding + symbolHeight + 3, width(), QFontMetrics(title).height()),
                     Qt::AlignHCenter | Qt::AlignTop, text());
    if (hasFocus() && hasKeyboardFocus_) {
        painter.setBrush(Qt::NoBrush);
        QColor ring = ViewStyle::color(Theme::controlTint(), p);
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 2));
        // The inset of 1 keeps the whole 2 pixel stroke inside the button.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
}

SettingsView::SettingsView(const ViewContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setFixedSize(contentWidth, contentHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 2, 0, 10);
    bar->setSpacing(4);
    // This stretch and the one after the loop share the spare width, which centres the buttons.
    bar->addStretch();
    for (const FeatureTab& tab : FeatureCatalog::tabs()) {
        auto* button = new TabButton(tab);
        // The tab is captured by value because the loop's reference is gone by the time of a
        // click.
        connect(button, &QAbstractButton::clicked, this, [this, tab] { select(tab); });
        buttons_.push_back(button);
        bar->addWidget(button);
    }
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(new Divider);

    // A page taller than the window in the desktop's font makes the window grow (see fitHeight); the
    // scroll area only ever scrolls a page taller than the screen allows.
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll_, 1);
    // Comes last because it needs both the buttons and the scroll area.
    showSelectedTab();
}

void SettingsView::select(const FeatureTab& tab) {
    SettingsNavigation& navigation = context_.delegate.navigation();
    // Selecting the current tab again keeps its page, and with it any state the page's widgets
    // hold. The test of page_ lets the first page be built even for a tab that is already
    // selected.
    if (navigation.isSelected(tab) && page_)
        return;
    navigation.select(tab);
    showSelectedTab();
}

void SettingsView::showSelectedTab() {
    const SettingsNavigation& navigation = context_.delegate.navigation();
    for (TabButton* button : buttons_)
        button->setSelected(navigation.isSelected(button->tab()));
    // Without this, the focus of a field of the old page would pass to the next control in the chain.
    if (QWidget* focused = QApplication::focusWidget(); focused && page_ && page_->isAncestorOf(focused))
        focused->clearFocus();
    delete scroll_->takeWidget();
    page_ = makePage(navigation.selectedTab(), context_);
    page_->setContentsMargins(20, 20, 20, 20);
    scroll_->setWidget(page_);
    page_->setAutoFillBackground(false);
    fitHeight();
}

// The width is the window's own; the height grows where the desktop's font makes a page taller than
// the window, and stays grown while the window is open, so that tabs do not make it jump.
void SettingsView::fitHeight() {
    int page = page_->hasHeightForWidth() ? page_->heightForWidth(contentWidth) : page_->sizeHint().height();
    // The tab buttons and the line under them take the rest, as laid out.
    layout()->activate();
    int needed = height() - scroll_->height() + page;
    if (needed <= height())
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        needed = std::min(needed, screen->availableGeometry().height() * 9 / 10);
    setFixedSize(contentWidth, std::max(height(), needed));
    if (QWidget* frame = window(); frame != this)
        frame->adjustSize();
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first text field of the page takes the keys, as the window opens.
    if (QWidget* focused = focusWidget(); !focused || !isAncestorOf(focused))
        if (auto* field = page_->findChild<QLineEdit*>())
            field->setFocus(Qt::OtherFocusReason);
}

void TabButton::focusInEvent(QFocusEvent* event) {
    // Only focus the keyboard brought gets a ring; a click or a page change does not.
    hasKeyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

} // namespace brelin
