/*
 * Builds the typing settings page and its playground. The options are bound to SettingsModel,
 * while the playground works from the Preferences behind it. Text typed in the field goes to
 * section_, and refresh() then shows what section_ makes of it; a change of preferences leads to
 * the same refresh(). The panel of Telex options is created at its first opening and reused
 * afterwards.
 */
#include "Brelin/Qt/Views/TypingPage.h"

#include "Brelin/Qt/Views/Bindings.h"
#include "Brelin/Qt/Views/SymbolButton.h"
#include "Brelin/Qt/Views/Symbols.h"
#include "Brelin/Qt/Views/ThemedLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace brelin {

namespace {

// A floating panel beside the button that opened it; it closes when the user clicks elsewhere.
class Popover : public QWidget {
public:
    // Qt::Popup makes this a window of its own that closes on an outside click, though the parent
    // still owns it. The translucent background leaves the corners outside the rounded outline
    // clear.
    explicit Popover(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ViewStyle::separator(palette()), 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

PlaygroundView::PlaygroundView(Preferences preferences, QWidget* parent)
    : QWidget(parent), section_(preferences) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    field_ = new QLineEdit;
    field_->setObjectName("playground.field");
    field_->setFont(ViewStyle::font(Theme::titleFont()));
    field_->setAccessibleName(ViewStyle::text(TypingSection::playgroundCardTitle));
    // The field is meant to receive the keys as typed, so the input method is asked not to predict
    // words or capitalise letters.
    field_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    row->addWidget(field_, 1);
    row->addWidget(new SymbolView("arrow.right", 12, ThemedLabel::secondaryTone));
    output_ = new ThemedLabel({}, ViewStyle::font(15, QFont::DemiBold));
    output_->setObjectName("playground.output");
    output_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    output_->setMinimumWidth(130);
    row->addWidget(output_, 1);
    layout->addLayout(row);
    auto* hint = new ThemedLabel(ViewStyle::text(PlaygroundSection::hint),
                                 ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // refresh() changes the field's placeholder but not its text, so it cannot set off textChanged
    // again.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& keys) {
        section_.setKeys(ViewStyle::utf8(keys));
        refresh();
    });
    // The conversion follows every change of the stored settings (method, tone placement…).
    keepWhileAlive(this, preferences.observeChanges([this] { refresh(); }));
    refresh();
}

// Placeholder, output and tone are all read anew, since a change of settings can alter them while
// the typed keys stay the same. An example is shown in the secondary tone, a real conversion in
// the accent tone.
void PlaygroundView::refresh() {
    field_->setPlaceholderText(ViewStyle::text(section_.placeholder()));
    output_->setText(ViewStyle::text(section_.output()));
    output_->setTone(section_.showsExample() ? ThemedLabel::secondaryTone : ThemedLabel::accentTone);
}

// Keeps a reference to the settings, which the callbacks below use through this, so the settings
// must outlive the page.
TypingPage::TypingPage(const ViewContext& context, QWidget* parent)
    : QWidget(parent), settings_(context.delegate.settings()) {
    QVBoxLayout* layout = pageLayout(this);
    auto* options = new SettingsCard;
    auto* method = boundSegments(
        this, settings_, TypingSection::methodEntries(), [this] { return settings_.method(); },
        [this](InputMethod value) { settings_.setMethod(value); });
    options->addRow(new SettingsRowWidget(TypingSection::methodRow.title, std::nullopt, method));
    for (const SettingsToggleRow& row : TypingSection::toggleRows())
        options->addRow(toggleRow(this, settings_, row));
    telexOptions_ = textButton(ViewStyle::text(TypingSection::telexOptionsButtonTitle));
    connect(telexOptions_, &QPushButton::clicked, this, [this] { showTelexOptions(); });
    options->addRow(new SettingsRowWidget(TypingSection::telexKeysRow.title, std::nullopt, telexOptions_));
    layout->addWidget(options);

    auto* playgroundCard = new SettingsCard(TypingSection::playgroundCardTitle);
    playground_ = new PlaygroundView(settings_.preferences());
    playgroundCard->addWidget(playground_);
    layout->addWidget(playgroundCard);
    layout->addStretch(1);
}

// The panel is built once but placed at every opening, because the window or the button may have
// moved since.
void TypingPage::showTelexOptions() {
    if (!popover_) {
        popover_ = new Popover(this);
        popover_->setObjectName("telexOptions");
        auto* column = new QVBoxLayout(popover_);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(0);
        const auto& rows = TypingSection::telexKeyOptionRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Dividers go between rows only: three rows get two.
            if (i > 0)
                column->addWidget(new RowDivider);
            column->addWidget(toggleRow(popover_, settings_, rows[i]));
        }
        // The width is fixed before adjustSize() works out the height, and that height must be
        // known for the centring below.
        popover_->setFixedWidth(340);
        popover_->adjustSize();
    }
    // Beside the button's trailing edge, centred on it.
    QPoint anchor =
        telexOptions_->mapToGlobal(QPoint(telexOptions_->width() + 6, telexOptions_->height() / 2));
    // With a button of 80 by 24 the anchor lies 86 right of and 12 below its top left corner. A
    // panel 200 high then starts 12 - 100 = -88 from the button's top.
    popover_->move(anchor.x(), anchor.y() - popover_->height() / 2);
    popover_->show();
}

} // namespace brelin
