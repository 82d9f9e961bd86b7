#include "Brelin/Qt/Views/SystemPage.h"

#include "Brelin/Core/ChordPicker.h"
#include "Brelin/Core/PermissionStatusRow.h"
#include "Brelin/Qt/Views/Bindings.h"
#include "Brelin/Qt/Views/KeycapPainter.h"
#include "Brelin/Qt/Views/SymbolButton.h"
#include "Brelin/Qt/Views/ThemedLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace brelin {

namespace {

// Two concentric circles in the status colour.
class StatusDot : public QWidget {
public:
    // Holds a reference, not a copy, so the row must stay in place for as long as the dot can
    // paint. PermissionRowView keeps both and asks for a repaint after it changes the row.
    explicit StatusDot(const PermissionStatusRow& row) : row_(row) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = ViewStyle::color(row_.dotColor(), palette());
        painter.setPen(Qt::NoPen);
        // The halo is the status colour with its alpha replaced by 0.2. It fills the 16-pixel
        // square, and the solid disc sits 3 pixels inside it on each side (3 + 10 + 3 = 16).
        QColor halo = color;
        halo.setAlphaF(0.2f);
        painter.setBrush(halo);
        painter.drawEllipse(QRectF(0, 0, 16, 16));
        painter.setBrush(color);
        painter.drawEllipse(QRectF(3, 3, 10, 10));
    }

private:
    const PermissionStatusRow& row_;
};

} // namespace

PermissionRowView::PermissionRowView(const ViewContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    row_.framework = context_.platform.inputSources.framework();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(10);
    dot_ = new StatusDot(row_);
    layout->addWidget(dot_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new ThemedLabel({}, ViewStyle::font(13, QFont::DemiBold));
    caption_ = new ThemedLabel({}, ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    texts->addWidget(title_);
    texts->addWidget(caption_);
    layout->addLayout(texts, 1);
    button_ = new QPushButton;
    button_->setFont(ViewStyle::font(Theme::titleFont()));
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this,
            [this] { row_.pressButton(context_.platform.inputSources); });
    KeyboardService& keyboard = context_.delegate.keyboard();
    present(keyboard.isActive());
    keepWhileAlive(this, keyboard.observeIsActive([this](bool isActive) { present(isActive); }));
}

// The state goes into row_ first, because the texts, the button's prominence and the dot's colour
// are all worked out from it.
void PermissionRowView::present(bool isActive) {
    row_.isActive = isActive;
    title_->setText(ViewStyle::text(row_.title()));
    caption_->setText(ViewStyle::text(row_.caption()));
    button_->setText(ViewStyle::text(row_.buttonTitle()));
    if (row_.isButtonProminent())
        makeProminent(button_);
    else
        button_->setStyleSheet({});
    // The button's text and style depend on the state, so its width is measured after both are
    // set. A plain button gets 12 pixels beyond its size hint (80 becomes 92); a prominent one
    // keeps the hint.
    button_->setMinimumWidth(0);
    button_->setMinimumWidth(button_->sizeHint().width() + (row_.isButtonProminent() ? 0 : 12));
    // The dot reads row_ only while painting, so it has to be told that the state changed.
    dot_->update();
}

// Each item carries the raw value of its chord as data, which links the list to the setting in
// both directions. The settings object is captured by reference and must outlive the picker.
QComboBox* makeChordPicker(QWidget* owner, SettingsModel& settings,
                           ChordModifiers (SettingsModel::*get)() const,
                           void (SettingsModel::*set)(ChordModifiers)) {
    auto* picker = new QComboBox;
    picker->setFont(ViewStyle::font(Theme::titleFont()));
    const auto& entries = ChordPicker::entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].isDivider)
            picker->insertSeparator(picker->count());
        else
            picker->addItem(ViewStyle::text(entries[i].title), entries[i].chord.rawValue);
    }
    // activated is emitted for a choice by the user, not for setCurrentIndex, so the refresh below
    // does not write the setting back.
    QObject::connect(picker, &QComboBox::activated, picker, [picker, &settings, set](int index) {
        (settings.*set)(ChordModifiers(picker->itemData(index).toInt()));
    });
    // A stored chord that is not in the list makes findData return -1, which leaves the picker
    // with nothing selected.
    followSettings(owner, settings, [picker, &settings, get] {
        picker->setCurrentIndex(picker->findData((settings.*get)().rawValue));
    });
    return picker;
}

SystemPage::SystemPage(const ViewContext& context, QWidget* parent)
    : QWidget(parent), section_(context.platform.loginItem) {
    SettingsModel& settings = context.delegate.settings();
    QVBoxLayout* layout = pageLayout(this);

    auto* status = new SettingsCard;
    status->addRow(new PermissionRowView(context));
    opensAtLogin_ = new ToggleSwitch;
    opensAtLogin_->setAccessibleName(ViewStyle::text(GeneralSection::opensAtLoginRow.title));
    opensAtLogin_->setChecked(section_.opensAtLogin());
    connect(opensAtLogin_, &QAbstractButton::clicked, this, [this](bool on) {
        section_.setOpensAtLogin(on);
        opensAtLogin_->setChecked(section_.opensAtLogin());
    });
    status->addRow(new SettingsRowWidget(GeneralSection::opensAtLoginRow.title,
                                         GeneralSection::opensAtLoginRow.caption, opensAtLogin_));
    layout->addWidget(status);

    auto* switching = new QWidget;
    auto* switchingLayout = pageLayout(switching, 10);
    auto* card = new SettingsCard(GeneralSection::modeSwitchingCardTitle);
    modeChord_ =
        makeChordPicker(this, settings, &SettingsModel::modeSwitchChord, &SettingsModel::setModeSwitchChord);
    modeChord_->setAccessibleName(ViewStyle::text(GeneralSection::modeChordRow.title));
    card->addRow(new SettingsRowWidget(GeneralSection::modeChordRow.title,
                                       GeneralSection::modeChordRow.caption, modeChord_));
    methodChord_ = makeChordPicker(this, settings, &SettingsModel::methodSwitchChord,
                                   &SettingsModel::setMethodSwitchChord);
    methodChord_->setAccessibleName(ViewStyle::text(GeneralSection::methodChordRow.title));
    card->addRow(new SettingsRowWidget(GeneralSection::methodChordRow.title,
                                       GeneralSection::methodChordRow.caption, methodChord_));
    for (const SettingsToggleRow& row : GeneralSection::modeSwitchingToggleRows())
        card->addRow(toggleRow(this, settings, row));
    switchingLayout->addWidget(card);

    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(14, 0, 0, 0);
    legend->setSpacing(10);
    auto* badges = new QWidget;
    badges->setAccessibleName(ViewStyle::text(GeneralSection::badgesAccessibilityLabel));
    auto* badgesLayout = new QHBoxLayout(badges);
    badgesLayout->setContentsMargins(0, 0, 0, 0);
    badgesLayout->setSpacing(4);
    badgesLayout->addWidget(new KeycapBadgeView(KeycapBadge::Style::vietnamese()));
    badgesLayout->addWidget(new KeycapBadgeView(KeycapBadge::Style::english()));
    legend->addWidget(badges, 0, Qt::AlignTop);
    auto* hint = new ThemedLabel(ViewStyle::text(GeneralSection::hint(context.platform.statusBar.place())),
                                 ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    hint->setWordWrap(true);
    legend->addWidget(hint, 1);
    switchingLayout->addLayout(legend);
    layout->addWidget(switching);
    layout->addStretch(1);
}

} // namespace brelin
