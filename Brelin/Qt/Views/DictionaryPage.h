#pragma once

#include "Brelin/Core/DictionarySection.h"
#include "Brelin/Qt/Views/ContentViews.h"

#include <QWidget>

#include <functional>
#include <map>

class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace brelin {

class SegmentedControl;
class SymbolButton;
class ThemedLabel;

// Rows of an editable list kept in step with the model by identifier, so that a field being typed
// into is never rebuilt under the user's fingers.
class EditableRows {
public:
    EditableRows(QVBoxLayout* layout) : layout_(layout) {}

    // Shows a row for each identifier, in order: existing rows are reused, new ones made with
    // `make`, the others deleted.
    void show(const std::vector<Uuid>& ids, const std::function<QWidget*(const Uuid&)>& make);
    QWidget* row(const Uuid& id) const;
    std::size_t count() const { return rows_.size(); }

private:
    QVBoxLayout* layout_;
    std::map<Uuid, QWidget*> rows_;
};

// The shortcut list with its switch, search, rows, count, and import and export.
class ShortcutsPage : public QWidget {
public:
    ShortcutsPage(const ViewContext& context, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    SymbolButton* addButton() const { return add_; }
    QMenu* fileMenu() const { return fileMenu_; }
    ThemedLabel* countLabel() const { return count_; }
    // The key and expansion fields of a shown row.
    QLineEdit* keyField(const Uuid& id) const;
    QLineEdit* expansionField(const Uuid& id) const;
    std::size_t shownRowCount() const { return rows_.count(); }

private:
    void refresh();
    QWidget* makeRow(const Uuid& id);
    void focusAddedRow();

    SettingsModel& settings_;
    ShortcutsSection section_;
    MainQueue& mainQueue_;
    QLineEdit* search_;
    QStackedLayout* listOrEmpty_;
    QScrollArea* scroll_;
    EditableRows rows_;
    SymbolButton* add_;
    ThemedLabel* count_;
    QMenu* fileMenu_;
};

// The editor of the kept words or of the literal words.
class WordListPage : public QWidget {
public:
    WordListPage(const ViewContext& context, WordListEditor::List list, QWidget* parent = nullptr);

    SymbolButton* addButton() const { return add_; }
    QLineEdit* field(const Uuid& id) const;
    ThemedLabel* countLabel() const { return count_; }

private:
    void refresh();
    QWidget* makeRow(const Uuid& id);
    void focusAddedRow();

    WordListEditor editor_;
    MainQueue& mainQueue_;
    QStackedLayout* listOrEmpty_;
    QScrollArea* scroll_;
    EditableRows rows_;
    SymbolButton* add_;
    ThemedLabel* count_;
};

// The "Từ điển" tab: its three pages behind a segmented picker. While the kept-words page shows, the
// window's own fields are not spelling-checked; leaving the tab or closing the window ends that and
// drops blank rows.
class DictionaryPage : public QWidget {
public:
    explicit DictionaryPage(const ViewContext& context, QWidget* parent = nullptr);
    ~DictionaryPage() override;

    SegmentedControl* picker() const { return picker_; }
    QWidget* content() const { return content_; }
    DictionarySection::Page page() const { return section_.page(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPage(DictionarySection::Page page);

    ViewContext context_;
    DictionarySection section_;
    SegmentedControl* picker_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

} // namespace brelin
