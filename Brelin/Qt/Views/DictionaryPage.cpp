/*
 * Builds the dictionary tab, where a segmented picker swaps one content widget between the
 * shortcut list and the two word lists. Each list page works on the shared settings through a
 * section or editor object: a field's textEdited signal writes into that object, and the refresh
 * callback handed to followSettings writes the model back into the widgets. EditableRows keeps one
 * row widget per identifier across refreshes, so a field survives the edit typed into it. Adding
 * takes two steps: the click asks the model for a row, and a task posted to the main queue focuses
 * it afterwards. Widgets that may be the sender of the running signal are hidden and deleted
 * later.
 */
#include "Brelin/Qt/Views/DictionaryPage.h"

#include "Brelin/Qt/Views/Bindings.h"
#include "Brelin/Qt/Views/SymbolButton.h"
#include "Brelin/Qt/Views/Symbols.h"
#include "Brelin/Qt/Views/ThemedLabel.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

namespace brelin {

namespace {

constexpr int rowHeight = 36;
// Shared by the key title, the search field and the key field of each shortcut row, so that the
// header and the rows line up.
constexpr int keyColumnWidth = 96;

// A text field without a frame or a background of its own, as the rows of a list have.
QLineEdit* plainField(const QString& placeholder, const QFont& font) {
    // Made without a parent; the layout it is added to gives it one, and with that an owner.
    auto* field = new QLineEdit;
    field->setFrame(false);
    field->setPlaceholderText(placeholder);
    field->setFont(font);
    field->setStyleSheet("QLineEdit { background: transparent; border: none; padding: 0; }");
    return field;
}

SymbolButton* removeButton() {
    return new SymbolButton("minus.circle", {}, ThemedLabel::secondaryTone, 15);
}

SymbolButton* addRowButton(std::string_view title) {
    auto* button = new SymbolButton("plus", ViewStyle::text(title), ThemedLabel::accentTone, 12.5);
    button->setFont(ViewStyle::font(12.5, QFont::Medium));
    return button;
}

// A card's list that shows `empty` instead while there is nothing in it.
QWidget* listOrEmpty(QStackedLayout*& stack, QScrollArea*& scroll, QVBoxLayout*& rows,
                     std::string_view emptyText) {
    auto* holder = new QWidget;
    stack = new QStackedLayout(holder);
    auto* empty = new ThemedLabel(ViewStyle::text(emptyText), ViewStyle::font(Theme::titleFont()),
                                  ThemedLabel::secondaryTone);
    empty->setAlignment(Qt::AlignCenter);
    empty->setObjectName("list.empty");
    // The order of the two pages matters: the refresh methods select index 0 for the empty text
    // and index 1 for the list.
    stack->addWidget(empty);
    auto* content = new QWidget;
    rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The trailing stretch takes the spare height, so a short list stays at the top. Rows are
    // inserted in front of it, and it must remain the last item.
    rows->addStretch(1);
    scroll = cardScrollArea(content);
    stack->addWidget(scroll);
    return holder;
}

// A row of a list: a divider above it (hidden for the first row), then its content.
QWidget* listRow(QWidget* content) {
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // EditableRows::show finds this divider again by its type to hide it on the first row, so a
    // row must contain one, and content with a RowDivider of its own would make that lookup
    // ambiguous.
    layout->addWidget(new RowDivider);
    layout->addWidget(content);
    content->setFixedHeight(rowHeight);
    return row;
}

// The strip at the bottom of a list card: the add button, the count and any extra controls.
QWidget* footer(SymbolButton* add, ThemedLabel* count, QWidget* extra = nullptr) {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(8);
    layout->addWidget(add);
    layout->addStretch(1);
    layout->addWidget(count);
    if (extra)
        layout->addWidget(extra);
    return bar;
}

// The column titles of the shortcut list on a faint bar.
class HeaderBar : public QWidget {
public:
    HeaderBar() { setFixedHeight(28); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colour is worked out from the palette at each paint instead of being stored, so a
        // changed palette takes effect with the next repaint.
        QPainter(this).fillRect(rect(), ViewStyle::color(Theme::barFill(), palette()));
    }
};

// QLineEdit::setText moves the cursor to the end and drops the selection and undo history, so a
// field that already has the text is left alone. When the user types in the middle of a word, the
// model holds the same text by the next refresh and the cursor stays where it was.
void setTextKeepingCursor(QLineEdit* field, const std::string& text) {
    QString value = ViewStyle::text(text);
    if (field->text() != value)
        field->setText(value);
}

} // namespace

// Moves the rows still wanted from rows_ into kept, so that what remains in rows_ is what has to
// go. With rows A, B, C and the identifiers C, D, row C is moved, D is made, A and B are deleted,
// and the layout ends as C at 0 and D at 1. Each identifier is expected once, as the map holds one
// widget per key.
void EditableRows::show(const std::vector<Uuid>& ids, const std::function<QWidget*(const Uuid&)>& make) {
    std::map<Uuid, QWidget*> kept;
    for (const Uuid& id : ids) {
        auto found = rows_.find(id);
        if (found != rows_.end()) {
            kept.emplace(id, found->second);
            rows_.erase(found);
        } else {
            kept.emplace(id, make(id));
        }
    }
    // What is left is gone from the list; its remove button may be what is running now.
    for (auto& [id, row] : rows_) {
        layout_->removeWidget(row);
        // deleteLater leaves the widget alive until control is back in the event loop; hidden, it
        // is not drawn over the remaining rows in the meantime.
        row->hide();
        row->deleteLater();
    }
    rows_ = std::move(kept);
    // Taking each row out and putting it back at its index sorts the layout step by step: after
    // step i, positions 0 to i are final and the stretch is still behind them. For a new row the
    // removal does nothing. Every identifier was put into kept above, so at() finds it.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        QWidget* row = rows_.at(ids[i]);
        layout_->removeWidget(row);
        layout_->insertWidget(static_cast<int>(i), row);
        // Set for every row each time, because a row can become the first one when those above it
        // are removed or filtered out.
        row->findChild<RowDivider*>()->setVisible(i > 0);
        row->show();
    }
}

// Gives nullptr for an identifier without a row, such as a shortcut that the search leaves out.
QWidget* EditableRows::row(const Uuid& id) const {
    auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : found->second;
}

// Builds the widgets from top to bottom, then connects them, and calls followSettings last,
// because refresh uses the search field, the rows, the stack and the count label. settings_ is
// initialised before section_, which is built from it.
ShortcutsPage::ShortcutsPage(const ViewContext& context, QWidget* parent)
    : QWidget(parent), settings_(context.delegate.settings()),
      section_(settings_, context.platform.mainQueue, context.platform.dialogs),
      mainQueue_(context.platform.mainQueue), rows_(nullptr) {
    QVBoxLayout* layout = pageLayout(this);
    auto* expands = new SettingsCard;
    expands->addRow(toggleRow(
        this, settings_,
        SettingsToggleRow{ShortcutsSection::expandsShortcutsTitle, ShortcutsSection::expandsShortcutsCaption,
                          &SettingsModel::expandsShortcuts, &SettingsModel::setExpandsShortcuts}));
    layout->addWidget(expands);

    auto* list = new SettingsCard;
    auto* header = new HeaderBar;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 0, 14, 0); // level with the text inside the row fields
    headerLayout->setSpacing(8);
    QFont headerFont = ViewStyle::font(11.5, QFont::DemiBold);
    auto* keyTitle = new ThemedLabel(ViewStyle::text(ShortcutsSection::keyColumnTitle), headerFont);
    keyTitle->setFixedWidth(keyColumnWidth);
    headerLayout->addWidget(keyTitle);
    headerLayout->addWidget(
        new ThemedLabel(ViewStyle::text(ShortcutsSection::expansionColumnTitle), headerFont));
    headerLayout->addStretch(1);
    headerLayout->addWidget(new SymbolView("magnifyingglass", 11, ThemedLabel::secondaryTone));
    search_ = plainField(ViewStyle::text(ShortcutsSection::searchPlaceholder), headerFont);
    search_->setAccessibleName(ViewStyle::text(ShortcutsSection::searchAccessibilityLabel));
    search_->setFixedWidth(keyColumnWidth);
    headerLayout->addWidget(search_);
    list->addWidget(header);
    list->addWidget(new RowDivider(0));
    QVBoxLayout* rowsLayout = nullptr;
    list->addWidget(listOrEmpty(listOrEmpty_, scroll_, rowsLayout, ShortcutsSection::emptyText), 1);
    // With the bar always present, the rows keep the same width whether or not the list is longer
    // than the view.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // rows_ starts with a null layout because the real one is made by listOrEmpty just above. It
    // has to be set before the first refresh, which inserts into it.
    rows_ = EditableRows(rowsLayout);
    list->addWidget(new RowDivider(0));

    add_ = addRowButton(ShortcutsSection::addButtonTitle);
    count_ = new ThemedLabel({}, ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    auto* fileButton = new SymbolButton("ellipsis.circle", {}, ThemedLabel::accentTone, 16);
    fileButton->setAccessibleName(ViewStyle::text(ShortcutsSection::fileMenuAccessibilityLabel));
    fileMenu_ = new QMenu(this);
    fileMenu_->setFont(ViewStyle::font(Theme::titleFont()));
    QAction* importAction = fileMenu_->addAction(ViewStyle::text(ShortcutsSection::importTitle));
    QAction* exportAction = fileMenu_->addAction(ViewStyle::text(ShortcutsSection::exportTitle));
    list->addWidget(footer(add_, count_, fileButton));
    layout->addWidget(list, 1);

    auto* note = new ThemedLabel(ViewStyle::text(ShortcutsSection::note()),
                                 ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    note->setWordWrap(true);
    note->setContentsMargins(14, 0, 14, 0);
    layout->addWidget(note);

    // textEdited reports the user's typing but not setText, so refresh can write the query back
    // into the field without coming through here again.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& query) {
        section_.setQuery(ViewStyle::utf8(query));
        refresh();
    });
    connect(add_, &QAbstractButton::clicked, this, [this] {
        section_.addShortcut();
        refresh();
        focusAddedRow();
    });
    connect(fileButton, &QAbstractButton::clicked, this, [this, fileButton] {
        // Opens the menu with its corner at the button's lower left: for a button 20 pixels high,
        // the point (0, 20) mapped to the screen. popup returns at once and the chosen action
        // arrives through its own signal.
        fileMenu_->popup(fileButton->mapToGlobal(QPoint(0, fileButton->height())));
    });
    connect(importAction, &QAction::triggered, this, [this] {
        section_.importShortcuts();
        refresh();
    });
    connect(exportAction, &QAction::triggered, this, [this] { section_.exportShortcuts(); });
    // Asked again whenever the menu opens, besides the update in the settings callback below, so
    // the item matches the section's state at the moment it is seen.
    connect(fileMenu_, &QMenu::aboutToShow, this,
            [this, exportAction] { exportAction->setEnabled(section_.isExportEnabled()); });
    followSettings(this, settings_, [this, exportAction] {
        refresh();
        exportAction->setEnabled(section_.isExportEnabled());
    });
}

// Brings the widgets in line with the model: first the set and order of the rows, then their
// texts, then the empty state and the count. The rows must come first, as makeRow leaves the
// fields blank and the loop below fills them.
void ShortcutsPage::refresh() {
    setTextKeepingCursor(search_, section_.query());
    rows_.show(section_.visibleShortcutIDs(), [this](const Uuid& id) { return makeRow(id); });
    // Goes through all shortcuts, not just the visible ones; those without a row are skipped by
    // the null check.
    for (const Shortcut& shortcut : settings_.shortcuts())
        if (QWidget* row = rows_.row(shortcut.id)) {
            auto fields = row->findChildren<QLineEdit*>();
            setTextKeepingCursor(fields[0], shortcut.key);
            setTextKeepingCursor(fields[1], shortcut.expansion);
            row->findChild<SymbolButton*>()->setAccessibleName(
                ViewStyle::text(section_.removeAccessibilityLabel(shortcut)));
        }
    // Depends on the whole list and not on the search: a query without matches shows a list with
    // no rows, not the text for an empty list.
    listOrEmpty_->setCurrentIndex(settings_.shortcuts().empty() ? 0 : 1);
    count_->setText(ViewStyle::text(section_.countText()));
}

// Makes the widgets of a row and ties them to the identifier. The handlers capture the identifier
// and not a position, since positions shift when other rows come and go while this row is reused.
QWidget* ShortcutsPage::makeRow(const Uuid& id) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(8);
    QLineEdit* key =
        plainField(ViewStyle::text(ShortcutsSection::keyPlaceholder), ViewStyle::font(13, QFont::DemiBold));
    key->setFixedWidth(keyColumnWidth);
    key->setAccessibleName(ViewStyle::text(ShortcutsSection::keyColumnTitle));
    QLineEdit* expansion = plainField(ViewStyle::text(ShortcutsSection::expansionPlaceholder),
                                      ViewStyle::font(Theme::titleFont()));
    expansion->setAccessibleName(ViewStyle::text(ShortcutsSection::expansionColumnTitle));
    SymbolButton* remove = removeButton();
    // The key has to be added before the expansion: refresh, keyField and expansionField tell the
    // two fields apart by their order as children, 0 for the key and 1 for the expansion.
    layout->addWidget(key);
    layout->addWidget(expansion, 1);
    layout->addWidget(remove);
    connect(key, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        // Reads the current shortcut, changes one half and writes the whole back, so that an edit
        // of the key keeps the latest expansion; the expansion handler does the reverse.
        Shortcut shortcut = section_.binding(id).get();
        shortcut.key = ViewStyle::utf8(text);
        section_.binding(id).set(shortcut);
    });
    connect(expansion, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        Shortcut shortcut = section_.binding(id).get();
        shortcut.expansion = ViewStyle::utf8(text);
        section_.binding(id).set(shortcut);
    });
    // Changes the model alone. The row widget is taken out by EditableRows::show during a refresh,
    // possibly while this click is still being handled.
    connect(remove, &QAbstractButton::clicked, this, [this, id] { section_.removeShortcut(id); });
    return listRow(content);
}

// Gives nullptr when the shortcut has no row at the moment; value(0) also gives nullptr instead of
// failing if the row had no field.
QLineEdit* ShortcutsPage::keyField(const Uuid& id) const {
    QWidget* row = rows_.row(id);
    return row ? row->findChildren<QLineEdit*>().value(0) : nullptr;
}

QLineEdit* ShortcutsPage::expansionField(const Uuid& id) const {
    QWidget* row = rows_.row(id);
    return row ? row->findChildren<QLineEdit*>().value(1) : nullptr;
}

// The new row exists on the next turn of the main queue, when the section has also chosen it.
void ShortcutsPage::focusAddedRow() {
    QPointer<ShortcutsPage> page(this);
    // The page can be replaced through the picker before the task runs, so the task holds a
    // QPointer, which turns null when the page is deleted, and not this. The focused identifier is
    // read inside the task, not at the click, and its row can still be missing if the search hides
    // it.
    mainQueue_.post([page] {
        if (!page || !page->section_.focusedShortcutID())
            return;
        if (QWidget* row = page->rows_.row(*page->section_.focusedShortcutID())) {
            page->scroll_->ensureWidgetVisible(row);
            page->keyField(*page->section_.focusedShortcutID())->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Serves both word lists; the list argument decides which words the editor works on and which
// caption and placeholder it gives. As in ShortcutsPage, rows_ gets its real layout before
// followSettings is called.
WordListPage::WordListPage(const ViewContext& context, WordListEditor::List list, QWidget* parent)
    : QWidget(parent), editor_(context.delegate.settings(), context.platform.mainQueue, list),
      mainQueue_(context.platform.mainQueue), rows_(nullptr) {
    QVBoxLayout* layout = pageLayout(this, 8);
    auto* card = new SettingsCard;
    QVBoxLayout* rowsLayout = nullptr;
    card->addWidget(listOrEmpty(listOrEmpty_, scroll_, rowsLayout, WordListEditor::emptyText), 1);
    rows_ = EditableRows(rowsLayout);
    card->addWidget(new RowDivider(0));
    add_ = addRowButton(WordListEditor::addButtonTitle);
    count_ = new ThemedLabel({}, ViewStyle::font(Theme::captionFont()), ThemedLabel::secondaryTone);
    card->addWidget(footer(add_, count_));
    layout->addWidget(card, 1);
    auto* caption = new ThemedLabel(ViewStyle::text(editor_.caption()), ViewStyle::font(Theme::captionFont()),
                                    ThemedLabel::secondaryTone);
    caption->setWordWrap(true);
    caption->setContentsMargins(14, 0, 14, 0);
    layout->addWidget(caption);

    // Nothing is refreshed by hand here: in this class refresh runs through the followSettings
    // callback alone, and focusAddedRow waits for a later turn to look for the row.
    connect(add_, &QAbstractButton::clicked, this, [this] {
        editor_.addWord();
        focusAddedRow();
    });
    followSettings(this, context.delegate.settings(), [this] { refresh(); });
}

// There is no search on this page, so every word gets a row. That is why the second loop uses the
// row without a null check, and why rows_.show must come before it.
void WordListPage::refresh() {
    std::vector<Uuid> ids;
    for (const DictionaryWord& word : editor_.words())
        ids.push_back(word.id);
    rows_.show(ids, [this](const Uuid& id) { return makeRow(id); });
    for (const DictionaryWord& word : editor_.words()) {
        QWidget* row = rows_.row(word.id);
        setTextKeepingCursor(row->findChild<QLineEdit*>(), word.text);
        row->findChild<SymbolButton*>()->setAccessibleName(
            ViewStyle::text(editor_.removeAccessibilityLabel(word)));
    }
    listOrEmpty_->setCurrentIndex(editor_.words().empty() ? 0 : 1);
    count_->setText(ViewStyle::text(editor_.countText()));
}

// The field starts blank and refresh fills it in. Both handlers find the word by its identifier,
// so they stay right when words above this one are removed.
QWidget* WordListPage::makeRow(const Uuid& id) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(8);
    QLineEdit* field =
        plainField(ViewStyle::text(editor_.placeholder()), ViewStyle::font(Theme::titleFont()));
    SymbolButton* remove = removeButton();
    layout->addWidget(field, 1);
    layout->addWidget(remove);
    connect(field, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { editor_.setText(id, ViewStyle::utf8(text)); });
    connect(remove, &QAbstractButton::clicked, this, [this, id] { editor_.removeWord(id); });
    return listRow(content);
}

QLineEdit* WordListPage::field(const Uuid& id) const {
    QWidget* row = rows_.row(id);
    return row ? row->findChild<QLineEdit*>() : nullptr;
}

void WordListPage::focusAddedRow() {
    // Guards against the page being deleted before the task runs, as in
    // ShortcutsPage::focusAddedRow.
    QPointer<WordListPage> page(this);
    mainQueue_.post([page] {
        if (!page || !page->editor_.focusedWordID())
            return;
        if (QWidget* row = page->rows_.row(*page->editor_.focusedWordID())) {
            page->scroll_->ensureWidgetVisible(row);
            page->field(*page->editor_.focusedWordID())->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Keeps a copy of the context, because showPage needs it to build a new content widget long after
// the constructor has returned.
DictionaryPage::DictionaryPage(const ViewContext& context, QWidget* parent)
    : QWidget(parent), context_(context),
      section_(context.delegate.settings(), context.delegate.keyboard().tap()) {
    layout_ = pageLayout(this);
    QStringList titles;
    for (const auto& entry : DictionarySection::pages())
        titles << ViewStyle::text(entry.title);
    picker_ = new SegmentedControl(titles);
    picker_->setAccessibleName(ViewStyle::text(DictionarySection::pickerLabel));
    picker_->onSelect = [this](int index) {
        // Turns the segment index into a page through pages(), while showPage turns the page back
        // into an index by a cast. Both agree only if the order of pages() follows the numeric
        // values of the enum.
        showPage(DictionarySection::pages()[static_cast<std::size_t>(index)].page);
    };
    layout_->addWidget(picker_, 0, Qt::AlignHCenter);
    // Comes after the picker is made and placed, since showPage selects a segment in it and adds
    // the content below it.
    showPage(DictionarySection::Page::shortcuts);
}

// Covers a page destroyed without a hide event. If it was hidden before, the section gets
// disappear a second time.
DictionaryPage::~DictionaryPage() {
    section_.disappear();
}

// Tells the section first, then replaces the content. Choosing the page already shown also
// rebuilds it, as there is no early return. content_ is null on the first call.
void DictionaryPage::showPage(DictionarySection::Page page) {
    section_.setPage(page);
    picker_->setSelectedIndex(static_cast<int>(page));
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        // The call may come from a signal still being handled, so the old page lives on, hidden
        // and out of the layout, until the event loop deletes it.
        content_->deleteLater();
    }
    if (page == DictionarySection::Page::shortcuts)
        content_ = new ShortcutsPage(context_);
    else
        content_ = new WordListPage(context_, page == DictionarySection::Page::keptWords
                                                  ? WordListEditor::List::keptWords
                                                  : WordListEditor::List::literalWords);
    layout_->addWidget(content_, 1);
}

void DictionaryPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Sets the page the section already has, so that it hears of being shown again after hideEvent
    // called disappear. The content widget is not rebuilt.
    section_.setPage(section_.page());
}

void DictionaryPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is still open; only closing it, or leaving the tab, ends the editing.
    if (!event->spontaneous())
        section_.disappear();
}

} // namespace brelin
