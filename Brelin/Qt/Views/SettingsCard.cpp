/*
 * Builds the pieces settings pages are made of: titled cards, their rows and dividers, and the
 * page layout and scroll area around them. A card stacks its content in the layout of an inner
 * painted panel, and addRow and addWidget both append to that layout. Widgets put in a layout or
 * scroll area become children of the widget that holds it, which then owns them.
 */
#include "Brelin/Qt/Views/SettingsCard.h"

#include "Brelin/Qt/Views/ThemedLabel.h"
#include "Brelin/Qt/Views/ViewStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace brelin {

namespace {

// The filled, outlined panel of a card.
class CardPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& p = palette();
        // Half a pixel of inset centres the 1 pixel pen on whole pixels and keeps the outline from
        // being clipped.
        QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(ViewStyle::color(Theme::hairline(), p), 1));
        painter.setBrush(ViewStyle::color(Theme::cardFill(), p));
        painter.drawRoundedRect(outline, 10, 10);
    }
};

} // namespace

RowDivider::RowDivider(int indent, QWidget* parent) : QWidget(parent), indent_(indent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(indent_, 0, width() - indent_, 1), ViewStyle::separator(palette()));
}

SettingsCard::SettingsCard(std::optional<std::string_view> title, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (title) {
        auto* label = new ThemedLabel(ViewStyle::text(*title), ViewStyle::font(12, QFont::DemiBold),
                                      ThemedLabel::secondaryTone);
        label->setContentsMargins(14, 0, 0, 0);
        layout->addWidget(label);
    }
    panel_ = new CardPanel;
    body_ = new QVBoxLayout(panel_);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    // Gives the panel its parent, and the stretch hands it any height the title leaves.
    layout->addWidget(panel_, 1);
}

void SettingsCard::addRow(QWidget* row) {
    // The count is what places dividers: three rows get two. Widgets added by addWidget are not
    // counted, so a first row after one of them still has no divider.
    if (rows_++ > 0)
        body_->addWidget(new RowDivider);
    body_->addWidget(row);
}

void SettingsCard::addWidget(QWidget* widget, int stretch) {
    body_->addWidget(widget, stretch);
}

SettingsRowWidget::SettingsRowWidget(std::string_view title, std::optional<std::string_view> caption,
                                     QWidget* trailing, QWidget* parent)
    : QWidget(parent), trailing_(trailing) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new ThemedLabel(ViewStyle::text(title), ViewStyle::font(Theme::titleFont()));
    texts->addWidget(title_);
    if (caption) {
        caption_ = new ThemedLabel(ViewStyle::text(*caption), ViewStyle::font(Theme::captionFont()),
                                   ThemedLabel::secondaryTone);
        caption_->setWordWrap(true);
        texts->addWidget(caption_);
    }
    // The stretch gives the texts all spare width, which pushes the trailing control to the edge.
    layout->addLayout(texts, 1);
    // A row may have no control; trailing() then returns null.
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    setAccessibleName(ViewStyle::text(title));
}

QVBoxLayout* pageLayout(QWidget* page, int spacing) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QScrollArea* cardScrollArea(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which matters because there is no horizontal
    // scroll bar.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns the background fill of its widget on.
    content->setAutoFillBackground(false);
    return area;
}

} // namespace brelin
