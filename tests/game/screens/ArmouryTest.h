#pragma once

#include <memory>
#include <string>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/ScreensTest.h"

namespace screens_test {

// The screens' fixture with the armoury's templates and showcase models built too.
class ArmouryTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        {
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path() / "Resources", SourceRoot() / "content");
            content::BuilderRegistry::RunAll(ctx, {"KitMaterials", "UiArmoury"});
            EXPECT_TRUE(ctx.errors().empty());
        }
        world.MakeCurrent();
    }
    void AddGold(int gold) {
        game::MoneyManager::Instance()->Add(game::MoneyType::Gold, gold, "test");
    }
    void SetGold(int gold) {
        game::MoneyManager::Instance()->Use(game::MoneyType::Gold, Gold(), "test");
        AddGold(gold);
    }
    // The live screen of type T in the scene, or null once it has gone.
    template <class T>
    T* Live() {
        return world.FindObjectOfType<T>();
    }
    static game::WeaponTemplate::RowPtr Weapon(const std::string& key) { return game::WeaponTemplate::Tem(key); }
    // A copy of a weapon row with another unlock type.
    static game::WeaponTemplate::RowPtr WithUnlock(const std::string& key, const std::string& type, int condition) {
        auto row = std::make_shared<game::WeaponTemplate>(*game::WeaponTemplate::Tem(key));
        row->UnlockType = type;
        row->GetCondition = condition;
        return row;
    }
    static bool Owns(const std::string& key) { return game::Archives::IsHaveArchive(game::ArchivesType::Weapon, key); }
    static std::string Equipped() { return game::Archives::GetUseingArchiveItem(game::ArchivesType::Weapon, "98k"); }
};

}  // namespace screens_test
