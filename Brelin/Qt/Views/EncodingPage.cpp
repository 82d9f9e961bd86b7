/*
 * Builds a settings page with a card of general encoding settings above a list of applications,
 * where each row has one picker for the editing choice and one for the encoding choice. The
 * constructor lays out the fixed parts once, then subscribes to the settings model, and from then
 * on the list follows every change of the model. A pick goes straight into the model, and the
 * model's notification brings the rows up to date. The column titles and the row pickers share two
 * widths measured at construction, which keeps them aligned.
 */
#include "Brelin/Qt/Views/EncodingPage.h"

#include "Brelin/Qt/Views/Bindings.h"
#include "Brelin/Qt/Views/ThemedLabel.h"

#include <QComboBox>
#include <QScrollArea>
#include <QStackedLayout>

namespace brelin {

namespace {

constexpr int pickerSpacing = 8;
// The margins of a settings row.
constexpr int rowMargin = 14;

// The width a picker of these entries needs for the longest of them.
template <typename Choice, std::size_t count>
int pickerWidth(const std::array<PickerEntry<Choice>, count>& entries) {
    // The probe is never shown; it only measures. Its font has to match the one choicePicker sets,
    // or the fixed widths would not fit the real pickers.
    QComboBox probe;
    probe.setFont(ViewStyle::font(Theme::titleFont()));
    for (const auto& entry : entries)
        probe.addItem(ViewStyle::text(entry.title));
    return probe.sizeHint().width();
}

} // namespace

EncodingPage::EncodingPage(const ViewContext& context, QWidget* parent)
    : QWidget(parent), settings_(context.delegate.settings()),
      installed_(context.platform.installedApplications),
      editingWidth_(pickerWidth(EncodingSection::editingEntries())),
      encodingWidth_(pickerWidth(EncodingSection::choiceEntries())) {
    QVBoxLayout* layout = pageLayout(this);
    auto* general = new SettingsCard;
    // The control keeps a reference to the entries, not a copy, so the array must outlive the
    // page.
    auto* encoding = boundSegments(
        this, settings_, EncodingSection::defaultEncodingEntries(),
        [this] { return settings_.defaultEncoding(); },
        [this](OutputEncoding value) { settings_.setDefaultEncoding(value); });
    general->addRow(new SettingsRowWidget(EncodingSection::defaultEncodingRow.title,
                                          EncodingSection::defaultEncodingRow.caption, encoding));
    general->addRow(toggleRow(this, settings_, EncodingSection::detectionRow()));
    layout->addWidget(general);

    auto* applications = new SettingsCard(EncodingSection::applicationsCardTitle);
    auto* switcher = new QWidget;
    // Page 0 is the text for an empty list and page 1 is the list; refreshApplications selects
    // them by index, so the order of the two addWidget calls matters.
    listOrEmpty_ = new QStackedLayout(switcher);
    auto* empty = new ThemedLabel(ViewStyle::text(EncodingSection::emptyApplicationsText),
                                  ViewStyle::font(Theme::titleFont()), ThemedLabel::secondaryTone);
    empty->setObjectName("encoding.empty");
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    empty->setContentsMargins(20, 16, 20, 16);
    listOrEmpty_->addWidget(empty);
    auto* listContent = new QWidget;
    list_ = new QVBoxLayout(listContent);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // The stretch stays the last item and takes the spare height, so a few rows sit at the top
    // instead of spreading out.
    list_->addStretch(1);
    auto* listPage = new QWidget;
    auto* listPageLayout = new QVBoxLayout(listPage);
    listPageLayout->setContentsMargins(0, 0, 0, 0);
    listPageLayout->setSpacing(0);
    // The titles stay outside the scroll area, so they remain visible while the rows scroll.
    listPageLayout->addWidget(columnTitles());
    listPageLayout->addWidget(cardScrollArea(listContent), 1);
    listOrEmpty_->addWidget(listPage);
    applications->addWidget(switcher, 1);
    layout->addWidget(applications, 1);

    auto* note = new ThemedLabel(ViewStyle::text(EncodingSection::note),
                                 ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    note->setWordWrap(true);
    note->setContentsMargins(14, 0, 14, 0);
    layout->addWidget(note);
    // Comes last because it calls refreshApplications at once, which needs list_ and listOrEmpty_
    // to be set.
    followSettings(this, settings_, [this] { refreshApplications(); });
}

QWidget* EncodingPage::columnTitles() {
    auto* titles = new QWidget;
    titles->setObjectName("encoding.columns");
    auto* layout = new QHBoxLayout(titles);
    // The side margins and spacing repeat those of the rows, and the stretch pushes the titles to
    // the right, above the pickers.
    layout->setContentsMargins(rowMargin, 6, rowMargin, 0);
    layout->setSpacing(pickerSpacing);
    layout->addStretch(1);
    // Same order as the pickers in a row: editing first, then encoding.
    for (auto [title, width] : {std::pair{EncodingSection::editingColumnTitle, editingWidth_},
                                std::pair{EncodingSection::encodingPickerTitle, encodingWidth_}}) {
        auto* label = new ThemedLabel(ViewStyle::text(title), ViewStyle::font(Theme::captionFont()),
                                      ThemedLabel::secondaryTone);
        label->setFixedWidth(width);
        layout->addWidget(label);
    }
    return titles;
}

template <typename Choice, std::size_t count, typename Choose>
QComboBox* EncodingPage::choicePicker(const EncodingSection::Application& application,
                                      const std::array<PickerEntry<Choice>, count>& entries, Choice current,
                                      Choose choose) {
    auto* picker = new QComboBox;
    picker->setFont(ViewStyle::font(Theme::titleFont()));
    picker->setAccessibleName(ViewStyle::text(application.name));
    for (const auto& entry : entries)
        picker->addItem(ViewStyle::text(entry.title));
    // A value missing from the entries gives an index one past the end (3 for three entries),
    // which leaves the box with nothing selected.
    auto selected = std::ranges::find(entries, current, &PickerEntry<Choice>::value);
    picker->setCurrentIndex(static_cast<int>(selected - entries.begin()));
    // The activated signal fires only for a user's pick, so setting the index from code never
    // writes to the settings.
    connect(picker, &QComboBox::activated, this, [&entries, choose = std::move(choose)](int index) {
        choose(entries[static_cast<std::size_t>(index)].value);
    });
    return picker;
}

void EncodingPage::refreshApplications() {
    std::vector<EncodingSection::Application> applications =
        EncodingSection::applications(settings_, installed_);
    // A change elsewhere in the settings leaves the list equal, and the rows stay, so pickers in
    // use are not replaced.
    if (applications == shown_ && (!rows_.empty() || applications.empty())) {
        listOrEmpty_->setCurrentIndex(applications.empty() ? 0 : 1);
        return;
    }
    shown_ = applications;
    // The old rows may be the sender of the change, so they go at the next turn of the loop.
    for (QWidget* row : rows_) {
        list_->removeWidget(row);
        // Until it is deleted, the row is still a child of the list's widget and would show among
        // the new ones.
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    for (std::size_t i = 0; i < applications.size(); ++i) {
        const EncodingSection::Application& application = applications[i];
        // The handlers outlive the local list, so they capture their own copy of the identifier.
        std::string identifier = application.bundleIdentifier;
        auto* encoding = choicePicker(
            application, EncodingSection::choiceEntries(), application.choice,
            [this, identifier](EncodingChoice choice) { settings_.setEncodingChoice(choice, identifier); });
        auto* editing = choicePicker(
            application, EncodingSection::editingEntries(), application.editing,
            [this, identifier](EditingChoice choice) { settings_.setEditingChoice(choice, identifier); });
        editing->setFixedWidth(editingWidth_);
        encoding->setFixedWidth(encodingWidth_);
        encoding->setObjectName("encoding.choice");
        encoding->setToolTip(ViewStyle::text(EncodingSection::encodingPickerTitle));
        editing->setObjectName("encoding.editing");
        editing->setToolTip(ViewStyle::text(EncodingSection::editingPickerTitle));
        auto* pickers = new QWidget;
        auto* pickersLayout = new QHBoxLayout(pickers);
        pickersLayout->setContentsMargins(0, 0, 0, 0);
        pickersLayout->setSpacing(pickerSpacing);
        pickersLayout->addWidget(editing);
        pickersLayout->addWidget(encoding);
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        // Dividers go between rows only: three rows get two.
        if (i > 0)
            rowLayout->addWidget(new RowDivider);
        auto* settingsRow = new SettingsRowWidget(application.name, std::nullopt, pickers);
        // A long name gives way to the pickers, which keep their columns.
        settingsRow->titleLabel()->elideText();
        rowLayout->addWidget(settingsRow);
        row->setObjectName(ViewStyle::text(application.bundleIdentifier));
        // Inserts just before the stretch: with only the stretch the count is 1 and the row goes
        // to 0, the next goes to 1, which keeps the applications' order.
        list_->insertWidget(list_->count() - 1, row);
        rows_.push_back(row);
    }
    listOrEmpty_->setCurrentIndex(applications.empty() ? 0 : 1);
}

} // namespace brelin
