#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/BulletTemplate.h"
#include "game/data/MapTemplate.h"
#include "game/data/SignInTemplate.h"
#include "game/data/WeaponTemplate.h"

namespace game {

// The player profile: the table lists many screens walk (built on first read, kept for the process),
// the chapter and level counters, the count of days on which the game was started, and the starting
// inventory of a new installation. The first `Inst()` of a process runs the login bookkeeping once.
class GameManager {
public:
    static GameManager& Inst();

    // Runs Login the first time only.
    void Init();
    // Day counting and daily resets: a new installation gets its starting inventory; the first start
    // on a new local date counts the day, sends "LoginTimes-GameScene" once per installation, re-opens
    // every online reward and extends its countdown by the row's Time. All of it is one commit of the
    // store, its analytics sent after the commit; a stored count of 0 or below grants again only
    // when the store holds no part of the grant. The count saturates at the int maximum.
    void Login();
    // The starting inventory, every archive operation with the origin "null". One commit.
    void InitFirstLogin();
    // True when the store holds a record only the starting grant writes.
    static bool HoldsStartingGrant();

    int LoginTimes() const { return m_loginTimes; }
    // The stored "GA-ChapterIndex", 1 when absent.
    int Chapter() const;
    // Stores chapter + 1 and flushes.
    void AddChapter();
    // The stored "GA-LevelIndex", 1 when absent.
    int Level() const;
    void AddLevel();

    // Rows whose ABTest is 0 (the normal level pool) and 1 (the test pool), in table order.
    const std::vector<MapTemplate::RowPtr>& MapTemp();
    const std::vector<MapTemplate::RowPtr>& MapTempTestMap();
    const std::vector<WeaponTemplate::RowPtr>& WeaponTemp();
    const std::vector<BulletTemplate::RowPtr>& BulletTemp();
    const std::vector<SignInTemplate::RowPtr>& SignInTemp();

    // Today's login text for a date: year, month and day without leading zeros, joined by "-".
    static std::string DateText(int year, int month, int day);

    // Forgets everything the current world kept (the login done, the day count, the cached lists), as a
    // new start of the program would. A new world starts afresh by itself; this is for playing several
    // starts in one world.
    static void ResetProcessState();

private:
    GameManager() = default;

    struct Slot;
    static Slot& State();

    int m_loginTimes = 0;
    std::optional<std::vector<MapTemplate::RowPtr>> m_mapTemp;
    std::optional<std::vector<MapTemplate::RowPtr>> m_mapTempTestMap;
    std::optional<std::vector<WeaponTemplate::RowPtr>> m_weaponTemp;
    std::optional<std::vector<BulletTemplate::RowPtr>> m_bulletTemp;
    std::optional<std::vector<SignInTemplate::RowPtr>> m_signInTemp;
};

}  // namespace game
