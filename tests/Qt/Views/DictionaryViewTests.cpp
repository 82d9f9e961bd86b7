/*
 * Drives the dictionary tab of the settings window by clicks and typing, and follows each edit
 * from the widgets through the settings model to the stored preferences. The fixture launches the
 * program with the shortcuts tab selected, and its accessors cast whatever page is currently
 * shown. A test therefore has to turn to a word list with `showPage` before it uses `words()`.
 * Work that a click leaves for later is carried out by running the main queue or by `settle()`
 * before the result is checked. File dialogs are answered in advance, and files live in a folder
 * made for the test.
 */
#include "Brelin/Qt/Views/DictionaryPage.h"
#include "Brelin/Qt/Views/SegmentedControl.h"
#include "Brelin/Qt/Views/SettingsView.h"
#include "Brelin/Qt/Views/SymbolButton.h"
#include "Brelin/Qt/Views/ThemedLabel.h"
#include "Brelin/Qt/Views/ViewStyle.h"
#include "ViewScenario.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <fstream>

namespace brelin {
namespace {

class DictionaryViewTest : public ViewScenario {
protected:
    void SetUp() override {
        QApplication::setPalette(lightPalette());
        launch();
        // The tab is chosen before the window opens, so that it opens on the dictionary page,
        // which is what `page()` takes for granted.
        app->navigation().selectedTabID = "shortcuts";
        open(AppDelegate::settingsContent);
        // The process number keeps test processes that run side by side out of each other's
        // folders.
        folder_ =
            std::filesystem::path(testing::TempDir()) / ("brelin-dictionary-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code to fill in, `remove_all` reports a failure there instead of throwing,
        // so cleaning up cannot fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The cast is unchecked: it is valid only while the shortcuts tab is selected.
    DictionaryPage& page() { return *static_cast<DictionaryPage*>(static_cast<SettingsView&>(*view).page()); }
    // Valid only while the picker stands on the shortcuts; on the two word lists, `words()` is the
    // accessor to use. Neither result should be kept across `showPage`.
    ShortcutsPage& shortcuts() { return *static_cast<ShortcutsPage*>(page().content()); }
    WordListPage& words() { return *static_cast<WordListPage*>(page().content()); }
    void showPage(DictionarySection::Page which) {
        SegmentedControl* picker = page().picker();
        // The value of the enumeration serves as the index of the segment, so the two have to stay
        // in the same order.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(static_cast<int>(which)).center());
        settle();
    }
    // Finds a menu entry by its title, put through `ViewStyle::text` so that it compares with the
    // text as shown. It returns null when no entry matches, and callers use the result unchecked.
    QAction* fileAction(std::string_view title) {
        for (QAction* action : shortcuts().fileMenu()->actions())
            if (action->text() == ViewStyle::text(title))
                return action;
        return nullptr;
    }
    SettingsModel& settings() { return app->settings(); }
    std::filesystem::path folder_;
};

TEST_F(DictionaryViewTest, aShortcutIsAddedFoundWithoutDiacriticsExportedAndImportedBack) {
    EXPECT_TRUE(page().findChild<QWidget*>("list.empty")->isVisible());
    EXPECT_FALSE(fileAction(ShortcutsSection::exportTitle)->isEnabled());
    // A search for "x" would leave out the new, still blank row. Adding has to clear the search,
    // as checked below, so that the row can be seen and take the focus.
    shortcuts().searchField()->setText("x");
    QTest::mouseClick(shortcuts().addButton(), Qt::LeftButton);
    // Runs what the click has put on the main queue; the new row's field and its focus are looked
    // at only after that.
    desktop.mainQueue().runPending();
    ASSERT_EQ(settings().shortcuts().size(), 1u);
    // The identifier stays the same while the row is edited, so it finds the fields again where a
    // position or a key would change.
    Uuid id = settings().shortcuts()[0].id;
    EXPECT_EQ(shortcuts().searchField()->text(), "");
    QLineEdit* key = shortcuts().keyField(id);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(view->focusWidget(), key);

    type(key, "vn");
    type(shortcuts().expansionField(id), "Việt Nam");
    EXPECT_EQ(preferences.shortcuts(), (std::vector<Shortcut>{{id, "vn", "Việt Nam"}}));
    EXPECT_EQ(shortcuts().countLabel()->text(), "1 mục");
    QTest::mouseClick(shortcuts().addButton(), Qt::LeftButton);
    type(shortcuts().keyField(settings().shortcuts()[1].id), "hn");
    type(shortcuts().expansionField(settings().shortcuts()[1].id), "Hà Nội");

    // The key "vn" does not contain "viet", so the match can come only from the expansion "Việt
    // Nam" with its diacritics set aside.
    type(shortcuts().searchField(), "viet");
    EXPECT_EQ(shortcuts().shownRowCount(), 1u);
    EXPECT_NE(shortcuts().keyField(id), nullptr);
    shortcuts().searchField()->clear();
    // A search of nothing but spaces counts as no search, and both rows stay.
    type(shortcuts().searchField(), "  ");
    EXPECT_EQ(shortcuts().shownRowCount(), 2u);

    std::filesystem::path file = folder_ / "shortcuts.txt";
    // The answer has to be in place before the menu entry is triggered, because the panel is
    // answered while the action runs.
    desktop.dialogs().answerSavePanel(file);
    ASSERT_TRUE(fileAction(ShortcutsSection::exportTitle)->isEnabled());
    fileAction(ShortcutsSection::exportTitle)->trigger();
    EXPECT_EQ(desktop.dialogs().savePanels().back().nameFieldStringValue, "Brelin-go-tat.txt");

    // Leaves "hn" alone in the list, while the file holds both. The import then has to bring back
    // "vn" and recognise "hn": the result is 2 entries, where plain appending would give 3.
    QTest::mouseClick(button(view.get(), "Xoá gõ tắt vn"), Qt::LeftButton);
    settle();
    EXPECT_EQ(settings().shortcuts().size(), 1u);
    desktop.dialogs().answerOpenPanel(file);
    fileAction(ShortcutsSection::importTitle)->trigger();
    settle();
    EXPECT_TRUE(desktop.dialogs().alerts().empty());
    ASSERT_EQ(settings().shortcuts().size(), 2u);
    EXPECT_EQ(shortcuts().shownRowCount(), 2u);
    EXPECT_EQ(shortcuts().countLabel()->text(), "2 mục");
}

TEST_F(DictionaryViewTest, anImportWithoutShortcutsIsExplained) {
    std::filesystem::path file = folder_ / "empty.txt";
    // The file can be read but its one line is a comment, so the import finds no entry and has to
    // say so instead of doing nothing.
    std::ofstream(file) << "# nothing here\n";
    desktop.dialogs().answerOpenPanel(file);
    fileAction(ShortcutsSection::importTitle)->trigger();
    ASSERT_EQ(desktop.dialogs().alerts().size(), 1u);
    EXPECT_EQ(desktop.dialogs().alerts()[0].messageText, "Không tìm thấy gõ tắt nào");
}

TEST_F(DictionaryViewTest, theKeptWordsPageRelaxesTheSpellingCheckOnlyWhileItIsShown) {
    KeyboardTap& tap = app->keyboard().tap();
    showPage(DictionarySection::Page::keptWords);
    // The flag follows the page on view. The steps below go through each way of leaving it:
    // another list, a closed window and another tab.
    EXPECT_TRUE(tap.relaxesSpellingCheckInOwnWindow);
    EXPECT_EQ(page().findChild<QWidget*>("list.empty")->isVisible(), true);
    QTest::mouseClick(words().addButton(), Qt::LeftButton);
    desktop.mainQueue().runPending();
    Uuid id = settings().keptWords().at(0).id;
    EXPECT_EQ(view->focusWidget(), words().field(id));
    type(words().field(id), "Krông");
    EXPECT_EQ(preferences.keptWords(), (std::vector<DictionaryWord>{{id, "Krông"}}));
    EXPECT_EQ(words().countLabel()->text(), "1 từ");
    // The blank row adds nothing to the stored words: after the window is hidden, the preferences
    // still hold one word.
    QTest::mouseClick(words().addButton(), Qt::LeftButton); // left blank

    showPage(DictionarySection::Page::literalWords);
    EXPECT_FALSE(tap.relaxesSpellingCheckInOwnWindow);
    showPage(DictionarySection::Page::keptWords);
    EXPECT_TRUE(tap.relaxesSpellingCheckInOwnWindow);

    view->hide(); // the window closes
    EXPECT_FALSE(tap.relaxesSpellingCheckInOwnWindow);
    EXPECT_EQ(preferences.keptWords().size(), 1u);
    // The view was only hidden and still stands on the kept words, so showing it has to set the
    // flag again without a click on the picker.
    view->show();
    EXPECT_TRUE(tap.relaxesSpellingCheckInOwnWindow);
    QTest::mouseClick(button(view.get(), "Kiểu gõ"), Qt::LeftButton);
    EXPECT_FALSE(tap.relaxesSpellingCheckInOwnWindow);
}

TEST_F(DictionaryViewTest, aRemovedWordLeavesTheListAndTheCount) {
    settings().setLiteralWords({{Uuid::random(), "cos"}, {Uuid::random(), "ok"}});
    showPage(DictionarySection::Page::literalWords);
    EXPECT_EQ(words().countLabel()->text(), "2 từ");
    QTest::mouseClick(button(view.get(), "Xoá cos"), Qt::LeftButton);
    settle();
    EXPECT_EQ(preferences.literalWords().size(), 1u);
    EXPECT_EQ(words().countLabel()->text(), "1 từ");
    // The row's own button is gone too, so the list has followed the model along with the count.
    EXPECT_EQ(button(view.get(), "Xoá cos"), nullptr);
}

} // namespace
} // namespace brelin
