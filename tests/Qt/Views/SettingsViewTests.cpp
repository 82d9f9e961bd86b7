/*
 * Operates the settings window as a user would, with clicks and typed keys, and checks that the
 * controls, the settings model and the stored preferences agree. The main fixture launches the
 * application and opens the window; its helpers turn to a tab by clicking its button, or pick one
 * segment of a control. Dialogs, installed applications and login items come from a simulated
 * desktop, whose answers have to be set before the click that needs them. A second fixture goes
 * through every tab in several fonts and sizes, and restores the application font afterwards.
 */
#include "Brelin/Core/ChordPicker.h"
#include "Brelin/Qt/Views/AdvancedPage.h"
#include "Brelin/Qt/Views/EncodingPage.h"
#include "Brelin/Qt/Views/SegmentedControl.h"
#include "Brelin/Qt/Views/SettingsCard.h"
#include "Brelin/Qt/Views/SettingsView.h"
#include "Brelin/Qt/Views/SystemPage.h"
#include "Brelin/Qt/Views/ThemedLabel.h"
#include "Brelin/Qt/Views/ToggleSwitch.h"
#include "Brelin/Qt/Views/TypingPage.h"
#include "Brelin/Qt/Views/ViewStyle.h"
#include "ViewScenario.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <fstream>
#include <tuple>

namespace brelin {
namespace {

class SettingsViewTest : public ViewScenario {
protected:
    void SetUp() override {
        QApplication::setPalette(lightPalette());
        launch();
        open(AppDelegate::settingsContent);
    }
    // Looks at `view` anew at each call, so it stays right after open() is called again, where a
    // reference kept from before might not.
    SettingsView& settingsView() { return static_cast<SettingsView&>(*view); }
    SettingsModel& settings() { return app->settings(); }
    // Finds the tab button by its visible title and clicks it, so the whole way from button to
    // page is exercised. The dynamic_cast then checks that the tab shows the expected kind of
    // page.
    template <typename Page> Page& openTab(std::string_view id) {
        QAbstractButton* tab = button(view.get(), ViewStyle::text(FeatureCatalog::tab(id).title));
        QTest::mouseClick(tab, Qt::LeftButton);
        settle();
        auto* page = dynamic_cast<Page*>(settingsView().page());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // The control is a single widget, and a click without a position would land in its middle
    // whatever the index, so the centre of the segment is passed.
    void clickSegment(SegmentedControl* control, int index) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center());
    }
};

TEST_F(SettingsViewTest, opensOnTheTypingTabWithThePlaygroundTakingTheKeysAtTheFixedSize) {
    EXPECT_EQ(view->size(), QSize(480, 484));
    auto* page = dynamic_cast<TypingPage*>(settingsView().page());
    ASSERT_NE(page, nullptr);
    // QWidget::focusWidget names the child that has or would get the focus within this window, so
    // the check does not depend on the window being active.
    EXPECT_EQ(view->focusWidget(), page->playground()->field());
    EXPECT_TRUE(settingsView().tabButtons().front()->isSelected());

    WindowSpec other;
    other.content = "elsewhere";
    // For a content name it does not know, createContentView returns null and makes no view.
    EXPECT_EQ(createContentView(other, context()), nullptr);
}

TEST_F(SettingsViewTest, switchingTheDesktopToDarkRecoloursTheTextsOnScreen) {
    auto& page = *static_cast<TypingPage*>(settingsView().page());
    // Nothing has been typed, so the label shows the converted example in the secondary colour,
    // which is computed from the palette and must be worked out again when that changes.
    ThemedLabel* output = page.playground()->output();
    QApplication::setPalette(darkPalette());
    settle();
    EXPECT_EQ(output->palette().color(QPalette::WindowText), ViewStyle::secondary(darkPalette()));
    // Going back to light shows that the label follows each change and not only the first.
    QApplication::setPalette(lightPalette());
    settle();
    EXPECT_EQ(output->palette().color(QPalette::WindowText), ViewStyle::secondary(lightPalette()));
}

TEST_F(SettingsViewTest, aTabButtonShowsItsPageAndTheTabIsKeptForTheNextOpening) {
    openTab<AdvancedPage>("advanced");
    EXPECT_EQ(app->navigation().selectedTabID, "advanced");
    EXPECT_TRUE(settingsView().tabButtons()[4]->isSelected());
    EXPECT_FALSE(settingsView().tabButtons()[0]->isSelected());
    // Opening the window again must land on the advanced tab, which only the navigation state
    // remembers. The page is fetched afresh afterwards.
    open(AppDelegate::settingsContent);
    EXPECT_NE(dynamic_cast<AdvancedPage*>(settingsView().page()), nullptr);
}

TEST_F(SettingsViewTest, aSwitchFlipsItsSettingAndBack) {
    bool before = settings().checksSpelling();
    auto* toggle = static_cast<ToggleSwitch*>(button(view.get(), "Kiểm tra chính tả"));
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The preferences are read as well as the switch, to show that the click reached the setting
    // and did not only move the control.
    EXPECT_EQ(preferences.checksSpelling(), !before);
    EXPECT_EQ(toggle->isChecked(), !before);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(preferences.checksSpelling(), before);

    // The change now comes from outside the window, and the switch has to follow without being
    // clicked.
    preferences.setChecksSpelling(!before); // from the status menu, say
    EXPECT_EQ(toggle->isChecked(), !before);
}

TEST_F(SettingsViewTest, theTelexKeyOptionsOpenBesideTheirButtonAndEditTheirSettings) {
    auto& page = *static_cast<TypingPage*>(settingsView().page());
    QTest::mouseClick(page.telexOptionsButton(), Qt::LeftButton);
    // The popover must exist before the lines below use it, so a null ends the test here.
    ASSERT_NE(page.telexOptionsPopover(), nullptr);
    EXPECT_TRUE(page.telexOptionsPopover()->isVisible());
    EXPECT_EQ(page.telexOptionsPopover()->width(), 340);
    bool before = settings().convertsStandaloneW();
    // The button is looked up inside the popover, and the click has to change the same preference
    // that the rest of the program reads.
    QTest::mouseClick(button(page.telexOptionsPopover(), "Gõ w thành ư"), Qt::LeftButton);
    EXPECT_EQ(preferences.convertsStandaloneW(), !before);
    page.telexOptionsPopover()->close();
}

TEST_F(SettingsViewTest, thePlaygroundConvertsItsExampleThenTheTypedKeys) {
    auto& page = *static_cast<TypingPage*>(settingsView().page());
    QLineEdit* field = page.playground()->field();
    ThemedLabel* output = page.playground()->output();
    QColor secondary = ViewStyle::secondary(view->palette());
    // In Telex, "ee" gives ê, "s" the acute and "j" the dot below, so the example reads "tiếng
    // việt". With the field empty, the output is this example in the secondary colour.
    EXPECT_EQ(field->placeholderText(), "tieengs vieetj");
    EXPECT_EQ(output->text(), "tiếng việt");
    EXPECT_EQ(output->palette().color(QPalette::WindowText), secondary);

    // "f" adds the grave, which the old style puts on the o: "hòa". Typed text is shown in the
    // accent colour, which sets it apart from the example.
    type(field, "hoaf");
    EXPECT_EQ(output->text(), "hòa");
    EXPECT_EQ(output->palette().color(QPalette::WindowText),
              ViewStyle::color(Theme::accentText(), view->palette()));
    // The same keys are converted again when the style changes: the mark moves to the a, "hoà",
    // with nothing retyped.
    QTest::mouseClick(button(view.get(), "Đặt dấu kiểu mới"), Qt::LeftButton);
    EXPECT_EQ(output->text(), "hoà");

    // The example comes back only when the field is empty, so the text is cleared before the
    // method is changed.
    field->clear();
    auto* method = page.findChild<SegmentedControl*>();
    clickSegment(method, 1);
    EXPECT_EQ(settings().method(), InputMethod::vni);
    // In VNI, 6 gives the circumflex, 1 the acute and 5 the dot below: "tie61ng vie65t" makes the
    // same words as the Telex example.
    EXPECT_EQ(field->placeholderText(), "tie61ng vie65t");
    EXPECT_EQ(output->text(), "tiếng việt");
}

TEST_F(SettingsViewTest, theChordPickersSwitchEachOtherOff) {
    auto& page = openTab<SystemPage>("system");
    // The title is taken from the current setting, so the test does not depend on which chord is
    // the default, only on there being one.
    QString modeChord = ViewStyle::text(ChordPicker::title(settings().modeSwitchChord()));
    EXPECT_EQ(page.modeChordPicker()->currentText(), modeChord);
    EXPECT_EQ(page.methodChordPicker()->currentText(), "Không dùng");

    // One chord cannot serve both purposes: giving it to the method picker empties the mode picker
    // and its setting, and the choice further down does the reverse.
    choose(page.methodChordPicker(), modeChord);
    EXPECT_EQ(page.methodChordPicker()->currentText(), modeChord);
    EXPECT_EQ(page.modeChordPicker()->currentText(), "Không dùng");
    EXPECT_TRUE(preferences.modeSwitchChord().isEmpty());

    choose(page.modeChordPicker(), modeChord);
    EXPECT_EQ(page.methodChordPicker()->currentText(), "Không dùng");
    EXPECT_FALSE(preferences.modeSwitchChord().isEmpty());
    EXPECT_TRUE(preferences.methodSwitchChord().isEmpty());
}

TEST_F(SettingsViewTest, thePermissionRowAndTheLoginSwitchShowWhatTheSystemAccepted) {
    auto& page = openTab<SystemPage>("system");
    EXPECT_EQ(button(view.get(), "Cài đặt quyền…") != nullptr, true);
    QTest::mouseClick(button(view.get(), "Cài đặt quyền…"), Qt::LeftButton);
    // This button only opens the system's settings. The request to be added, which the onboarding
    // button makes, must not be sent.
    EXPECT_EQ(desktop.inputSources().settingsOpened(), 1);
    EXPECT_EQ(desktop.inputSources().addRequests(), 0);

    QTest::mouseClick(page.opensAtLoginSwitch(), Qt::LeftButton);
    EXPECT_TRUE(page.opensAtLoginSwitch()->isChecked());
    EXPECT_EQ(desktop.loginItem().status(), LoginItemStatus::enabled);
    // The switch is turned off again first, so that the next click is an attempt to turn it on,
    // this time with approval required.
    QTest::mouseClick(page.opensAtLoginSwitch(), Qt::LeftButton);
    desktop.loginItem().requireApproval(true);
    QTest::mouseClick(page.opensAtLoginSwitch(), Qt::LeftButton);
    // The switch shows the state the system granted and not the click: with approval still pending
    // it stays off.
    EXPECT_FALSE(page.opensAtLoginSwitch()->isChecked());
}

TEST_F(SettingsViewTest, choosingAutomaticForAnApplicationRemovesItsRow) {
    desktop.installedApplications().install("org.gnome.TextEditor", "/usr/share/applications/te.desktop",
                                            "Text Editor");
    settings().setEncodingChoice(EncodingChoice::vniWindows, "org.gnome.TextEditor");
    // This application is not installed, so its row is named by its identifier, while the
    // installed one shows "Text Editor".
    settings().setEncodingChoice(EncodingChoice::unicode, "org.example.Atom");
    auto& page = openTab<EncodingPage>("encoding");
    ASSERT_EQ(page.applicationRows().size(), 2u);
    // Text Editor is the second row although its choice was set first, so the rows do not follow
    // the order of setting.
    auto* picker = page.applicationRows()[1]->findChild<QComboBox*>("encoding.choice");
    EXPECT_EQ(picker->accessibleName(), "Text Editor");
    EXPECT_EQ(picker->currentText(), "VNI Windows");

    choose(picker, "Tự động");
    // Choosing automatic erases the entry instead of storing "automatic" under the identifier.
    EXPECT_EQ(settings().encodingChoices().count("org.gnome.TextEditor"), 0u);
    ASSERT_EQ(page.applicationRows().size(), 1u);
    EXPECT_EQ(page.applicationRows()[0]->findChild<QComboBox*>("encoding.choice")->accessibleName(),
              "org.example.Atom");

    // A way of editing of its own keeps the row.
    choose(page.applicationRows()[0]->findChild<QComboBox*>("encoding.editing"), "Gạch chân");
    EXPECT_EQ(settings().editingChoices(),
              (std::map<std::string, EditingChoice>{{"org.example.Atom", EditingChoice::preedit}}));
    // A row lasts as long as either choice is set: the encoding is automatic again, but the
    // editing choice still holds it. Only once both are automatic does the row go and the empty
    // note appear.
    choose(page.applicationRows()[0]->findChild<QComboBox*>("encoding.choice"), "Tự động");
    ASSERT_EQ(page.applicationRows().size(), 1u);
    choose(page.applicationRows()[0]->findChild<QComboBox*>("encoding.editing"), "Tự động");
    EXPECT_TRUE(page.applicationRows().empty());
    EXPECT_TRUE(page.findChild<QWidget*>("encoding.empty")->isVisible());
}

// Each picker of every row stands under its column's title.
TEST_F(SettingsViewTest, thePerApplicationPickersLineUpUnderTheirColumnTitles) {
    // One application has only an encoding choice and the other only an editing choice, yet both
    // rows must carry both pickers.
    settings().setEncodingChoice(EncodingChoice::vniWindows, "org.example.Atom");
    settings().setEditingChoice(EditingChoice::preedit, "org.example.LongerNamedEditor");
    auto& page = openTab<EncodingPage>("encoding");
    settle();
    QWidget* titles = page.findChild<QWidget*>("encoding.columns");
    ASSERT_NE(titles, nullptr);
    ASSERT_TRUE(titles->isVisible());
    QList<QLabel*> labels = titles->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // The titles are checked before the loop because it pairs labels with pickers by position.
    EXPECT_EQ(labels[0]->text(), "Cách sửa chữ");
    EXPECT_EQ(labels[1]->text(), "Bảng mã");
    ASSERT_EQ(page.applicationRows().size(), 2u);
    for (QWidget* row : page.applicationRows())
        for (auto [name, label] :
             {std::pair{"encoding.editing", labels[0]}, std::pair{"encoding.choice", labels[1]}}) {
            auto* picker = row->findChild<QComboBox*>(name);
            // Picker and label have different parents, so their own x values cannot be compared;
            // mapTo brings both left edges into the page's coordinates.
            EXPECT_EQ(picker->mapTo(&page, QPoint(0, 0)).x(), label->mapTo(&page, QPoint(0, 0)).x()) << name;
            EXPECT_EQ(picker->width(), label->width()) << name;
        }
    // A name too long for the room the pickers leave is cut short, and whole in its tool tip.
    auto* longName = page.applicationRows()[1]->findChild<SettingsRowWidget*>()->titleLabel();
    EXPECT_TRUE(longName->text().endsWith("…")) << longName->text().toStdString();
    EXPECT_EQ(longName->toolTip(), "org.example.LongerNamedEditor");
}

TEST_F(SettingsViewTest, restoringABadFileShowsTheAlertAndChangesNothing) {
    auto& page = openTab<AdvancedPage>("advanced");
    std::filesystem::path bad = std::filesystem::path(testing::TempDir()) / "brelin-views-bad.plist";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the restore reads it.
    std::ofstream(bad) << "not a property list";
    // VNI is not the method the tests start with, so a failed restore that fell back to the
    // defaults would show.
    settings().setMethod(InputMethod::vni);
    auto before = preferences.backupData();
    // The answer has to be waiting before the click, because the panel is opened and answered
    // while the click is handled.
    desktop.dialogs().answerOpenPanel(bad);
    QTest::mouseClick(page.restoreButton(), Qt::LeftButton);
    std::filesystem::remove(bad);

    // Two alerts are expected in this order: the question before restoring, then the failure. The
    // file is already removed, so stopping here leaves nothing behind.
    ASSERT_EQ(desktop.dialogs().alerts().size(), 2u);
    EXPECT_EQ(desktop.dialogs().alerts()[0].messageText, "Khôi phục cấu hình?");
    EXPECT_EQ(desktop.dialogs().alerts()[1], (Alert{"Không khôi phục được", "Tệp không đọc được.", {}}));
    EXPECT_EQ(settings().method(), InputMethod::vni);
    // Comparing the whole backup covers every setting it holds, not only the method checked above.
    EXPECT_EQ(preferences.backupData(), before);
}

TEST_F(SettingsViewTest, aBackupIsSavedWhereTheUserChoosesAndRestoredAfterConfirmation) {
    auto& page = openTab<AdvancedPage>("advanced");
    std::filesystem::path saved = std::filesystem::path(testing::TempDir()) / "brelin-views-backup.plist";
    desktop.dialogs().answerSavePanel(saved);
    QTest::mouseClick(page.backUpButton(), Qt::LeftButton);
    EXPECT_EQ(desktop.dialogs().savePanels().back().nameFieldStringValue, "Brelin-cau-hinh.plist");

    auto* notice = static_cast<ToggleSwitch*>(button(view.get(), "Thông báo khi đổi chế độ"));
    bool before = notice->isChecked();
    // Flipping the switch after the backup makes the current value differ from the saved one;
    // otherwise the restore would have nothing to show.
    QTest::mouseClick(notice, Qt::LeftButton);
    desktop.dialogs().answerOpenPanel(saved);
    QTest::mouseClick(page.restoreButton(), Qt::LeftButton);
    std::filesystem::remove(saved);
    // Both the switch on screen and the stored preference must return to the value from before the
    // flip.
    EXPECT_EQ(notice->isChecked(), before);
    EXPECT_EQ(preferences.showsModeSwitchNotice(), before);
}

} // namespace
} // namespace brelin

namespace brelin {
namespace {

// Every tab in the fonts desktops ship, also enlarged as a 125 % text scale does: no label is cut,
// wrapped or not, and every page fits without scrolling, the window growing in height where needed.
class SettingsViewInFonts : public ViewScenario,
                            public ::testing::WithParamInterface<std::tuple<const char*, double>> {
protected:
    // The font is set before the launch, so that the window is built and sized with it.
    void SetUp() override {
        QFont font(std::get<0>(GetParam()));
        font.setPointSizeF(font_.pointSizeF() * std::get<1>(GetParam()));
        QApplication::setFont(font);
        QApplication::setPalette(lightPalette());
        launch();
        open(AppDelegate::settingsContent);
    }
    void TearDown() override { QApplication::setFont(font_); }

    // Read when the fixture is constructed, before SetUp replaces the font, so both the scaling
    // and TearDown start from the original.
    QFont font_ = QApplication::font();
};

TEST_P(SettingsViewInFonts, cutNoLabelAndScrollNoPage) {
    auto& settings = static_cast<SettingsView&>(*view);
    for (const FeatureTab& tab : FeatureCatalog::tabs()) {
        settings.select(tab);
        settle();
        for (QLabel* label : settings.page()->findChildren<QLabel*>()) {
            // Labels with a tool tip are left out because they may be cut on purpose, like a long
            // application name whose full text is in its tip.
            if (!label->isVisible() || label->text().isEmpty() || !label->toolTip().isEmpty())
                continue;
            // A wrapped label can lose lines, so its height counts. A label on one line can lose
            // its end, so its width is held against the width its text asks for.
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << tab.id << ": " << label->text().toStdString();
            else
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << tab.id << ": " << label->text().toStdString();
        }
        // Only direct children are searched, so a scroll area inside a page cannot be taken for
        // the one that holds the pages.
        auto* scroll = settings.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << tab.id << " scrolls";
    }
    // The window keeps its width, and its height where every page fits it.
    EXPECT_EQ(view->width(), SettingsView::contentWidth);
    EXPECT_GE(view->height(), SettingsView::contentHeight);
    // In DejaVu Sans at normal size the window must not grow at all. The string_view makes this a
    // comparison of text, where two const char pointers would compare addresses.
    if (std::string_view(std::get<0>(GetParam())) == "DejaVu Sans" && std::get<1>(GetParam()) == 1.0) {
        EXPECT_EQ(view->height(), SettingsView::contentHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, SettingsViewInFonts,
                         ::testing::Combine(::testing::Values("Cantarell", "Noto Sans", "DejaVu Sans"),
                                            ::testing::Values(1.0, 1.25)),
                         [](const auto& info) {
                             // Removing the spaces and adding the scale as a whole percentage
                             // gives names googletest accepts: "DejaVu Sans" at 1.25 becomes
                             // "DejaVuSans125".
                             std::string family = std::get<0>(info.param);
                             std::erase(family, ' ');
                             return family + std::to_string(int(std::get<1>(info.param) * 100));
                         });

} // namespace
} // namespace brelin
