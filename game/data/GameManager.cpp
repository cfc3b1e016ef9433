/*
 * Keeps one player profile per world: it does the login bookkeeping, steps the stored chapter and
 * level counters and caches the table lists that screens walk. The first Inst() builds the manager
 * and runs Init, which calls Login once; Login grants the starting inventory on a new store and
 * then does the work of a new day. Counters and dates live in GamePlayerPrefs and owned items in
 * Archives, so they outlast the manager, while the cached lists go with it.
 */
#include "game/data/GameManager.h"

#include <limits>

#include "engine/core/World.h"
#include "game/data/AnalyseTools.h"
#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MoneyManager.h"
#include "game/data/OnlineTemplate.h"

namespace game {

// The world's profile: made and logged in on first use.
struct GameManager::Slot {
    explicit Slot(engine::World&) {}
    std::unique_ptr<GameManager> manager;
    bool isInit = false;
};

GameManager::Slot& GameManager::State() { return engine::World::Current().Service<Slot>(); }

// The manager is in its slot before Init runs, so a call to Inst() during the login returns this
// same object instead of building a second one.
GameManager& GameManager::Inst() {
    Slot& slot = State();
    if (!slot.manager) {
        slot.manager.reset(new GameManager());
        slot.manager->Init();
    }
    return *slot.manager;
}

// Drops only what is in memory; the stored counters and archives stay, so the next Inst() logs in
// from them. References obtained earlier from Inst() or the list getters dangle afterwards.
void GameManager::ResetProcessState() {
    if (!engine::World::CurrentOrNull()) return;
    Slot& slot = State();
    slot.manager.reset();
    slot.isInit = false;
}

void GameManager::Init() {
    Slot& slot = State();
    if (slot.isInit) return;
    // Set before Login, so that a nested Init returns at once.
    slot.isInit = true;
    Login();
}

std::string GameManager::DateText(int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// Either record is enough, and InitFirstLogin writes both.
bool GameManager::HoldsStartingGrant() {
    return GamePlayerPrefs::HasKey("OnlineLevel") || Archives::IsHaveArchive(ArchivesType::Weapon, "98k");
}

void GameManager::Login() {
    // The grant and the day's bookkeeping are one commit: a run killed half-way leaves either none of
    // it (the next start grants once) or all of it (the next start grants nothing). Analytics events
    // go out after the commit, so a once-event's mark is durable before it is sent.
    GamePlayerPrefs::Transaction transaction;
    // A stored -5 on a store that holds the grant becomes 0 here, and 1 below if the day is new.
    m_loginTimes = GamePlayerPrefs::GetInt("GA-LoginTimes", 0);
    if (m_loginTimes <= 0) {
        // A count at 0 or below on a store that already holds the grant is damage, not a new player.
        if (HoldsStartingGrant())
            m_loginTimes = 0;
        else
            InitFirstLogin();
    }

    const engine::DateTime now = engine::World::Current().clock().Now();
    const std::string today = DateText(now.year, now.month, now.day);
    // Compares for equality only, so a clock set back to another day also counts as a new day. A
    // new store has no date and falls through, which makes its first count 1.
    if (today == GamePlayerPrefs::GetString("GA-LastLoginDate", "")) return;

    m_loginTimes = GamePlayerPrefs::SaturatingAdd(m_loginTimes, 1);
    GamePlayerPrefs::SetInt("GA-LoginTimes", m_loginTimes);
    GamePlayerPrefs::SetString("GA-LastLoginDate", today);
    AnalyseTools::Send("LoginTimes", "GameScene",
                       engine::AnalyticsParameters{{"data", std::to_string(m_loginTimes)}}, true);
    // Having no archive under its key is what makes a reward open again, so yesterday's is deleted
    // before the countdown is extended.
    for (const auto& row : OnlineTemplate::Lis()) {
        if (Archives::IsHaveArchive(ArchivesType::Online, row->key))
            Archives::DeleteArchive(ArchivesType::Online, row->key);
        GamePlayerPrefs::AddCountdown(row->key, row->Time);
    }
}

// Login already holds a transaction when it calls this; the one here covers a direct call.
void GameManager::InitFirstLogin() {
    GamePlayerPrefs::Transaction transaction;
    const std::string from = "null";
    // On a new store this is 1, the fallback of Chapter(), as the index itself is written further
    // down. The key also serves HoldsStartingGrant as a mark that the grant was made.
    GamePlayerPrefs::SetInt("OnlineLevel", Chapter());
    GamePlayerPrefs::SetActionTimer("OnlineEarnings", 0);
    // "awm" is only signed as waiting for a level-up; the weapon actually added is "98k" below.
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "awm");
    Archives::AddArchive(ArchivesType::Bullet, "bullet_0", from);
    Archives::UseArchiveItem(ArchivesType::Bullet, "bullet_0");
    Archives::AddArchive(ArchivesType::Bullet, "0", from);
    Archives::AddArchive(ArchivesType::Weapon, "98k", from);
    Archives::AddArchiveCount(ArchivesType::ViewLevel, 1, from);
    Archives::AddArchiveCount(ArchivesType::RangeLevel, 1, from);
    Archives::AddArchiveCount(ArchivesType::ProfitLevel, 1, from);
    if (MoneyManager* money = MoneyManager::Instance()) {
        money->GetMoney(MoneyType::Gold);
        money->Add(MoneyType::Gold, 200, "初始金币");
    }
    // The same values that Chapter() and Level() fall back to, now stored explicitly.
    GamePlayerPrefs::SetInt("GA-ChapterIndex", 1);
    GamePlayerPrefs::SetInt("GA-LevelIndex", 1);
    Archives::AddArchiveCount(ArchivesType::WeaponDebris, "rpg", 40, from);
    Archives::AddArchiveCount(ArchivesType::WeaponDebris, "det", 1, from);
}

int GameManager::Chapter() const {
    return GamePlayerPrefs::GetCount("GA-ChapterIndex", 1);
}

// An absent index reads as 1, so the first call stores 2. At the int maximum the value stays there
// instead of overflowing.
void GameManager::AddChapter() {
    GamePlayerPrefs::SetInt("GA-ChapterIndex", GamePlayerPrefs::SaturatingAdd(Chapter(), 1));
    GamePlayerPrefs::Save();
}

int GameManager::Level() const {
    return GamePlayerPrefs::GetInt("GA-LevelIndex", 1);
}

// Steps the level alone; the chapter is not touched when it grows.
void GameManager::AddLevel() {
    GamePlayerPrefs::SetInt("GA-LevelIndex", GamePlayerPrefs::SaturatingAdd(Level(), 1));
    GamePlayerPrefs::Save();
}

// The optional tells "not built yet" from "built but empty", so a table without matching rows is
// still walked only once. The list keeps the rows it was built from, even if the table is parsed
// again later.
const std::vector<MapTemplate::RowPtr>& GameManager::MapTemp() {
    if (!m_mapTemp) {
        m_mapTemp.emplace();
        for (const auto& row : MapTemplate::Lis())
            if (row->ABTest == 0) m_mapTemp->push_back(row);
    }
    return *m_mapTemp;
}

// A row whose ABTest is neither 0 nor 1 appears in neither list.
const std::vector<MapTemplate::RowPtr>& GameManager::MapTempTestMap() {
    if (!m_mapTempTestMap) {
        m_mapTempTestMap.emplace();
        for (const auto& row : MapTemplate::Lis())
            if (row->ABTest == 1) m_mapTempTestMap->push_back(row);
    }
    return *m_mapTempTestMap;
}

// Copies the whole table in table order on the first call; the reference stays valid as long as
// the manager does. BulletTemp and SignInTemp work the same way.
const std::vector<WeaponTemplate::RowPtr>& GameManager::WeaponTemp() {
    if (!m_weaponTemp) m_weaponTemp = WeaponTemplate::Lis();
    return *m_weaponTemp;
}

const std::vector<BulletTemplate::RowPtr>& GameManager::BulletTemp() {
    if (!m_bulletTemp) m_bulletTemp = BulletTemplate::Lis();
    return *m_bulletTemp;
}

const std::vector<SignInTemplate::RowPtr>& GameManager::SignInTemp() {
    if (!m_signInTemp) m_signInTemp = SignInTemplate::Lis();
    return *m_signInTemp;
}

}  // namespace game
