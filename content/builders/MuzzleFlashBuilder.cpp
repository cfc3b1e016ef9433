// The muzzle flash of every weapon of the weapon table, "Effect/Prefabs/muzzle_" + weapon key: a
// burst of flash pictures sized for the weapon (a rifle's long flash, a shotgun's wide one, a
// launcher's back-blast) with a little smoke; bows, spears and axes raise only a faint dust swish.
// The player view mounts the one of the weapon in use and plays it with every shot.

#include <string>

#include "content/builders/BuilderRegistry.h"
#include "content/builders/EnemyBuild.h"
#include "content/builders/TableRecords.h"
#include "content/kit/Materials.h"
#include "content/kit/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/WeaponTemplate.h"
#include "game/player/PlayerView.h"

namespace {

namespace eb = content::enemy_build;
namespace km = kit::materials;
namespace fx = kit::palette::effects;

struct Look {
    float flashSize;
    int flashes;
    float smokeSize;
    int puffs;
};

std::size_t Column(const char* name) {
    const auto columns = game::WeaponTemplate::ColumnInfos();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return i + 1;
    return 0;
}

Look LookOf(const std::string& key, const std::string& type, const std::string& sight) {
    if (sight == "unfollow" || sight == "4") return {0.55f, 5, 0.5f, 8};  // the launcher's back-blast
    if (key == "det") return {0.12f, 2, 0.0f, 0};                        // the detonator's spark
    if (type == "Cold" || type == "0") return {0.0f, 0, 0.14f, 3};       // dust only
    if (type == "Musket" || type == "1") return {0.32f, 4, 0.22f, 4};
    return {0.4f, 4, 0.2f, 3};                                           // rifles: the long flash
}

engine::ParticleSystem* Burst(engine::GameObject& go, std::string_view material, const glm::vec4& colour, int count,
                              float size, float speed, float life, float endAlpha, float endSize) {
    auto* ps = go.AddComponent<engine::ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetLoop(false);
    ps->SetDuration(0.1f);
    ps->SetRateOverTime(0);
    ps->SetBursts({engine::ParticleBurst{0.0f, count, 1, 0.01f}});
    ps->SetStartLifetime(life);
    ps->SetStartSpeed(speed);
    ps->SetStartSize(size);
    ps->SetStartColor(colour);
    ps->SetShape(engine::ParticleShape::Cone);
    ps->SetShapeAngle(14);
    ps->SetShapeRadius(size * 0.2f);
    ps->SetSimulationSpace(engine::ParticleSimulationSpace::World);
    ps->SetMaxParticles(count * 2);
    ps->SetMaterialPath(std::string(material));
    ps->SetEndAlpha(endAlpha);
    ps->SetEndSize(endSize);
    return ps;
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(MuzzleFlash) {
    engine::World& world = ctx.world();
    const std::size_t typeColumn = Column("en_WeaponType"), sightColumn = Column("en_SightType");
    for (const auto& record : content::ReadTableRecords(ctx.contentDir() / "tables" / "WeaponTemplate.txt")) {
        if (record.size() <= std::max(typeColumn, sightColumn)) continue;
        const std::string& key = record[0];
        const Look look = LookOf(key, record[typeColumn], record[sightColumn]);
        engine::GameObject* staging = eb::Staging(world, "staging");
        engine::GameObject* root = eb::Child(world, staging->transform(), game::PlayerView::kMuzzleFlashPrefix + key);
        const glm::vec4 smokeColour = fx::kSmoke.Mix(kit::palette::ui::kWhite, 0.4f).rgba(0.45f);
        if (look.flashes == 0) {
            Burst(*root, km::kFxPuff, smokeColour, look.puffs, look.smokeSize, 0.6f, 0.5f, 0.0f, 3.0f);
        } else {
            Burst(*root, km::kFxFlash, fx::kSparkHot.rgba(), look.flashes, look.flashSize, look.flashSize * 3.0f,
                  0.07f, 0.0f, 1.6f);
            if (look.puffs > 0) {
                engine::GameObject* smoke = eb::Child(world, root->transform(), "smoke", {0, 0, 0.05f});
                Burst(*smoke, km::kFxPuff, smokeColour, look.puffs, look.smokeSize, 0.6f, 0.6f, 0.0f, 3.0f);
            }
        }
        ctx.WriteTemplate(std::string("Effect/Prefabs/") + root->name(), *root);
        world.DestroyImmediate(staging);
    }
}
