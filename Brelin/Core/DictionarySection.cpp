/*
 * Edits the user's word lists and shortcuts, which live in SettingsModel: each change copies a
 * list, alters the copy and stores it whole. Rows are found by identifier, not by position, so an
 * edit that arrives after its row was removed changes nothing. A new row is stored first and
 * focused by a task on the main queue. Import and export pass through FilePanels and ShortcutFile,
 * with failures told in alerts. DictionarySection keeps the keyboard tap's spelling flag in step
 * with the page shown.
 */
#include "Brelin/Core/DictionarySection.h"

#include "Brelin/Core/FilePanels.h"
#include "BrelinEngine/ShortcutVariables.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinShared/ShortcutFile.h"

#include <algorithm>

namespace brelin {

namespace {

// Gives the new row the focus on the next turn of the main queue, when the view has drawn it.
void focusLater(MainQueue& mainQueue, const std::shared_ptr<std::optional<Uuid>>& focus, Uuid id) {
    // The task may run after the editor that queued it is gone. A weak pointer lets the focus slot
    // die with its owner, and the task then does nothing.
    std::weak_ptr<std::optional<Uuid>> weak = focus;
    mainQueue.post([weak, id] {
        if (auto target = weak.lock())
            *target = id;
    });
}

// Why a list was not saved, in the window's words; the list stored before stays.
std::string refusalText(const DefaultsWriteError& error) {
    // Size refusals return their own text; the other kinds break out to the general message, which
    // carries the error's description. There is no default label, so a kind not listed here would
    // also get the general message.
    switch (error.kind) {
    case DefaultsWriteError::Kind::valueTooLarge:
    case DefaultsWriteError::Kind::tooManyValues:
    case DefaultsWriteError::Kind::fileTooLarge:
        return "Danh sách gõ tắt sẽ quá lớn để lưu. Danh sách cũ được giữ nguyên.";
    case DefaultsWriteError::Kind::notRegularFile:
    case DefaultsWriteError::Kind::system:
        break;
    }
    return "Không ghi được tệp cài đặt (" + error.description() + "). Danh sách cũ được giữ nguyên.";
}

} // namespace

WordListEditor::WordListEditor(SettingsModel& settings, MainQueue& mainQueue, List list)
    : settings_(settings), mainQueue_(mainQueue), list_(list) {
}

std::string_view WordListEditor::placeholder() const {
    return list_ == List::keptWords ? "Krông" : "cos";
}

std::string_view WordListEditor::caption() const {
    if (list_ == List::keptWords)
        return "Từ một âm tiết sai chính tả nhưng vẫn muốn gõ có dấu, như Krông, Mlô. Chỉ cần khi bật kiểm "
               "tra "
               "chính tả.";
    return "Từ luôn trở về đúng phím đã gõ khi kết thúc từ. Ghi cos hay có đều được: gõ cos sẽ ra cos.";
}

const std::vector<DictionaryWord>& WordListEditor::words() const {
    // This is a reference to the settings' own list, so the editing methods take a copy before
    // they change anything.
    return list_ == List::keptWords ? settings_.keptWords() : settings_.literalWords();
}

void WordListEditor::store(std::vector<DictionaryWord> words) {
    if (list_ == List::keptWords)
        settings_.setKeptWords(std::move(words));
    else
        settings_.setLiteralWords(std::move(words));
}

void WordListEditor::setText(const Uuid& id, std::string text) {
    std::vector<DictionaryWord> list = words();
    auto found = std::ranges::find(list, id, &DictionaryWord::id);
    // An identifier no longer in the list is ignored, so late text from a removed row cannot bring
    // the row back.
    if (found == list.end())
        return;
    found->text = std::move(text);
    store(std::move(list));
}

void WordListEditor::addWord() {
    std::vector<DictionaryWord> list = words();
    Uuid id = Uuid::random();
    // The empty word is stored at once, which is why countText() has to leave blank words out.
    list.push_back({id, ""});
    store(std::move(list));
    focusLater(mainQueue_, focusedWordID_, id);
}

void WordListEditor::removeWord(const Uuid& id) {
    std::vector<DictionaryWord> list = words();
    // An unknown identifier erases nothing, but the unchanged list is still stored.
    std::erase_if(list, [&](const DictionaryWord& word) { return word.id == id; });
    store(std::move(list));
}

std::string WordListEditor::countText() const {
    auto filled = std::ranges::count_if(words(), [](const DictionaryWord& word) { return !word.isBlank(); });
    return std::to_string(filled) + " từ";
}

std::string ShortcutsSection::note() {
    std::string text = "Viết hoa theo cách gõ: Vn cho Việt Nam, VN cho VIỆT NAM. Từ tắt chỉ nên gồm chữ cái. "
                       "Nội dung có thể chứa ";
    bool first = true;
    for (std::string_view name : ShortcutVariables::names()) {
        // The space goes before each name but the first, so names A and B give "A B" and the
        // closing full stop follows without a gap.
        if (!first)
            text += ' ';
        text += name;
        first = false;
    }
    return text + ".";
}

ShortcutsSection::ShortcutsSection(SettingsModel& settings, MainQueue& mainQueue, Dialogs& dialogs)
    : settings_(settings), mainQueue_(mainQueue), dialogs_(dialogs) {
}

std::vector<Uuid> ShortcutsSection::visibleShortcutIDs() const {
    std::string_view trimmed = unicode::trimmingWhitespace(query_);
    std::vector<Uuid> ids;
    // Identifiers come out in the order of the settings, so filtering hides rows without moving
    // the others. The test for an empty query comes first and spares both searches.
    for (const Shortcut& shortcut : settings_.shortcuts())
        if (trimmed.empty() || unicode::containsIgnoringCaseAndDiacritics(shortcut.key, trimmed) ||
            unicode::containsIgnoringCaseAndDiacritics(shortcut.expansion, trimmed))
            ids.push_back(shortcut.id);
    return ids;
}

Shortcut ShortcutsSection::Binding::get() const {
    const auto& shortcuts = settings_.shortcuts();
    auto found = std::ranges::find(shortcuts, id_, &Shortcut::id);
    // The caller gets a value, not a reference, so what it holds is unaffected by later changes to
    // the list. Changes reach the settings through set() alone.
    return found == shortcuts.end() ? Shortcut{id_, "", ""} : *found;
}

void ShortcutsSection::Binding::set(const Shortcut& shortcut) const {
    std::vector<Shortcut> shortcuts = settings_.shortcuts();
    auto found = std::ranges::find(shortcuts, id_, &Shortcut::id);
    if (found == shortcuts.end())
        return;
    *found = shortcut;
    // The assignment above also copied the caller's identifier. Putting the row's own back keeps
    // this binding, and any focus on the row, pointing at it.
    found->id = id_;
    settings_.setShortcuts(std::move(shortcuts));
}

void ShortcutsSection::addShortcut() {
    // The new row has an empty key and expansion, so a search left in place could hide it from
    // visibleShortcutIDs() just as it is to take the focus.
    query_.clear();
    std::vector<Shortcut> shortcuts = settings_.shortcuts();
    Uuid id = Uuid::random();
    shortcuts.push_back({id, "", ""});
    settings_.setShortcuts(std::move(shortcuts));
    focusLater(mainQueue_, focusedShortcutID_, id);
}

void ShortcutsSection::removeShortcut(const Uuid& id) {
    std::vector<Shortcut> shortcuts = settings_.shortcuts();
    std::erase_if(shortcuts, [&](const Shortcut& shortcut) { return shortcut.id == id; });
    settings_.setShortcuts(std::move(shortcuts));
}

std::string ShortcutsSection::countText() const {
    return std::to_string(settings_.filledShortcutCount()) + " mục";
}

void ShortcutsSection::importShortcuts() {
    // No value means a cancelled panel or a file that could not be read. FilePanels::open has
    // already told the user of the second, so neither needs an alert here.
    auto data = FilePanels::open(dialogs_, {contentTypes::plainText, contentTypes::tabSeparatedText});
    if (!data)
        return;
    std::optional<std::string> text =
        ShortcutFile::text(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!text) {
        dialogs_.runAlert(Alert{"Không đọc được tệp", "Tệp cần là văn bản UTF-8 hoặc UTF-16.", {}});
        return;
    }
    // There are three outcomes: an error when the list was not saved, zero when no line gave a
    // shortcut, and a positive count, which shows no alert.
    std::expected<int, DefaultsWriteError> imported = settings_.importShortcuts(*text);
    if (!imported)
        dialogs_.runAlert(Alert{"Không lưu được gõ tắt", refusalText(imported.error()), {}});
    else if (*imported == 0)
        dialogs_.runAlert(Alert{"Không tìm thấy gõ tắt nào",
                                "Mỗi dòng cần có dạng: từ tắt, phím Tab rồi nội dung (hoặc từ tắt:nội dung).",
                                {}});
    // The search is cleared after a refused or empty import too; only the early returns above
    // leave it as it was.
    query_.clear();
}

void ShortcutsSection::exportShortcuts() {
    // The whole list is handed over, not just the rows that the search leaves visible.
    std::string text = ShortcutFile::serialize(settings_.shortcuts());
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    FilePanels::save(dialogs_, bytes, std::string(exportFileName), contentTypes::plainText);
}

const std::array<DictionarySection::PageEntry, 3>& DictionarySection::pages() {
    static constexpr std::array<PageEntry, 3> entries{{
        {"Gõ tắt", Page::shortcuts},
        {"Giữ chữ Việt", Page::keptWords},
        {"Giữ phím gốc", Page::literalWords},
    }};
    return entries;
}

DictionarySection::DictionarySection(SettingsModel& settings, KeyboardTap& tap)
    : settings_(settings), tap_(tap) {
    // The flag belongs to the tap, not to this section, so it may still hold an earlier value. The
    // first page is the shortcuts, where it has to be off.
    tap_.relaxesSpellingCheckInOwnWindow = false;
}

void DictionarySection::setPage(Page page) {
    page_ = page;
    // Assigned on every page change, so leaving the kept words turns the flag off just as entering
    // them turns it on.
    tap_.relaxesSpellingCheckInOwnWindow = page == Page::keptWords;
}

void DictionarySection::disappear() {
    // Without this the relaxed check would outlast the page that needs it. A later
    // setPage(Page::keptWords) turns it on again.
    tap_.relaxesSpellingCheckInOwnWindow = false;
    // addShortcut() stores rows before they are filled in, so the ones left blank are removed
    // here, once editing is over.
    settings_.removeBlankShortcuts();
}

} // namespace brelin
