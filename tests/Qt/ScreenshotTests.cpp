// Pictures of the notice and the open status menu, light and dark, for people to look at; each
// test also checks what the picture holds.
#include "Brelin/Core/KeycapBadge.h"
#include "Brelin/Core/ModeSwitchNotice.h"
#include "Brelin/Core/StatusItemController.h"
#include "Brelin/Qt/QtBundle.h"
#include "Brelin/Qt/QtMenus.h"
#include "Brelin/Qt/QtNoticePanel.h"
#include "Brelin/Qt/Views/ViewStyle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace brelin {
namespace {

// Makes the folder if needed and names the file after the picture and the appearance: "notice-V"
// in dark becomes "notice-V-dark.png". The suffix keeps the two runs of each parameterised test
// from overwriting each other's files.
QString screenshot(const std::string& what, bool dark) {
    QDir().mkpath(BRELIN_SCREENSHOTS);
    return QString("%1/%2-%3.png")
        .arg(BRELIN_SCREENSHOTS, QString::fromStdString(what), dark ? "dark" : "light");
}

// For light, no role is set, so the menu keeps the colours it would have had anyway; only dark
// needs colours of its own.
QPalette palette(bool dark) {
    QPalette palette;
    if (!dark)
        return palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 42));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(60, 110, 200));
    // Setting a role without a group writes it for every group, the disabled one included. The
    // grey for disabled text therefore has to come after the whites above, or they would overwrite
    // it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(130, 130, 134));
    return palette;
}

// Whether some pixel of the picture is close to `color`.
bool contains(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by at most 11, which leaves room for blending and rounding:
            // a red of 100 accepts 89 to 111. The alpha bound leaves out the see-through pixels of
            // soft edges, whose colour says little.
            if (std::abs(pixel.red() - color.red()) < 12 && std::abs(pixel.green() - color.green()) < 12 &&
                std::abs(pixel.blue() - color.blue()) < 12 && pixel.alpha() > 200)
                return true;
        }
    return false;
}

class Screenshots : public ::testing::TestWithParam<bool> {};

TEST_P(Screenshots, TheNoticeShowsTheKeycapOfTheNewMode) {
    bool dark = GetParam();
    for (bool vietnamese : {true, false}) {
        NoticeCardView view;
        view.setDark(dark);
        view.setCard(ModeSwitchNotice::card(ModeSwitchNotice::Mode{vietnamese}));
        // `grab` renders the widget without showing it. The size of the image counts device
        // pixels, so the 180 by 120 expected below holds at a scale factor of 1.
        QImage image = view.grab().toImage();
        EXPECT_EQ(image.size(), QSize(180, 120));
        EXPECT_EQ(view.windowTitle(), vietnamese ? "Tiếng Việt" : "Tiếng Anh");
        // The expected colours come from the same style the mode stands for, so a card with the
        // other mode's keycap fails as long as the two styles differ in rim or face.
        const KeycapBadge::Style& style =
            vietnamese ? KeycapBadge::Style::vietnamese() : KeycapBadge::Style::english();
        EXPECT_TRUE(contains(image, ViewStyle::color(style.rim, QPalette())));
        EXPECT_TRUE(contains(image, ViewStyle::color(style.face, QPalette())));
        // The corners stay clear: the card is rounded on a transparent window.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        ASSERT_TRUE(image.save(screenshot(vietnamese ? "notice-V" : "notice-E", dark)));
    }
}

TEST_P(Screenshots, TheStatusMenuShowsItsItemsWithCheckMarks) {
    bool dark = GetParam();
    // The checks below go by position, with separators counted: 0 and 1 are the languages, 2 a
    // separator, 6 the disabled item, 7 the submenu, and 10 the last command, 11 in all. Adding or
    // moving an item here means renumbering them.
    Menu menu;
    menu.items.push_back(MenuItem::command("Tiếng Việt (V)", [] {}));
    menu.items.back().isChecked = true;
    menu.items.push_back(MenuItem::command("English (E)", [] {}));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(MenuItem::command("Telex", [] {}));
    menu.items.back().isChecked = true;
    menu.items.push_back(MenuItem::command("VNI", [] {}));
    menu.items.push_back(MenuItem::separator());
    MenuItem disabled = MenuItem::command("Bảng mã cho Văn bản", nullptr);
    disabled.isEnabled = false;
    menu.items.push_back(disabled);
    auto conversions = std::make_shared<Menu>();
    conversions->items.push_back(MenuItem::command("TCVN3 (ABC) → Unicode", [] {}));
    menu.items.push_back(MenuItem::holding("Chuyển mã clipboard", conversions));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(MenuItem::command("Cài đặt…", [] {}));
    menu.items.push_back(MenuItem::command("Thoát Brelin", [] {}));

    // The caller owns the menu that `build` returns, hence the smart pointer.
    std::unique_ptr<QMenu> shown(QtMenus::build(menu));
    shown->setPalette(palette(dark));
    QList<QAction*> actions = shown->actions();
    ASSERT_EQ(actions.size(), 11);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_FALSE(actions[6]->isEnabled());
    ASSERT_NE(actions[7]->menu(), nullptr);
    EXPECT_EQ(actions[7]->menu()->actions().front()->text(), "TCVN3 (ABC) → Unicode");
    // The menu is never popped up, so nothing has laid it out yet; it takes its natural size here
    // before it is grabbed.
    shown->adjustSize();
    ASSERT_TRUE(shown->grab().toImage().save(screenshot("status-menu", dark)));
}

// Undoes the sRGB curve for each channel and weighs the results by how bright the eye finds them.
// The weights add up to 1, so black gives 0 and white gives 1.
double relativeLuminance(const QColor& color) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The contrast ratio of the opaque pixel of `icon` that stands out most from `panel`.
double strongestContrast(const QImage& icon, const QColor& panel) {
    double panelLuminance = relativeLuminance(panel);
    // 1 is the lowest ratio there is, that of a colour against itself. An icon without one opaque
    // pixel therefore returns 1 and fails the limit of 3 instead of passing unnoticed.
    double best = 1;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            QColor pixel = icon.pixelColor(x, y);
            // A pixel that lets the panel through is seen as a mixture, so its own colour would
            // give a contrast nobody sees.
            if (pixel.alpha() < 250)
                continue;
            double luminance = relativeLuminance(pixel);
            double low = std::min(luminance, panelLuminance);
            double high = std::max(luminance, panelLuminance);
            // The brighter of the two goes on top, so the ratio is the same for a dark icon on a
            // light panel and the reverse. White against black gives (1 + 0.05) / (0 + 0.05) = 21,
            // the highest value; the 0.05 also keeps the division away from zero.
            best = std::max(best, (high + 0.05) / (low + 0.05));
        }
    return best;
}

// The tray icons as a panel shows them: each size the panels of common desktops use, on a light and a
// dark panel. One design serves both: the saturated rim outlines the keycap on a light panel and the
// pale face on a dark one.
TEST_P(Screenshots, TheTrayIconsStandOutOnThePanel) {
    bool dark = GetParam();
    QColor panel = dark ? QColor(36, 36, 38) : QColor(236, 236, 238);
    constexpr int sides[] = {16, 22, 24, 32};
    // Two icon names, each taking 16 + 22 + 24 + 32 = 94 pixels of icons and four steps of 8, make
    // 2 * 126 = 252 pixels. Starting at 8, the last icon covers 220 to 251 and just fits. A change
    // to `sides` has to be made here too.
    QImage strip(2 * (16 + 22 + 24 + 32 + 4 * 8), 40, QImage::Format_ARGB32);
    strip.fill(panel);
    QPainter painter(&strip);
    int x = 8;
    for (std::string_view name : {"ModeVietnamese", "ModeEnglish"})
        for (int side : sides) {
            QPixmap icon = QtBundle::icon(name).pixmap(side, side);
            // `QIcon` may hand back a smaller pixmap than the one asked for, so this catches an
            // icon that lacks one of the larger sizes.
            EXPECT_EQ(icon.size(), QSize(side, side));
            EXPECT_GE(strongestContrast(icon.toImage(), panel), 3.0) << name << " at " << side;
            // Centres the icon in the strip's height of 40: a side of 16 starts at 12, a side of
            // 32 at 4.
            painter.drawPixmap(x, (40 - side) / 2, icon);
            x += side + 8;
        }
    // The painter lets go of the image before the image is saved.
    painter.end();
    ASSERT_TRUE(strip.save(screenshot("tray-icons", dark)));
}

// The parameter is `dark`, so `false` runs as "Light" and `true` as "Dark".
INSTANTIATE_TEST_SUITE_P(Appearance, Screenshots, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Dark" : "Light");
                         });

TEST(QtMenus, ChoosingAnItemRunsItsAction) {
    int chosen = 0;
    Menu menu;
    menu.items.push_back(MenuItem::command("Gõ tắt", [&] { ++chosen; }));
    std::unique_ptr<QMenu> shown(QtMenus::build(menu));
    // `trigger` runs the connected action before it returns, so the count can be read without an
    // event loop.
    shown->actions().front()->trigger();
    EXPECT_EQ(chosen, 1);
}

} // namespace
} // namespace brelin
