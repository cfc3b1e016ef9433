#include <fstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "support/Harness.h"
#include "support/Process.h"

namespace {

using testing_support::RunProcess;

// The game as the player gets it: the program's own start-up makes and wires the world, with no wiring
// by the test, so a screen that the real start-up leaves unreachable fails here even when every test of
// the screen itself passes.
class WiredGameTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::filesystem::path Data() const { return dir.path() / "d"; }

    // A returning player of the third chapter, with the first guides done and a sign-in day due.
    void SeedReturningPlayer() {
        auto store = engine::PreferenceStore::Open(Data() / "prefs.sqlite3");
        ASSERT_TRUE(store);
        for (const char* key : {"GA-LoginTimes", "Weapon-98k", "RangeLevel", "ViewLevel", "ProfitLevel", "Guider1"})
            store->SetInt(key, 1);
        store->SetInt("OnlineLevel", 3);
        store->SetInt("GA-ChapterIndex", 3);
        ASSERT_TRUE(store->Flush());
    }

    testing_support::ProcessResult Play(const std::string& steps) {
        const auto script = dir.path() / "steps.script";
        std::ofstream(script) << steps;
        return RunProcess(COLOSSUS_BINARY, {"--headless", "--data-dir", Data().string(), "--seed", "7", "--clock",
                                            "2024-03-07 12:00:00", "--script", script.string()});
    }

    int Stored(const std::string& key) {
        auto store = engine::PreferenceStore::Open(Data() / "prefs.sqlite3");
        return store ? store->GetInt(key, -1) : -2;
    }
};

// Clicks wait (up to a few seconds) for their button to appear and fail the run when it never does, so
// each click below is also the check that its screen opened.
TEST_F(WiredGameTest, ADueSignInOpensTheCalendarTheOnlineGiftButtonItsPanelAndTheArmouryTheWorkshop) {
    SeedReturningPlayer();
    const auto r = Play(
        "click btn_Can\n"     // the calendar opened by itself on the due day: the claim closes it
        "click btn_Panel\n"   // the home screen's online-gift button
        "click btn_Close2\n"  // the gift list it opened
        "click btn_Shop\n"    // the armoury
        "click btn_level\n"   // the equipped rifle's page hands it to the workshop
        "click tg_2\n"        // the workshop's stability page
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(Stored("SignIn-start_day"), 1) << "the claim of the first day is stored";
}

}  // namespace
