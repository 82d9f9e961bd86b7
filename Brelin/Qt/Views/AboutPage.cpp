/*
 * Builds the about page once, in the constructor, from the facts of the application bundle.
 * AboutSection supplies the texts and rows, and the helpers here turn them into widgets: a heading
 * with logo, name and version, a card of facts, and a footer. Nothing is refreshed afterwards.
 * Widgets are created without a parent and get one when they are added to a layout, which then
 * settles who deletes them.
 */
#include "Brelin/Qt/Views/AboutPage.h"

#include "Brelin/Core/AboutSection.h"
#include "Brelin/Qt/Views/Bindings.h"
#include "Brelin/Qt/Views/Symbols.h"
#include "Brelin/Qt/Views/ThemedLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace brelin {

namespace {

// A label on a capsule of the accent colour at a low opacity.
class Capsule : public ThemedLabel {
public:
    explicit Capsule(const QString& text) : ThemedLabel(text, ViewStyle::font(12), accentTone) {
        // The side margins leave room for the rounded ends that paintEvent() draws.
        setContentsMargins(10, 3, 10, 3);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is looked up at each paint, so the fill follows the current palette.
        QColor fill = ViewStyle::color(Theme::accentText(), palette());
        fill.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // A radius of half the height makes the ends semicircles: a label 24 high gets a radius of
        // 12.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // The base class paints the text on this same widget, and two painters may not be active
        // on it at once. The text comes second so that it lies over the fill.
        painter.end();
        ThemedLabel::paintEvent(event);
    }
};

QWidget* aboutRow(const AboutSection::Row& row) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addWidget(new ThemedLabel(ViewStyle::text(row.label), ViewStyle::font(Theme::titleFont()),
                                      ThemedLabel::secondaryTone));
    // The stretch takes the spare width, pushing the label to the left edge and the value to the
    // right.
    layout->addStretch(1);
    auto* value = new ThemedLabel(
        ViewStyle::text(row.value),
        ViewStyle::font(Theme::titleFont(), row.isEmphasized ? QFont::DemiBold : QFont::Normal));
    // Lets the user select a value with the mouse to copy it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(value);
    return widget;
}

// Equal stretches on both sides keep the widget in the middle without widening it to the full row.
// The holder becomes its parent.
QWidget* centred(QWidget* widget) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(widget);
    layout->addStretch(1);
    return holder;
}

} // namespace

AboutPage::AboutPage(const ViewContext& context, QWidget* parent) : QWidget(parent) {
    AboutSection about{AppInfo::from(context.platform.bundle.facts())};
    QVBoxLayout* layout = pageLayout(this, 16);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    auto* logo = new SymbolView("AppIcon", 112, nullptr);
    logo->setAccessibleName(ViewStyle::text(about.logoAccessibilityLabel()));
    heading->addWidget(logo, 0, Qt::AlignHCenter);
    auto* name = new ThemedLabel(ViewStyle::text(about.info.name), ViewStyle::font(24, QFont::Bold));
    heading->addWidget(name, 0, Qt::AlignHCenter);
    heading->addWidget(new ThemedLabel(ViewStyle::text(AboutSection::tagline),
                                       ViewStyle::font(Theme::titleFont()), ThemedLabel::secondaryTone),
                       0, Qt::AlignHCenter);
    // Without a version, both the capsule and the extra space above it are left out.
    if (auto version = about.versionText()) {
        heading->addSpacing(4);
        heading->addWidget(centred(new Capsule(ViewStyle::text(*version))));
    }
    layout->addLayout(heading);

    auto* facts = new SettingsCard;
    for (const AboutSection::Row& row : about.rows())
        facts->addRow(aboutRow(row));
    layout->addWidget(facts);
    // Takes the spare height, so the footer stays at the bottom of the page.
    layout->addStretch(1);

    auto* footer = new QVBoxLayout;
    footer->setSpacing(2);
    // The footer line is text, a symbol and text again. One widget holds all three, so they are
    // centred as a unit and share one accessible name.
    auto* made = new QWidget;
    made->setAccessibleName(ViewStyle::text(AboutSection::footerAccessibilityLabel));
    auto* madeLayout = new QHBoxLayout(made);
    madeLayout->setContentsMargins(0, 0, 0, 0);
    madeLayout->setSpacing(3);
    QFont caption = ViewStyle::font(Theme::captionFont());
    // The layout's spacing separates the pieces, so blanks at the ends of the texts are trimmed to
    // avoid a double gap.
    madeLayout->addWidget(new ThemedLabel(ViewStyle::text(AboutSection::footerLeading).trimmed(), caption));
    madeLayout->addWidget(
        new SymbolView(std::string(AboutSection::footerSymbol), 11, ThemedLabel::primaryTone));
    madeLayout->addWidget(new ThemedLabel(ViewStyle::text(AboutSection::footerTrailing).trimmed(), caption));
    footer->addWidget(centred(made));
    if (about.info.copyright)
        footer->addWidget(
            new ThemedLabel(ViewStyle::text(*about.info.copyright), caption, ThemedLabel::secondaryTone), 0,
            Qt::AlignHCenter);
    layout->addLayout(footer);
}

} // namespace brelin
