/*
 * Drives the sections of the settings window on the simulated desktop, with no window drawn. A
 * test launches the application, acts on a section or on the settings model, then compares the
 * section's texts, the stored preferences and the dialogs that were shown. Answers to panels and
 * alerts are handed over before the action, since the action asks and carries on within one call.
 * Changes are made through the model or straight in the preferences, and the two differ: the model
 * keeps the two switch chords apart, the preferences store what they are given. Texts that need no
 * desktop are tested as plain values.
 */
#include "Brelin/Core/AboutSection.h"
#include "Brelin/Core/AdvancedSection.h"
#include "Brelin/Core/ChordPicker.h"
#include "Brelin/Core/DictionarySection.h"
#include "Brelin/Core/EncodingSection.h"
#include "Brelin/Core/GeneralSection.h"
#include "Brelin/Core/Onboarding.h"
#include "Brelin/Core/PermissionStatusRow.h"
#include "Brelin/Core/TypingSection.h"
#include "BrelinShared/DefaultsFile.h"
#include "DesktopScenario.h"

#include <fstream>

namespace brelin {
namespace {

const ChordModifiers optionShift{ChordModifiers::option, ChordModifiers::shift};

// Adds a folder for files to import, export and restore, apart from the one with the settings. Its
// name holds only the process number, so tests in one process use the same path in turn, each
// removing it at its end. Launching is left to the tests, as some start without Brelin among the
// input sources.
class SettingsWindow : public DesktopScenario {
protected:
    SettingsWindow()
        : files_(std::filesystem::path(testing::TempDir()) / ("brelin-files-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(files_);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~SettingsWindow() override {
        std::error_code ignored;
        std::filesystem::remove_all(files_, ignored);
    }

    // Usable only after launch(), as app is null until then.
    SettingsModel& settings() { return app->settings(); }

    // Writes the bytes unchanged, replacing a file of the same name. The stream is a temporary
    // that closes at the end of its statement, so the file is complete when its path is returned.
    std::filesystem::path file(const std::string& name, std::string_view bytes) {
        std::filesystem::path path = files_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Joins the title and the text of every alert shown since the test began, so that one
    // comparison covers their number, order and wording.
    std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const Alert& alert : desktop.dialogs().alerts())
            messages.push_back(alert.messageText + " | " + alert.informativeText);
        return messages;
    }
    // Builds a new section over the same settings model on each call, so a test keeps the one it
    // got to follow its search text and focus.
    ShortcutsSection shortcutsSection() {
        return ShortcutsSection(settings(), desktop.mainQueue(), desktop.dialogs());
    }

    std::filesystem::path files_;
};

TEST_F(SettingsWindow, chordPickersOfferTheSelectableChordsThenNoneAndSwitchEachOtherOff) {
    launch();
    const auto& entries = ChordPicker::entries();
    // The two extra entries are the divider and, last, the choice of no chord. This has to be an
    // ASSERT because the checks below index from the end.
    ASSERT_EQ(entries.size(), ChordModifiers::selectableChords().size() + 2);
    EXPECT_EQ(entries.front().title, ChordModifiers::selectableChords().front().title());
    EXPECT_TRUE(entries[entries.size() - 2].isDivider);
    EXPECT_EQ(entries.back(), (ChordPicker::Entry{"Không dùng", {}, false}));

    // Copied before the setter runs, because giving this chord to the method switch empties the
    // mode switch. Giving it back then empties the method switch in the same way.
    ChordModifiers modeChord = settings().modeSwitchChord();
    settings().setMethodSwitchChord(modeChord); // picked under "Đổi Telex / VNI"
    EXPECT_EQ(ChordPicker::title(settings().modeSwitchChord()), "Không dùng");
    EXPECT_TRUE(preferences.modeSwitchChord().isEmpty());
    settings().setModeSwitchChord(modeChord);
    EXPECT_EQ(ChordPicker::title(settings().methodSwitchChord()), "Không dùng");
    EXPECT_EQ(desktop.statusBar().toolTip(),
              StatusItemController::toolTip(true, modeChord)); // the status item follows at once
}

// Starts each test with a backup file and current settings that differ from it: VNI against Telex,
// no shortcuts against one, a mode chord against none. A restored value can therefore be told from
// one left alone.
class Restore : public SettingsWindow {
protected:
    void SetUp() override {
        launch();
        preferences.setMethod(InputMethod::vni);
        // Both switches on one chord: the file may hold it, and restoring must keep it.
        preferences.setModeSwitchChord(optionShift);
        // Both chords are written through the preferences, because the settings model would clear
        // the first when the second took the same keys.
        preferences.setMethodSwitchChord(optionShift);
        auto data = preferences.backupData();
        ASSERT_TRUE(data);
        backup = file("backup.plist", std::string(data->begin(), data->end()));
        settings().setMethod(InputMethod::telex);
        settings().setModeSwitchChord({});
        settings().setShortcuts({{Uuid::random(), "vn", "Việt Nam"}});
        // Changed after the backup was made, so a restore that brought the mode back with the
        // other settings would be noticed.
        preferences.setTypesVietnamese(false);
    }
    std::filesystem::path backup;
};

TEST_F(Restore, answeringCancelChangesNothing) {
    desktop.dialogs().answerOpenPanel(backup);
    // The answer is the index of a button: of "Khôi phục" (0) and "Huỷ" (1), this presses the
    // second.
    desktop.dialogs().answerAlert(1);
    AdvancedSection::restore(settings(), preferences, desktop.dialogs());
    EXPECT_EQ(desktop.dialogs().openPanels().back().allowedContentTypes,
              std::vector<std::string>{contentTypes::propertyList});
    EXPECT_EQ(
        desktop.dialogs().alerts().back(),
        (Alert{"Khôi phục cấu hình?",
               "Mọi cài đặt, gõ tắt và từ điển hiện tại sẽ được thay bằng nội dung trong tệp. Chế độ V/E "
               "đang dùng giữ nguyên.",
               {"Khôi phục", "Huỷ"}}));
    // Telex and the single shortcut are what SetUp() left after making the backup; the file holds
    // VNI and an empty list.
    EXPECT_EQ(preferences.method(), InputMethod::telex);
    EXPECT_EQ(preferences.shortcuts().size(), 1u);
}

TEST_F(Restore, aValidBackupReplacesTheSettingsButKeepsTheMode) {
    desktop.dialogs().answerOpenPanel(backup);
    AdvancedSection::restore(settings(), preferences, desktop.dialogs());
    // No answer was prepared, and the simulated dialogs went ahead with the restore by themselves.
    // The single alert shows that success brings no message of its own.
    EXPECT_EQ(desktop.dialogs().alerts().size(), 1u);
    EXPECT_EQ(settings().method(), InputMethod::vni);
    // The list is replaced, not merged: the backup was made before "vn" was added, so that
    // shortcut goes.
    EXPECT_TRUE(settings().shortcuts().empty());
    EXPECT_EQ(preferences.modeSwitchChord(), optionShift);
    EXPECT_EQ(preferences.methodSwitchChord(), optionShift);
    EXPECT_FALSE(preferences.typesVietnamese());
}

TEST_F(Restore, aRefusedFileIsExplainedAndChangesNothing) {
    desktop.dialogs().answerOpenPanel(file("bad.plist", "not a property list"));
    AdvancedSection::restore(settings(), preferences, desktop.dialogs());
    // Only the last alert is compared, so the test does not depend on whether a question came
    // before the explanation.
    EXPECT_EQ(alertMessages().back(), "Không khôi phục được | Tệp không đọc được.");
    EXPECT_EQ(settings().method(), InputMethod::telex);
}

TEST_F(SettingsWindow, aBackupIsSavedUnderItsSuggestedNameAndAFailedWriteIsReported) {
    launch();
    std::filesystem::path target = files_ / "saved.plist";
    desktop.dialogs().answerSavePanel(target);
    AdvancedSection::backUp(preferences, desktop.dialogs());
    EXPECT_EQ(desktop.dialogs().savePanels().back(),
              (SavePanel{"Brelin-cau-hinh.plist", {contentTypes::propertyList}}));
    std::string saved = contents(target);
    preferences.setMethod(InputMethod::vni);
    // The saved file is checked by what it restores, not by its bytes: the method was Telex when
    // it was saved and VNI just before this call.
    EXPECT_TRUE(preferences.restoreBackup(std::vector<std::uint8_t>(saved.begin(), saved.end())));
    EXPECT_EQ(preferences.method(), InputMethod::telex);

    // The folder does not exist, so the write has to fail. Finding exactly one alert afterwards
    // also shows that the earlier, successful save raised none.
    desktop.dialogs().answerSavePanel(files_ / "missing-folder" / "saved.plist");
    AdvancedSection::backUp(preferences, desktop.dialogs());
    ASSERT_EQ(desktop.dialogs().alerts().size(), 1u);
    EXPECT_EQ(desktop.dialogs().alerts()[0].messageText, "Không lưu được tệp");
}

TEST_F(SettingsWindow, importingReportsUnreadableAndEmptyFilesAndMergesGoodOnes) {
    launch();
    ShortcutsSection section = shortcutsSection();
    section.setQuery("x");
    // In UTF-8 the byte D2 must be followed by a continuation byte, and the t after it is not one,
    // so the file cannot be read as text.
    desktop.dialogs().answerOpenPanel(file("legacy.txt", "vn\tVi\xD2t Nam\n")); // Windows-1258
    section.importShortcuts();
    // Readable, but with nothing except a comment line, which leads to the second message and not
    // the first.
    desktop.dialogs().answerOpenPanel(file("empty.txt", "# nothing\n"));
    section.importShortcuts();
    EXPECT_EQ(alertMessages(),
              (std::vector<std::string>{
                  "Không đọc được tệp | Tệp cần là văn bản UTF-8 hoặc UTF-16.",
                  "Không tìm thấy gõ tắt nào | Mỗi dòng cần có dạng: từ tắt, phím Tab rồi nội "
                  "dung (hoặc từ tắt:nội dung).",
              }));
    // The search text "x" is cleared by an import even when it brings nothing in.
    EXPECT_EQ(section.query(), "");
    EXPECT_TRUE(settings().shortcuts().empty());

    // Begins with the UTF-8 byte order mark (EF BB BF), which must not stop the file from being
    // read. The alert count staying at two shows that a good import is silent.
    desktop.dialogs().answerOpenPanel(file("good.txt", "\xEF\xBB\xBFvn\tVi\xE1\xBB\x87t Nam\n"));
    section.importShortcuts();
    EXPECT_EQ(desktop.dialogs().alerts().size(), 2u);
    EXPECT_EQ(section.countText(), "1 mục");
    EXPECT_EQ(desktop.dialogs().openPanels().back().allowedContentTypes,
              (std::vector<std::string>{contentTypes::plainText, contentTypes::tabSeparatedText}));
}

TEST_F(SettingsWindow, anImportTooLargeToStoreIsRefusedAndTheStoredListStays) {
    launch();
    ShortcutsSection section = shortcutsSection();
    // Gives the store a list to lose; with nothing stored, the refusal could not show that the old
    // list stays.
    desktop.dialogs().answerOpenPanel(file("small.txt", "vn\tViệt Nam\n"));
    section.importShortcuts();
    std::string huge;
    // Stops at the first size above the limit. The number in each key keeps the entries distinct,
    // so the list cannot shrink by having repeated keys merged.
    for (int i = 0; huge.size() <= DefaultsFile::maximumDataSize; ++i)
        huge += "k" + std::to_string(i) + "\t" + std::string(200, 'x') + "\n";
    desktop.dialogs().answerOpenPanel(file("huge.txt", huge));
    section.importShortcuts();

    EXPECT_EQ(alertMessages(),
              (std::vector<std::string>{"Không lưu được gõ tắt | Danh sách gõ tắt sẽ quá lớn để "
                                        "lưu. Danh sách cũ được giữ nguyên."}));
    // The list shown and the list stored are both checked, since a refused import must leave the
    // two in agreement.
    EXPECT_EQ(section.countText(), "1 mục");
    ASSERT_EQ(preferences.shortcuts().size(), 1u);
    EXPECT_EQ(preferences.shortcuts()[0].expansion, "Việt Nam");
}

TEST_F(SettingsWindow, searchingIgnoresCaseDiacriticsAndSurroundingBlanks) {
    launch();
    Shortcut vn{Uuid::random(), "vn", "Việt Nam"};
    Shortcut hn{Uuid::random(), "hn", "Hà Nội"};
    // Đ does not decompose into D and a mark in Unicode, so a search that only strips combining
    // marks would not find this key with "dn".
    Shortcut dn{Uuid::random(), "ĐN", "Đà Nẵng"};
    settings().setShortcuts({vn, hn, dn});
    ShortcutsSection section = shortcutsSection();
    struct Case {
        std::string query;
        std::vector<Uuid> visible;
    };
    // A match may come from either column: "noi" finds "Hà Nội" by its expansion, "dn" finds "ĐN"
    // by its key. A query of blanks counts as none and shows all three in their stored order.
    for (const Case& c : std::vector<Case>{{"viet", {vn.id}},
                                           {"  NAM ", {vn.id}},
                                           {"noi", {hn.id}},
                                           {"dn", {dn.id}},
                                           {"   ", {vn.id, hn.id, dn.id}},
                                           {"xyz", {}}}) {
        section.setQuery(c.query);
        EXPECT_EQ(section.visibleShortcutIDs(), c.visible) << c.query;
    }
}

TEST_F(SettingsWindow, anAddedRowClearsTheSearchTakesTheFocusOnTheNextTurnAndBlankRowsDisableExport) {
    launch();
    ShortcutsSection section = shortcutsSection();
    // A blank row does not match "viet", so the new row would be hidden from the user if the
    // search stayed.
    section.setQuery("viet");
    section.addShortcut();
    EXPECT_EQ(section.query(), "");
    ASSERT_EQ(settings().shortcuts().size(), 1u);
    Uuid added = settings().shortcuts()[0].id;
    // The row exists at once but gets the focus only when the main queue next runs.
    EXPECT_EQ(section.focusedShortcutID(), std::nullopt);
    desktop.mainQueue().runPending();
    EXPECT_EQ(section.focusedShortcutID(), added);
    // The blank row is in the settings model, yet it counts neither as an entry nor as something
    // to export.
    EXPECT_FALSE(section.isExportEnabled());
    EXPECT_EQ(section.countText(), "0 mục");

    // The value comes with another random identifier, but the row keeps its own, as the stored
    // shortcut below shows. Taking the new one would cut the row off from its binding and focus.
    section.binding(added).set({Uuid::random(), "vn", "Việt Nam"});
    EXPECT_EQ(preferences.shortcuts(), (std::vector<Shortcut>{{added, "vn", "Việt Nam"}}));
    EXPECT_TRUE(section.isExportEnabled());
    std::filesystem::path target = files_ / "export.txt";
    desktop.dialogs().answerSavePanel(target);
    section.exportShortcuts();
    EXPECT_EQ(desktop.dialogs().savePanels().back().nameFieldStringValue, "Brelin-go-tat.txt");
    EXPECT_EQ(contents(target), "vn\tViệt Nam\n");

    // A binding can outlive its row. It then reads as an empty shortcut, and writing through it
    // does nothing, so a late edit cannot bring a deleted row back.
    section.removeShortcut(added);
    EXPECT_EQ(section.binding(added).get(), (Shortcut{added, "", ""}));
    section.binding(added).set({added, "gone", "gone"});
    EXPECT_TRUE(preferences.shortcuts().empty());
}

TEST_F(SettingsWindow, theKeptWordsPageRelaxesTheSpellingCheckOfTheOwnWindowOnlyWhileShown) {
    launch();
    KeyboardTap& tap = app->keyboard().tap();
    // A blank row, put there so that the end of the test can check that none is left among the
    // stored shortcuts.
    settings().setShortcuts({{Uuid::random(), "", ""}});
    {
        // Kept words may break the usual syllable rules, as "Krông" does with its initial Kr, so
        // the check is relaxed while their list is being edited. The flag belongs to the keyboard
        // tap and outlives this section, so each way of leaving the page has to reset it.
        DictionarySection section(settings(), tap);
        EXPECT_FALSE(tap.relaxesSpellingCheckInOwnWindow);
        section.setPage(DictionarySection::Page::keptWords);
        EXPECT_TRUE(tap.relaxesSpellingCheckInOwnWindow);
        WordListEditor words(settings(), desktop.mainQueue(), WordListEditor::List::keptWords);
        words.addWord();
        words.setText(settings().keptWords()[0].id, "Krông");
        EXPECT_EQ(words.countText(), "1 từ");
        section.setPage(DictionarySection::Page::literalWords);
        EXPECT_FALSE(tap.relaxesSpellingCheckInOwnWindow);
        section.setPage(DictionarySection::Page::keptWords);
        // Closes the section while the kept words are still showing, the case in which no change
        // of page would reset the flag.
        section.disappear();
    }
    EXPECT_FALSE(tap.relaxesSpellingCheckInOwnWindow);
    EXPECT_TRUE(preferences.shortcuts().empty());
    EXPECT_EQ(preferences.keptWords().size(), 1u);
}

TEST_F(SettingsWindow, thePlaygroundConvertsTheKeysOrTheMethodsExampleWithTheStoredSettings) {
    launch();
    // Works on the preferences directly: the changes below show up at the next reading, with no
    // call to refresh it.
    PlaygroundSection playground(preferences);
    EXPECT_TRUE(playground.showsExample());
    EXPECT_EQ(playground.output(), "tiếng việt");
    preferences.setMethod(InputMethod::vni);
    // The example is rewritten in the new method's keys, while its converted text stays the same.
    EXPECT_EQ(playground.placeholder(), "tie61ng vie65t");
    EXPECT_EQ(playground.output(), "tiếng việt");
    // The 2 is a grave accent, and the tone placement setting decides where it goes: on the o by
    // default, "hòa", and on the a in the modern style, "hoà".
    playground.setKeys("hoa2");
    EXPECT_FALSE(playground.showsExample());
    EXPECT_EQ(playground.output(), "hòa");
    preferences.setUsesModernTonePlacement(true);
    EXPECT_EQ(playground.output(), "hoà");
}

TEST_F(SettingsWindow, theApplicationListNamesInstalledApplicationsSortedRegardlessOfCase) {
    launch();
    desktop.installedApplications().install("com.example.zed", "/usr/share/applications/zed.desktop", "zed");
    desktop.installedApplications().install("com.example.Atom", "/usr/share/applications/atom.desktop",
                                            "Atom");
    settings().setEncodingChoice(EncodingChoice::vniWindows, "com.example.zed");
    settings().setEncodingChoice(EncodingChoice::unicode, "com.example.Atom");
    // Never installed here, so it has no name to show and is listed, and sorted, under its
    // identifier.
    settings().setEncodingChoice(EncodingChoice::unicode, "org.missing.Bravo");
    // An application with only a way of editing of its own is listed too.
    settings().setEditingChoice(EditingChoice::preedit, "com.example.Atom");
    settings().setEditingChoice(EditingChoice::inPlace, "chromium");
    using App = EncodingSection::Application;
    // The list joins the applications with an encoding choice and those with an editing choice.
    // Atom has both and appears once; chromium has only the second, so its encoding reads as
    // automatic.
    EXPECT_EQ(EncodingSection::applications(settings(), desktop.installedApplications()),
              (std::vector<App>{{"com.example.Atom", "Atom", EncodingChoice::unicode, EditingChoice::preedit},
                                {"chromium", "chromium", EncodingChoice::automatic, EditingChoice::inPlace},
                                {"org.missing.Bravo", "org.missing.Bravo", EncodingChoice::unicode},
                                {"com.example.zed", "zed", EncodingChoice::vniWindows}}));
}

TEST_F(SettingsWindow, theLoginSwitchShowsWhatTheSystemAccepted) {
    launch();
    GeneralSection section(desktop.loginItem());
    EXPECT_FALSE(section.opensAtLogin());
    section.setOpensAtLogin(true);
    EXPECT_TRUE(section.opensAtLogin());
    section.setOpensAtLogin(false);
    EXPECT_FALSE(section.opensAtLogin());
    // From here the system holds the request back, and the switch must read off: it shows the
    // login item's own state, not what was last asked of it.
    desktop.loginItem().requireApproval(true);
    section.setOpensAtLogin(true);
    EXPECT_FALSE(section.opensAtLogin());
}

TEST_F(SettingsWindow, thePermissionRowOpensTheInputSourcesAddingBrelinOnlyWhileMissing) {
    // Starts without Brelin among the input sources, so the keyboard is not active and the row
    // offers to add it.
    launch(false);
    PermissionStatusRow row{app->keyboard().isActive()};
    EXPECT_EQ(row.title(), "Cần thêm vào nguồn nhập");
    row.pressButton(desktop.inputSources());
    EXPECT_EQ(desktop.inputSources().addRequests(), 1);
    // With the permission in place, the button opens the settings but asks for nothing to be
    // added: the openings go from one to two while the requests stay at one.
    PermissionStatusRow{true}.pressButton(desktop.inputSources());
    EXPECT_EQ(desktop.inputSources().addRequests(), 1);
    EXPECT_EQ(desktop.inputSources().settingsOpened(), 2);
}

// The permission's texts name the framework that keeps the user's input methods, never the other.
TEST(PermissionTexts, nameTheFrameworkThatKeepsTheSources) {
    // Gathers the six texts that speak of the permission, including the row's caption both with
    // and without it.
    auto texts = [](InputSourceFramework framework) {
        return std::vector<std::string_view>{
            Onboarding::permissionSubtitle(framework),      Onboarding::permissionInstructions(framework),
            Onboarding::explanations(framework)[2].text,    Onboarding::openSettingsButtonTitle(framework),
            PermissionStatusRow{true, framework}.caption(), PermissionStatusRow{false, framework}.caption()};
    };
    for (std::string_view text : texts(InputSourceFramework::fcitx5)) {
        EXPECT_NE(text.find("fcitx5"), std::string_view::npos) << text;
        EXPECT_EQ(text.find("IBus"), std::string_view::npos) << text;
    }
    // Looser than for fcitx5, where each text must name its framework: here none may mention
    // fcitx5, but only the subtitle has to say IBus.
    for (std::string_view text : texts(InputSourceFramework::ibus))
        EXPECT_EQ(text.find("fcitx5"), std::string_view::npos) << text;
    EXPECT_NE(Onboarding::permissionSubtitle(InputSourceFramework::ibus).find("IBus"),
              std::string_view::npos);
}

TEST(AboutSection, showsOnlyTheFactsTheBundleHas) {
    AboutSection full{AppInfo{"Brelin", "2.1 (45)", "Nguyễn Văn A", "© 2025", "IBus 1.5 trở lên"}};
    EXPECT_EQ(full.versionText(), "Phiên bản 2.1 (45)");
    EXPECT_EQ(full.rows(), (std::vector<AboutSection::Row>{{"Thực hiện", "Nguyễn Văn A", true},
                                                           {"Yêu cầu", "IBus 1.5 trở lên", false},
                                                           {"Kiểu gõ", "Telex · VNI", false}}));
    // A missing fact removes its whole row, or the whole version text, and does not leave a label
    // with nothing after it. The row of typing methods needs nothing from the bundle and remains.
    AboutSection bare{AppInfo{"Brelin", std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    EXPECT_EQ(bare.versionText(), std::nullopt);
    EXPECT_EQ(bare.rows(), (std::vector<AboutSection::Row>{{"Kiểu gõ", "Telex · VNI", false}}));
}

TEST_F(SettingsWindow, onboardingTurnsToTheReadyStepWhenBrelinIsTheSourceInUse) {
    launch(false);
    int finished = 0;
    Onboarding onboarding(app->keyboardService(), settings(), desktop.platform(), [&] { ++finished; });
    std::vector<Onboarding::Step> steps;
    // Only changes are reported, not the step at the time of subscribing, which is why the list is
    // still empty further down.
    Subscription observation = onboarding.observeStep([&](Onboarding::Step step) { steps.push_back(step); });
    EXPECT_EQ(onboarding.step(), Onboarding::Step::permission);
    // The default button depends on the step: here it asks for the input source to be added, and
    // on the ready page it finishes the onboarding.
    onboarding.pressDefaultButton();
    EXPECT_EQ(desktop.inputSources().addRequests(), 1);

    // Listed but not in use yet: nothing would type, so the permission page stays.
    desktop.inputSources().setState({true, true, false});
    desktop.mainQueue().runPending();
    // The keyboard already counts as active at this point, so that alone must not move the
    // onboarding on.
    EXPECT_TRUE(app->keyboard().isActive());
    EXPECT_EQ(onboarding.step(), Onboarding::Step::permission);
    EXPECT_TRUE(steps.empty());

    desktop.addBrelinAsInputSource();
    EXPECT_EQ(onboarding.step(), Onboarding::Step::ready);
    EXPECT_EQ(steps, std::vector<Onboarding::Step>{Onboarding::Step::ready});
    // Switching to another source afterwards leaves the page ready.
    desktop.inputSources().setState({true, true, false});
    desktop.mainQueue().runPending();
    // The step does not go back once reached, and the list with its single entry shows that ready
    // was not announced a second time.
    EXPECT_EQ(onboarding.step(), Onboarding::Step::ready);
    EXPECT_EQ(steps, std::vector<Onboarding::Step>{Onboarding::Step::ready});
    onboarding.pressDefaultButton();
    EXPECT_EQ(finished, 1);
}

// Covers each place of the status item with and without a chord. The chord changes only the switch
// hint, where an empty one drops the part about pressing keys; the menu caption follows the place
// alone.
TEST(Onboarding, theHintsNameTheModeChordWhenThereIsOneAndWhereTheStatusItemIs) {
    const ChordModifiers chord{ChordModifiers::control, ChordModifiers::shift};
    struct Case {
        ChordModifiers chord;
        StatusItemPlace place;
        std::string switchHint;
        std::string_view menuCaption;
    };
    for (const Case& hint : std::vector<Case>{
             {{}, StatusItemPlace::tray, "Bấm icon ở khay hệ thống", "Bấm chuột phải vào icon"},
             {chord, StatusItemPlace::tray, "Bấm icon hoặc nhấn Control + Shift", "Bấm chuột phải vào icon"},
             {{},
              StatusItemPlace::inputSourceMenu,
              "Dùng menu V / E trên thanh trên cùng",
              "Bấm V hoặc E trên thanh trên cùng"},
             {chord, StatusItemPlace::inputSourceMenu,
              "Nhấn Control + Shift hoặc dùng menu V / E trên thanh trên cùng",
              "Bấm V hoặc E trên thanh trên cùng"}}) {
        EXPECT_EQ(Onboarding::switchHint(hint.chord, hint.place), hint.switchHint);
        EXPECT_EQ(Onboarding::menuRowCaption(hint.place), hint.menuCaption);
    }
    EXPECT_EQ(GeneralSection::hint(StatusItemPlace::tray),
              "Bấm icon để đổi V/E. Bấm chuột phải để đặt chế độ riêng cho ứng dụng đang dùng.");
    EXPECT_EQ(GeneralSection::hint(StatusItemPlace::inputSourceMenu),
              "Dùng menu V / E trên thanh trên cùng để đổi V/E và đặt chế độ riêng cho ứng dụng đang dùng.");
}

} // namespace
} // namespace brelin

namespace brelin {
namespace {

TEST(SettingsNavigation, anUnknownTabShowsTheFirstAndAPressedButtonSelectsItsTab) {
    // The navigation holds whatever identifier it is given. It is selectedTab() that falls back to
    // the first tab when none matches, so a stale identifier still shows a page.
    SettingsNavigation navigation{"nowhere"};
    EXPECT_EQ(navigation.selectedTab().title, "Kiểu gõ");
    navigation.select(FeatureCatalog::tab("about"));
    EXPECT_EQ(navigation.selectedTabID, "about");
    // The "about" tab is the last in the catalogue, so this check and the next also depend on the
    // order of the tabs.
    EXPECT_TRUE(navigation.isSelected(FeatureCatalog::tabs().back()));
    EXPECT_FALSE(navigation.isSelected(FeatureCatalog::tabs().front()));
}

} // namespace
} // namespace brelin
