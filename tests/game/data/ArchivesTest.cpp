/*
 * Tests the store of item counts, signs and items in use, which lives in the preferences under
 * composed string keys. A count change passes through several stages: the value is written,
 * callbacks registered for the category and the item run, and an analytics event is sent. The
 * tests read all three sides: the preferences directly, the callbacks through recorded names, and
 * the events through the fixture. Later tests cover callbacks that fail, change the list or
 * outlive their target, and stored counts outside the normal range.
 */
#include "game/data/Archives.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "game/data/DataTest.h"

using game::ActionType;
using game::Archives;
using game::ArchivesType;

namespace {

class ArchivesTest : public data_test::DataTest {
protected:
    std::vector<std::string> fired;
    // Only its address matters: callbacks are registered and removed by the pointer given as their
    // owner.
    int owner = 0;  // identifies this test's subscriptions

    void Watch(const std::string& eventKey) {
        // The key is captured by copy, because the callback runs long after the argument is gone.
        Archives::AddCallback(eventKey, &owner, [this, eventKey] { fired.push_back(eventKey); });
    }
};

TEST_F(ArchivesTest, KeysFollowTheGrammar) {
    EXPECT_EQ(Archives::CountKey(ArchivesType::Weapon, "98k"), "Weapon-98k");
    EXPECT_EQ(Archives::TotalKey(ArchivesType::SceneKill), "SceneKill");
    EXPECT_EQ(Archives::UseKey(ArchivesType::Weapon), "Use-Weapon");
    // The action follows the type without a dash in a use key, while a sign key has one. These
    // strings are the names under which saved data is found, so changing them would lose existing
    // values.
    EXPECT_EQ(Archives::UseKey(ArchivesType::Weapon, ActionType::WeaponTryUse), "Use-WeaponWeaponTryUse");
    EXPECT_EQ(Archives::SignKey(ArchivesType::SceneStyle, ActionType::NowSceneStyle),
              "Sign-SceneStyle-NowSceneStyle");

    // Written past Archives on purpose, to show that its getters read the same keys the functions
    // above build.
    prefs().SetInt("Weapon-98k", 4);
    prefs().SetInt("SceneKill", 9);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::Weapon, "98k", 0), 4);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::SceneKill, 0), 9);
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::NowSceneStyle, "0"), "0");
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NowSceneStyle, "2");
    EXPECT_EQ(prefs().GetString("Sign-SceneStyle-NowSceneStyle"), "2");
    Archives::SignArchive(ArchivesType::SignIn, ActionType::LastSignInTime, 20240307);
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::SignIn, ActionType::LastSignInTime, 0), 20240307);
    EXPECT_TRUE(fired.empty());
}

TEST_F(ArchivesTest, ACountChangeWritesFlushesFiresCategoryThenItemThenReports) {
    // A second connection sees only committed rows, so it tells whether the write was flushed.
    const auto file = dir.path() / "prefs.db";
    // The store has to be a file here, so that the callback can open it a second time.
    world.SetPreferenceStore(engine::PreferenceStore::Open(file));
    std::vector<std::string> seen;
    Archives::AddCallback(ArchivesType::Weapon, &owner, [&] {
        auto other = engine::PreferenceStore::Open(file);
        seen.push_back("category sees " + std::to_string(other->GetInt("Weapon-98k")));
        // Runs inside the callback, at a moment when the count is already written but its event
        // must not exist yet.
        EXPECT_TRUE(Events().empty()) << "the report comes after the callbacks";
    });
    Archives::AddCallback(ArchivesType::Weapon, "98k", &owner, [&] { seen.push_back("item"); });

    EXPECT_EQ(Archives::AddArchiveCount(ArchivesType::Weapon, "98k", 3, "test"), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"category sees 3", "item"}));
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].dump(),
              R"({"receiver":"engine","event":"Weapon","params":{"key":"98k","from":"test","count":3}})");
}

TEST_F(ArchivesTest, EveryCountOperationFiresAndReportsAsDocumented) {
    // Both the category key and the item key are watched, so the recorded list shows which of them
    // each operation fires and in what order.
    Watch("SceneKill");
    Watch("SceneKill-SceneKill");
    Watch("Bullet");
    Watch("Bullet-rocket");

    EXPECT_EQ(Archives::AddArchiveCount(ArchivesType::SceneKill, 4, "kill"), 4);
    EXPECT_EQ(Archives::SetArchiveCount(ArchivesType::SceneKill, 7, "kill"), 7);
    // For a total, add and set fire just "SceneKill", but this call also fires
    // "SceneKill-SceneKill", with the type's name in the place of the item. Its event has no
    // "from" field.
    Archives::ExpendAllArchiveItem(ArchivesType::SceneKill);
    // The default of -1 tells a stored zero from a missing key: using up a count leaves 0 behind
    // and does not remove the entry.
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::SceneKill, -1), 0);
    EXPECT_EQ(Archives::SetArchiveCount(ArchivesType::Bullet, "rocket", 5, "shop"), 5);
    // The count goes 5, still 5 after the refused 6, then 3, then 0. The refused call must fire no
    // callback and send no event, so Bullet has three pairs of callbacks and three events.
    Archives::ExpendArchiveItem(ArchivesType::Bullet, "rocket", 6, "fire");  // more than held: nothing
    Archives::ExpendArchiveItem(ArchivesType::Bullet, "rocket", 2, "fire");
    Archives::ExpendAllArchiveItem(ArchivesType::Bullet, "rocket", "fire");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::Bullet, "rocket", -1), 0);

    EXPECT_EQ(fired, (std::vector<std::string>{"SceneKill", "SceneKill", "SceneKill", "SceneKill-SceneKill",
                                               "Bullet", "Bullet-rocket", "Bullet", "Bullet-rocket", "Bullet",
                                               "Bullet-rocket"}));
    std::vector<std::string> params;
    for (const auto& e : Events())
        params.push_back(e["event"].get<std::string>() + " " + e["params"].dump());
    EXPECT_EQ(params, (std::vector<std::string>{
                          R"(SceneKill {"key":"SceneKill","from":"kill","count":4})",
                          R"(SceneKill {"key":"SceneKill","from":"kill","count":7})",
                          R"(SceneKill {"key":"SceneKill","action":"完全消耗"})",
                          R"(Bullet {"key":"rocket","from":"shop","count":5})",
                          R"(Bullet {"key":"rocket","from":"fire","action":"消耗使用"})",
                          R"(Bullet {"key":"rocket","from":"fire","action":"完全消耗"})",
                      }));
}

TEST_F(ArchivesTest, AddArchiveUnlocksOnceAndUseNeedsOwnership) {
    Watch("Weapon");
    EXPECT_FALSE(Archives::UseArchiveItem(ArchivesType::Weapon, "awm"));
    Archives::AddArchive(ArchivesType::Weapon, "awm", "shop");
    // The second add finds the item owned and changes nothing: no callback, no event, and the
    // count stays at 1.
    Archives::AddArchive(ArchivesType::Weapon, "awm", "shop");
    EXPECT_EQ(fired.size(), 1u) << "an owned item fires nothing";
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::Weapon, "awm", 0), 1);
    EXPECT_TRUE(Archives::UseArchiveItem(ArchivesType::Weapon, "awm"));
    // The last argument is the default for when nothing is in use, so getting "awm" shows that the
    // choice was stored.
    EXPECT_EQ(Archives::GetUseingArchiveItem(ArchivesType::Weapon, "98k"), "awm");
    // A trial use has a key of its own, so it is kept apart from the normal choice under
    // "Use-Weapon".
    EXPECT_TRUE(Archives::UseArchiveItem(ArchivesType::Weapon, ActionType::WeaponTryUse, "awm"));
    EXPECT_EQ(prefs().GetString("Use-WeaponWeaponTryUse"), "awm");
    EXPECT_EQ(fired.size(), 1u) << "using an item is not a count change";

    const auto events = Events();
    // One unlock gives two events, and the two successful uses give one each. The failed use at
    // the start gives none.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].dump(), R"({"receiver":"engine","event":"Unlock_awm","params":null})");
    EXPECT_EQ(events[1]["params"].dump(), R"({"key":"awm","from":"shop","action":"unlock"})");
    EXPECT_EQ(events[2]["event"], "Use_awm");
    EXPECT_EQ(events[3]["event"], "Use_awm");
    Archives::DeleteArchive(ArchivesType::Weapon, "awm");
    EXPECT_FALSE(Archives::IsHaveArchive(ArchivesType::Weapon, "awm"));
    EXPECT_EQ(Events().size(), 4u) << "deleting reports nothing";
}

TEST_F(ArchivesTest, DispatchSurvivesAFailingTargetAndChangesApplyToTheNextOne) {
    testing_support::LogCapture log;
    int other = 0;
    std::vector<std::string> calls;
    Archives::AddCallback("Online", &owner, [&] { calls.push_back("first"); });
    Archives::AddCallback("Online", &other, [&] {
        calls.push_back("throws");
        // Registered while the dispatch is running, so it must wait for the next one; "added" is
        // therefore missing from the first list.
        Archives::AddCallback("Online", &other, [&] { calls.push_back("added"); });
        throw std::runtime_error("boom");
    });
    Archives::AddCallback("Online", &owner, [&] {
        calls.push_back("third");
        // Removes the owner's most recent callback, which is this very one, so "first" stays
        // registered although it has the same owner.
        Archives::RemoveCallback("Online", &owner);
    });
    Archives::DoCallback("Online");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "throws", "third"}));
    // The exception is caught and logged for the one callback, and the dispatch goes on to
    // "third".
    EXPECT_TRUE(log.Contains("回调异常"));

    calls.clear();
    Archives::RemoveCallback("Online", &other);  // the most recent one of `other`: "added"
    Archives::DoCallback("Online");
    // The throwing callback has registered "added" again during this dispatch, so the other owner
    // has two entries at this point.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "throws"}));

    // Takes away both entries of the other owner at once. The single removal after it takes
    // "first", the last one left, and the count reaches 0.
    Archives::RemoveCallbacksOf(&other);
    Archives::RemoveCallback("Online", &owner);
    EXPECT_EQ(Archives::CallbackCount("Online"), 0u);
    calls.clear();
    Archives::DoCallback("Online");
    // Removing from a key that has no callbacks does nothing.
    Archives::RemoveCallback("Nothing", &owner);
    EXPECT_TRUE(calls.empty());

    Watch("Weapon");
    Archives::CleanAllEvent();
    Archives::DoCallback(ArchivesType::Weapon);
    EXPECT_TRUE(fired.empty());
}

TEST_F(ArchivesTest, DeadTargetsAreSkipped) {
    engine::Ref<engine::GameObject> screen = Make("screen");
    // The last argument is asked whether the target is still alive. The Ref captured in it turns
    // false once the object is destroyed, so the callback is not run for a dead screen.
    Archives::AddCallback(
        ArchivesType::Weapon, screen.Get(), [this] { fired.push_back("screen"); },
        [screen] { return static_cast<bool>(screen); });
    world.DestroyImmediate(screen.Get());
    Archives::DoCallback(ArchivesType::Weapon);
    EXPECT_TRUE(fired.empty());
    // After the dispatch the dead entry is no longer counted, although nobody removed it by hand.
    EXPECT_EQ(Archives::CallbackCount("Weapon"), 0u);
}

}  // namespace

namespace {

// A hand-edited count at an end of the int range reads within [0, 10^6], so that nothing computed
// from it overflows; the store keeps what it holds, and each key is reported once.
TEST_F(ArchivesTest, HandEditedCountsReadWithinTheirRange) {
    testing_support::LogCapture log;
    // Two counts are too high and one is too low. The count of 12 is within the range and is read
    // as it is, and Probability keeps its -100, so the limit does not apply to that type.
    const struct {
        ArchivesType type;
        const char* item;  // null: the type's total
        const char* key;
        int stored;
        int read;
    } cases[] = {
        {ArchivesType::WeaponDebris, "rpg", "WeaponDebris-rpg", std::numeric_limits<int>::max(), 1000000},
        {ArchivesType::RangeLevel, nullptr, "RangeLevel", std::numeric_limits<int>::max(), 1000000},
        {ArchivesType::SceneKill, nullptr, "SceneKill", std::numeric_limits<int>::min(), 0},
        {ArchivesType::ViewLevel, nullptr, "ViewLevel", 12, 12},
        {ArchivesType::Probability, "ad_levelUp", "Probability-ad_levelUp", -100, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        prefs().SetInt(c.key, c.stored);
        // Reads each key twice; a warning on both reads would double the number checked below.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(c.item ? Archives::GetArchiveCount(c.type, c.item, 0) : Archives::GetArchiveCount(c.type, 0),
                      c.read);
        }
        EXPECT_EQ(prefs().GetInt(c.key), c.stored) << "not rewritten";
    }
    int warnings = 0;
    for (const std::string& line : log.lines)
        warnings += line.find("out of range") != std::string::npos;
    EXPECT_EQ(warnings, 3) << "one per clamped key";
    EXPECT_TRUE(log.Contains("'WeaponDebris-rpg'"));
    // The stored value is still the largest int, and adding 5 to it directly would overflow. The
    // sum starts from the limited reading instead: 1000000 + 5 = 1000005, so the result of an add
    // may itself pass the limit.
    EXPECT_EQ(Archives::AddArchiveCount(ArchivesType::WeaponDebris, "rpg", 5, "test"), 1000005);
    prefs().SetInt("Weapon-x", 3);
    // The smallest int has no positive counterpart, so negating it overflows. Spending such an
    // amount must not lower the count of 3.
    Archives::ExpendArchiveItem(ArchivesType::Weapon, "x", std::numeric_limits<int>::min(), "test");
    EXPECT_GE(Archives::GetArchiveCount(ArchivesType::Weapon, "x", 0), 3);
}

}  // namespace
