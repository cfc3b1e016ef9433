#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/data/AnalyseTools.h"
#include "game/data/ConfigManager.h"
#include "game/data/DataTest.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MoneyManager.h"

using namespace game;

namespace {

enum class Death { Exit, Kill };

// Runs `body` in a child on a store in `file`; the child dies (by _exit or SIGKILL) just before its
// `dieAt`-th write or commit reaches the file, or, with dieAt 0, finishes and writes how many write
// points it passed into `countFile`. Returns the child's wait status.
int RunChild(engine::World& world, const std::filesystem::path& file, int dieAt, Death death,
             const std::filesystem::path& countFile, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // No gtest assertions here: the child reports through its fate only.
        world.SetPreferenceStore(engine::PreferenceStore::Open(file));
        engine::PreferenceStore* store = world.prefs();
        if (!store || !store->IsPersistent()) _exit(3);
        int passed = 0;
        store->SetWriteObserver([&](std::string_view) {
            if (++passed != dieAt) return;
            if (death == Death::Kill) kill(getpid(), SIGKILL);
            _exit(0);
        });
        body();
        store->SetWriteObserver({});
        std::ofstream(countFile) << passed;
        _exit(0);  // skips every destructor, like a crash right after the work
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Every write point of first login and of a purchase, killed or exited at each in turn: the store
// always holds all of the change or none of it, and the next start neither grants twice nor sends a
// once-event twice.
class CrashSafetyTest : public data_test::DataTest, public ::testing::WithParamInterface<Death> {
protected:
    std::filesystem::path File() const { return dir.path() / "prefs.sqlite3"; }
    std::filesystem::path CountFile() const { return dir.path() / "count"; }
    void Fresh() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(File().string() + suffix, ec);
        std::ofstream(dir.path() / engine::AnalyticsService::kFileName, std::ios::trunc);
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& name : EventNames())
            n += name == event;
        return n;
    }
    // The state of the file as a fresh connection sees it.
    struct Seen {
        bool any = false, all = true;
    };
    Seen Look(const std::vector<std::pair<std::string, int>>& ints) {
        auto store = engine::PreferenceStore::Open(File());
        Seen seen;
        for (const auto& [key, value] : ints) {
            const bool has = store->HasKey(key) && store->GetInt(key, -1) == value;
            seen.any = seen.any || store->HasKey(key);
            seen.all = seen.all && has;
        }
        return seen;
    }
};

void FirstLogin() {
    GameManager::ResetProcessState();
    GameManager::Inst();
}

const std::vector<std::pair<std::string, int>> kGrant = {
    {"Currency_Gold", 200},  {"Weapon-98k", 1},         {"Bullet-bullet_0", 1}, {"WeaponDebris-rpg", 40},
    {"WeaponDebris-det", 1}, {"ViewLevel", 1},          {"GA-LoginTimes", 1},   {"GA-ChapterIndex", 1},
    {"LoginTimes-GameScene", 1}};

TEST_P(CrashSafetyTest, FirstLoginIsAllOrNothingAtEveryWritePoint) {
    Fresh();
    const int clean = RunChild(world, File(), 0, GetParam(), CountFile(), FirstLogin);
    ASSERT_TRUE(WIFEXITED(clean) && WEXITSTATUS(clean) == 0) << clean;
    int points = 0;
    std::ifstream(CountFile()) >> points;
    ASSERT_GT(points, 20) << "every grant and bookkeeping write is a write point";

    for (int k = 1; k <= points; ++k) {
        SCOPED_TRACE("died before write point " + std::to_string(k) + " of " + std::to_string(points));
        Fresh();
        RunChild(world, File(), k, GetParam(), CountFile(), FirstLogin);
        const Seen after = Look(kGrant);
        EXPECT_TRUE(!after.any || after.all) << "a part of the first login survived";
        EXPECT_EQ(Count("LoginTimes-GameScene"), 0) << "no event before its commit";

        // The next start: the grant exactly once, the once-event exactly once.
        const int next = RunChild(world, File(), 0, GetParam(), CountFile(), FirstLogin);
        ASSERT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << next;
        const Seen done = Look(kGrant);
        EXPECT_TRUE(done.all) << "granted once, with the day counted";
        EXPECT_EQ(Count("LoginTimes-GameScene"), 1);
        EXPECT_EQ(Count("Unlock_98k"), 1);
    }
}

// A purchase spends and grants in one commit.
void Purchase() {
    GameManager::ResetProcessState();
    GameManager::Inst();
    MoneyManager::Instance()->Buy(MoneyType::Gold, 150, "test", [] {
        Archives::AddArchive(ArchivesType::Weapon, "awm", "test");
        Archives::AddArchiveCount(ArchivesType::RangeLevel, 1, "test");
    });
}

TEST_P(CrashSafetyTest, APurchaseIsAllOrNothingAtEveryWritePoint) {
    Fresh();
    // The installation exists first; only the purchase is under test.
    const int setup = RunChild(world, File(), 0, GetParam(), CountFile(), FirstLogin);
    ASSERT_TRUE(WIFEXITED(setup) && WEXITSTATUS(setup) == 0) << setup;
    const std::filesystem::path base = dir.path() / "base.sqlite3";
    ASSERT_TRUE(Look(kGrant).all);
    std::filesystem::copy_file(File(), base);

    const int clean = RunChild(world, File(), 0, GetParam(), CountFile(), Purchase);
    ASSERT_TRUE(WIFEXITED(clean) && WEXITSTATUS(clean) == 0) << clean;
    ASSERT_TRUE(Look({{"Currency_Gold", 50}, {"Weapon-awm", 1}, {"RangeLevel", 2}}).all);
    int points = 0;
    std::ifstream(CountFile()) >> points;
    ASSERT_GT(points, 3);

    for (int k = 1; k <= points; ++k) {
        SCOPED_TRACE("died before write point " + std::to_string(k) + " of " + std::to_string(points));
        std::error_code ec;
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::remove(File().string() + suffix, ec);
        std::filesystem::copy_file(base, File(), std::filesystem::copy_options::overwrite_existing);
        RunChild(world, File(), k, GetParam(), CountFile(), Purchase);
        const bool bought = Look({{"Currency_Gold", 50}, {"Weapon-awm", 1}, {"RangeLevel", 2}}).all;
        const bool untouched = Look({{"Currency_Gold", 200}, {"RangeLevel", 1}}).all &&
                               !Look({{"Weapon-awm", 1}}).any;
        EXPECT_TRUE(bought || untouched) << "half a purchase survived";
    }
}

// A once-event's mark is committed before the event leaves, so a kill right after the send cannot
// send it again; inside a transaction the event waits for the commit.
TEST_F(CrashSafetyTest, AOnceMarkIsDurableBeforeItsEventIsSent) {
    Fresh();
    world.SetPreferenceStore(engine::PreferenceStore::Open(File()));
    AnalyseTools::Send("BulletUnlockPanel", "open", true);
    ASSERT_EQ(Count("BulletUnlockPanel-open"), 1);
    EXPECT_TRUE(Look({{"BulletUnlockPanel-open", 1}}).all) << "committed by the time it was sent";

    {
        GamePlayerPrefs::Transaction transaction;
        AnalyseTools::Send("Probe", "once", true);
        AnalyseTools::Send("Probe", "plain", false);
        EXPECT_EQ(Count("Probe-once"), 0);
        EXPECT_EQ(Count("Probe-plain"), 0);
        EXPECT_FALSE(Look({{"Probe-once", 1}}).any);
    }
    EXPECT_EQ(Count("Probe-once"), 1);
    EXPECT_EQ(Count("Probe-plain"), 1);
    EXPECT_TRUE(Look({{"Probe-once", 1}}).all);
}

INSTANTIATE_TEST_SUITE_P(Death, CrashSafetyTest, ::testing::Values(Death::Exit, Death::Kill),
                         [](const ::testing::TestParamInfo<Death>& info) {
                             return info.param == Death::Kill ? std::string("SigKill") : std::string("Exit");
                         });

}  // namespace
