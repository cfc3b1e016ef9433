#include <fstream>

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Texture.h"
#include "support/Harness.h"
#include "support/Process.h"
#include "support/XvfbDisplay.h"

namespace {

using testing_support::RunProcess;

// Pixels of a rectangle (from the top-left corner) that look like the model's wooden stock: red above
// green above blue, with some blue (the interface's oranges have none).
int WoodPixels(const engine::Texture& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = image.PixelAt(x, y);
            const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xFF),
                      b = static_cast<int>((p >> 8) & 0xFF);
            if (r > 70 && r > g + 12 && g > b + 8 && b > 30) ++n;
        }
    return n;
}

// A player of the third chapter with gold opens the armoury from the home screen, takes the equipped
// rifle to the workshop and buys a stability level: the window shows the rifle's upgrade model and the
// purchase is stored.
TEST(WorkshopWindowTest, TheWorkshopShowsTheWeaponModelAndStoresAPurchase) {
    testing_support::XvfbDisplay display(1280, 1024);
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    testing_support::TempDir dir;
    const auto data = dir.path() / "d";
    {
        auto store = engine::PreferenceStore::Open(data / "prefs.sqlite3");
        for (const char* key : {"GA-LoginTimes", "Weapon-98k", "RangeLevel", "ViewLevel", "ProfitLevel", "Guider1"})
            store->SetInt(key, 1);
        store->SetInt("OnlineLevel", 3);
        store->SetInt("GA-ChapterIndex", 3);
        store->SetInt("Currency_Gold", 5000);
        ASSERT_TRUE(store->Flush());
    }
    const auto before = dir.path() / "workshop.png";
    const auto after = dir.path() / "bought.png";
    const auto script = dir.path() / "workshop.script";
    // Clicks wait for their button, so only the animations need waits.
    std::ofstream(script) << "click btn_Close\n"  // the day's sign-in calendar
                             "click btn_Shop\n"
                             "click btn_level\n"
                             "wait 0.3\n"
                             "screenshot " << before.string() << "\n"
                             "click tg_2\n"
                             "click btn_up_gold\n"
                             "wait 0.6\n"
                             "screenshot " << after.string() << "\n"
                             "quit\n";
    auto r = RunProcess(COLOSSUS_BINARY, {"--window", "540x960", "--data-dir", data.string(), "--clock",
                                          "2024-03-07 12:00:00", "--script", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& shot : {before, after}) {
        SCOPED_TRACE(shot.filename().string());
        std::string error;
        auto image = engine::Texture::LoadFile(shot, "shot", error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width(), 540);
        ASSERT_EQ(image->height(), 960);
        // The model stage spans the upper quarter of the screen; the rifle's stock lies in it.
        EXPECT_GT(WoodPixels(*image, 30, 110, 510, 360), 300);
    }
    auto store = engine::PreferenceStore::Open(data / "prefs.sqlite3");
    EXPECT_EQ(store->GetInt("WeaponACC-Stability_98k"), 1);
    EXPECT_EQ(store->GetInt("Currency_Gold"), 4850);
}

}  // namespace
