#pragma once

#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Core/SettingsModel.h"
#include "Brelin/Platform/Dialogs.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelin {

// A list of the user's words being edited: the kept words or the literal words.
class WordListEditor {
public:
    enum class List { keptWords, literalWords };

    static constexpr std::string_view emptyText = "Chưa có từ nào";
    static constexpr std::string_view addButtonTitle = "Thêm từ";

    WordListEditor(SettingsModel& settings, MainQueue& mainQueue, List list);

    std::string_view placeholder() const;
    std::string_view caption() const;

    const std::vector<DictionaryWord>& words() const;
    void setText(const Uuid& id, std::string text);
    // Appends an empty row; it takes the focus on the next turn of the main queue, once it exists.
    void addWord();
    void removeWord(const Uuid& id);
    std::string removeAccessibilityLabel(const DictionaryWord& word) const { return "Xoá " + word.text; }
    // "3 từ": the words that are not blank.
    std::string countText() const;
    const std::optional<Uuid>& focusedWordID() const { return *focusedWordID_; }

private:
    void store(std::vector<DictionaryWord> words);

    SettingsModel& settings_;
    MainQueue& mainQueue_;
    List list_;
    std::shared_ptr<std::optional<Uuid>> focusedWordID_ = std::make_shared<std::optional<Uuid>>();
};

// The shortcut list with its search, its rows and the import and export of shortcut files.
class ShortcutsSection {
public:
    static constexpr std::string_view expandsShortcutsTitle = "Bật gõ tắt";
    static constexpr std::string_view expandsShortcutsCaption =
        "Bung ra khi gõ dấu cách, xuống dòng hoặc dấu câu";
    static constexpr std::string_view keyColumnTitle = "Từ tắt";
    static constexpr std::string_view expansionColumnTitle = "Nội dung";
    static constexpr std::string_view searchPlaceholder = "Tìm";
    static constexpr std::string_view searchAccessibilityLabel = "Tìm gõ tắt";
    static constexpr std::string_view emptyText = "Chưa có gõ tắt nào";
    static constexpr std::string_view keyPlaceholder = "vn";
    static constexpr std::string_view expansionPlaceholder = "Việt Nam";
    static constexpr std::string_view addButtonTitle = "Thêm gõ tắt";
    static constexpr std::string_view fileMenuAccessibilityLabel = "Nhập hoặc xuất gõ tắt";
    static constexpr std::string_view importTitle = "Nhập từ tệp…";
    static constexpr std::string_view exportTitle = "Xuất ra tệp…";
    static constexpr std::string_view exportFileName = "Brelin-go-tat.txt";
    // The note under the list, naming the expansion variables.
    static std::string note();

    ShortcutsSection(SettingsModel& settings, MainQueue& mainQueue, Dialogs& dialogs);

    const std::string& query() const { return query_; }
    void setQuery(std::string query) { query_ = std::move(query); }
    // The shortcuts whose key or expansion contains the trimmed query, ignoring case and diacritics;
    // all of them for a blank query.
    std::vector<Uuid> visibleShortcutIDs() const;

    // One row's shortcut, read and written by its identifier.
    class Binding {
    public:
        Binding(SettingsModel& settings, Uuid id) : settings_(settings), id_(id) {}
        // A blank shortcut with the identifier once the row is gone.
        Shortcut get() const;
        // Nothing happens once the row is gone.
        void set(const Shortcut& shortcut) const;

    private:
        SettingsModel& settings_;
        Uuid id_;
    };
    Binding binding(const Uuid& id) const { return Binding(settings_, id); }

    // Clears the search and appends an empty row, which takes the focus on the next turn of the queue.
    void addShortcut();
    void removeShortcut(const Uuid& id);
    std::string removeAccessibilityLabel(const Shortcut& shortcut) const {
        return "Xoá gõ tắt " + shortcut.key;
    }
    // "12 mục": the shortcuts that are not blank.
    std::string countText() const;
    bool isExportEnabled() const { return settings_.filledShortcutCount() > 0; }
    void importShortcuts();
    void exportShortcuts();
    const std::optional<Uuid>& focusedShortcutID() const { return *focusedShortcutID_; }

private:
    SettingsModel& settings_;
    MainQueue& mainQueue_;
    Dialogs& dialogs_;
    std::string query_;
    std::shared_ptr<std::optional<Uuid>> focusedShortcutID_ = std::make_shared<std::optional<Uuid>>();
};

// The "Từ điển" tab: three pages, the shortcuts first. While the kept-words page shows, the window's
// own fields are not spelling-checked, so that such words can be typed there at all.
class DictionarySection {
public:
    enum class Page { shortcuts, keptWords, literalWords };
    struct PageEntry {
        std::string_view title;
        Page page;
        bool operator==(const PageEntry&) const = default;
    };
    static constexpr std::string_view pickerLabel = "Từ điển";
    static const std::array<PageEntry, 3>& pages();

    DictionarySection(SettingsModel& settings, KeyboardTap& tap);

    Page page() const { return page_; }
    void setPage(Page page);
    // The tab is left or the window closes.
    void disappear();

private:
    SettingsModel& settings_;
    KeyboardTap& tap_;
    Page page_ = Page::shortcuts;
};

} // namespace brelin
