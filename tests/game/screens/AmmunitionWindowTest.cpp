#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Texture.h"
#include "game/data/Archives.h"
#include "support/Harness.h"
#include "support/Process.h"
#include "support/XvfbDisplay.h"

namespace {

using testing_support::RunProcess;

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::Texture& image, int x, int y) {
    const std::uint32_t p = image.PixelAt(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}
// How many pixels of the box (fractions of the image, y down) pass `test`.
int Count(const engine::Texture& image, float x0, float y0, float x1, float y1, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = static_cast<int>(y0 * image.height()); y < static_cast<int>(y1 * image.height()); ++y)
        for (int x = static_cast<int>(x0 * image.width()); x < static_cast<int>(x1 * image.width()); ++x)
            if (test(At(image, x, y))) ++n;
    return n;
}

// The armoury's ammunition tab as a player reaches it in the window: the home screen's shop button,
// then the tab; the first screenshot is the page the tab opens on (the calendar's golden round, turning
// in its showcase), the second the first page after a swipe (three types shown, six locked).
TEST(AmmunitionWindowTest, TheAmmunitionTabDrawsItsTurningModelAndItsSlots) {
    testing_support::XvfbDisplay display(1280, 1024);
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    testing_support::TempDir dir;
    const auto data = dir.path() / "data";
    const std::vector<std::string> clock = {"--data-dir", data.string(), "--clock", "2026-05-01 12:00:00", "--seed", "1"};
    // The first start of the installation (its starting inventory), then a player in chapter 3, where
    // the shop button shows and the day's calendar greets them, to whom three types have been presented.
    std::vector<std::string> headless = {"--headless", "--frames", "30"};
    headless.insert(headless.end(), clock.begin(), clock.end());
    ASSERT_EQ(RunProcess(COLOSSUS_BINARY, headless).status, 0);
    {
        auto store = engine::PreferenceStore::Open(data / "prefs.sqlite3");
        store->SetInt("GA-ChapterIndex", 3);
        store->SetInt(game::Archives::CountKey(game::ArchivesType::Bullet, "level"), 3);
        ASSERT_TRUE(store->Flush());
    }
    const auto opening = dir.path() / "ammo.png";
    const auto first = dir.path() / "ammo_page0.png";
    // Clicks wait for their control; the waits let the page settle (its scroll to the opening page,
    // the glide after the swipe).
    std::ofstream(dir.path() / "script.txt") << "click btn_Close\n"  // the day's calendar
                                                "click btn_Shop\n"
                                                "click toggle_Bullet\n"
                                                "wait 2\n"
                                                "screenshot "
                                             << opening.string()
                                             << "\n"
                                                "press 0.3 0.68\n"
                                                "drag 0.9 0.68\n"
                                                "release\n"
                                                "wait 0.8\n"
                                                "screenshot "
                                             << first.string() << "\nquit\n";
    std::vector<std::string> window = {"--window", "540x960", "--script", (dir.path() / "script.txt").string()};
    window.insert(window.end(), clock.begin(), clock.end());
    auto r = RunProcess(COLOSSUS_BINARY, window);
    ASSERT_EQ(r.status, 0) << r.err;

    std::string error;
    auto shot = engine::Texture::LoadFile(opening, "ammo", error);
    ASSERT_TRUE(shot) << error;
    EXPECT_NEAR(static_cast<double>(shot->width()) / shot->height(), 0.5625, 0.02);
    const auto golden = [](Rgb c) { return c.r > 170 && c.g > 120 && c.b < 110 && c.r > c.b + 80; };
    // The showcase holds the golden round's model, drawn into the page.
    EXPECT_GT(Count(*shot, 0.3f, 0.28f, 0.7f, 0.45f, golden), 400);
    // The dots under the slots: the second one lit, for the page shown.
    const auto lit = [](Rgb c) { return c.r > 235 && c.g > 165 && c.g < 195 && c.b < 30; };
    EXPECT_GT(Count(*shot, 0.51f, 0.85f, 0.55f, 0.88f, lit), 20);
    EXPECT_LT(Count(*shot, 0.45f, 0.85f, 0.49f, 0.88f, lit), 5);

    auto page = engine::Texture::LoadFile(first, "ammo0", error);
    ASSERT_TRUE(page) << error;
    // Six lock covers (yellow padlock bodies) below the three shown types on the first page.
    const auto lockRows = Count(*page, 0.1f, 0.66f, 0.9f, 0.85f, lit);
    const auto topRow = Count(*page, 0.1f, 0.55f, 0.9f, 0.64f, lit);
    EXPECT_GT(lockRows, 6 * 150);
    EXPECT_LT(topRow, lockRows / 4) << "the first row shows types, not locks";
}

}  // namespace
