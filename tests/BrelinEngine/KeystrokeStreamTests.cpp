#include "tests/BrelinEngine/EngineTestSupport.h"
#include "tests/BrelinEngine/TypingModel.h"

#include <gtest/gtest.h>

#include <random>

using namespace brelin;

// Random key streams under every method, encoding, deletion style and the options that change what
// the composer does: the text the application ends up with always agrees with the processor.
TEST(KeystrokeStreams, TheApplicationTextAlwaysEndsWithWhatIsShown) {
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> stream(40 + random() % 80);
        for (uint8_t& byte : stream)
            byte = static_cast<uint8_t>(random());
        Configuration config = brelin::testing::configuration([&](Configuration& c) {
            c.method = round % 2 ? InputMethod::vni : InputMethod::telex;
            c.checksSpelling = round % 3 != 0;
            c.usesModernTonePlacement = round % 5 == 0;
            c.cancelsMarkOnRepeat = round % 7 != 0;
            c.bracketsTypeHornedVowels = round % 4 == 0;
            c.capitalizesSentences = round % 6 == 0;
            c.shortcuts = ShortcutTable(ShortcutTable::Pairs{{"vn", "Việt Nam"}, {"ko", "không"}});
        });
        auto encoding = round % 4 < 2 ? OutputEncoding::unicode : OutputEncoding::vniWindows;
        auto deletion = round % 8 < 4 ? DeletionStyle::backspace : DeletionStyle::selectThenBackspace;
        EXPECT_EQ(brelin::testing::checkTypingStream(stream, encoding, deletion, config), "")
            << "round " << round;
    }
}
