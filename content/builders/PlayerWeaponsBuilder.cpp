// The weapons of the weapon table: a model per row under "Entities/Prefabs/Weapon/" + WeaponPrefab
// (scope weapons with the scope-weapon animator, its relay and "Camera_Sight"; first-person weapons
// with "fire_effect" (or "fire_effect_1"/"fire_effect_2" of "justin2"), "sight_bead", "point", a
// collider and a rigid body), the first-person animator per key under "Entities/Animation/Fps/fps_",
// the scope pictures "UI/Sprite/Sight/aim_" + key and the post-processing profile of the game scene.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/PlayerControllers.h"
#include "content/builders/PlayerModels.h"
#include "content/builders/PlayerRig.h"
#include "content/builders/PngWriter.h"
#include "content/kit/Materials.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SplitText.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/WeaponTemplate.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace {

// The parent must not be null, as its transform is read at once. The position is local to that
// parent.
engine::GameObject* Child(engine::World& world, const char* name, engine::GameObject* parent, glm::vec3 local) {
    engine::GameObject* go = world.CreateForBuild(name, nullptr, parent->transform());
    go->transform()->SetLocalPosition(local);
    return go;
}

// Any other sight type, None included, is built as a first-person weapon.
bool IsScope(game::SightType sight) {
    return sight == game::SightType::common || sight == game::SightType::unfollow;
}

// A scope picture: clear lens with a thin reticle, dark outside the circle.
std::string ScopePicture(int size, float tint) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    // The centre lies between pixels when the size is even. For 256 it is 127.5 and the radius is
    // 117.76, so the picture is symmetric about both axes.
    const float c = (size - 1) / 2.0f;
    const float r = size * 0.46f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - c, dy = y - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // The first matching case wins: outside the circle, the 3 pixel rim, the thin cross,
            // then the thick posts. At size 256 the cross is 2 pixels wide and leaves out the
            // innermost 7.68 pixels, so the aim point stays clear. The posts start about 65 pixels
            // out and widen the lines to 6 pixels. Their two middle pixels keep the cross's 220,
            // because that case is tested first.
            std::uint8_t a = 0;
            if (d > r) a = 255;
            else if (d > r - 3) a = 230;
            else if ((std::fabs(dx) < 1.2f || std::fabs(dy) < 1.2f) && d > size * 0.03f) a = 220;
            else if ((std::fabs(dx) < 3.5f && std::fabs(dy) > r * 0.55f) || (std::fabs(dy) < 3.5f && std::fabs(dx) > r * 0.55f)) a = 240;
            // The tint reaches just the reticle on screen, since the rest of the lens has alpha 0.
            // A tint of 1 gives a faint warm tone, 0 gives black.
            const bool lens = d <= r - 3;
            p[0] = lens ? static_cast<std::uint8_t>(20 * tint) : 0;
            p[1] = lens ? static_cast<std::uint8_t>(10 * tint) : 0;
            p[2] = 0;
            p[3] = a;
        }
    return content::PngWriter::Encode(size, size, rgba);
}

// The columns of a weapon row the models need, read from the table text without loading the table
// (the build must not change what the game's table holds).
struct WeaponRow {
    std::string key;
    std::string WeaponPrefab;
    // Stays None when the table's text matches no enum entry, and the row then counts as a
    // first-person weapon.
    game::SightType en_SightType = game::SightType::None;
    float tx_FireRate = 0;
};

// Finds the needed columns by name, then cuts the text into records at "%-%" and into fields at
// "%^%". Rows come back in table order, and two of them may name the same prefab.
std::vector<WeaponRow> ReadRows(const std::string& text) {
    const auto columns = game::WeaponTemplate::ColumnInfos();
    // Gives a column's field index in a record. Field 0 holds the key, which is read separately,
    // so entry i of ColumnInfos sits in field i + 1.
    auto column = [&](const char* name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name) return i + 1;
        return std::size_t{0};
    };
    const std::size_t prefab = column("WeaponPrefab"), sight = column("en_SightType"), rate = column("tx_FireRate");
    std::vector<WeaponRow> rows;
    for (std::string_view record : engine::SplitText(text, "%-%")) {
        const auto fields = engine::SplitText(record, "%^%");
        // A record must reach the furthest column needed: with indices 2, 5 and 9 it takes at
        // least 10 fields. This also drops an empty piece after the last separator.
        if (fields.size() <= std::max({prefab, sight, rate})) continue;
        auto trim = [](std::string_view v) {
            while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
            while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
            return std::string(v);
        };
        WeaponRow row;
        row.key = trim(fields[0]);
        row.WeaponPrefab = trim(fields[prefab]);
        const std::string s = trim(fields[sight]);
        // The cell may hold the entry's name or its number as text.
        for (const game::EnumName& n : EnumNamesOf(game::SightType{}))
            if (s == n.name || s == std::to_string(n.value)) row.en_SightType = static_cast<game::SightType>(n.value);
        // std::stof throws on empty or non-numeric text. Such a weapon keeps its row with rate 0,
        // and the builder below then uses its default of 0.3.
        try {
            row.tx_FireRate = std::stof(trim(fields[rate]));
        } catch (...) {
            row.tx_FireRate = 0;
        }
        if (!row.key.empty() && !row.WeaponPrefab.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(PlayerWeapons) {
    engine::World& world = ctx.world();
    std::ifstream in(ctx.contentDir() / "tables" / "WeaponTemplate.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<WeaponRow> rows = ReadRows(text.str());
    const auto scope = content::PlayerControllers::Write(ctx, content::PlayerControllers::kScopeWeapon,
                                                         content::PlayerControllers::ScopeWeapon());

    std::set<std::string> models;
    for (const WeaponRow& r : rows) {
        const WeaponRow* row = &r;
        const bool isScope = IsScope(row->en_SightType);
        if (isScope) {
            ctx.WriteBytes("UI/Sprite/Sight/aim_" + row->key + ".png",
                           ScopePicture(256, row->en_SightType == game::SightType::unfollow ? 1.0f : 0.0f));
        } else {
            content::PlayerControllers::Write(
                ctx, content::PlayerControllers::kFpsFolder + row->key,
                content::PlayerControllers::FpsWeapon(row->en_SightType == game::SightType::Throw,
                                                      row->tx_FireRate > 0 ? 1.0f / row->tx_FireRate : 0.3f));
        }
        if (!models.insert(row->WeaponPrefab).second) continue;

        engine::GameObject* root = world.CreateForBuild(row->WeaponPrefab, nullptr, nullptr);
        if (auto mesh = content::PlayerModels::Weapon(row->WeaponPrefab))
            ctx.AddMesh(*Child(world, "model", root, {0, 0, 0}), "Entities/Models/Weapon/" + row->WeaponPrefab, *mesh,
                        {std::string(kit::materials::kVertexLit)});
        if (isScope) {
            auto* animator = root->AddComponent<engine::Animator>();
            if (scope) animator->SetController(scope);
            root->AddComponent<game::UGUIAnimationEvent>();
            // The eye at the scope: the shot camera is moved here, which is its own place on the view's
            // centre line (the model hangs off it, low and right), so the scope shows what the aim meets.
            Child(world, "Camera_Sight", root, content::PlayerRig::kShotCameraPlace - content::PlayerRig::kWeaponMount);
            Child(world, "barrel", root, {0, 0.02f, 0.5f});
        } else {
            if (row->key == "justin2") {
                Child(world, "fire_effect_1", root, {-0.05f, 0.03f, 0.55f});
                Child(world, "fire_effect_2", root, {0.05f, 0.03f, 0.55f});
            } else {
                Child(world, "fire_effect", root, {0, 0.03f, 0.55f});
            }
            Child(world, "sight_bead", root, {0, 0.09f, 0.45f});
            Child(world, "point", root, {0, 0, 0});
            auto* box = root->AddComponent<engine::BoxCollider>();
            box->SetSize(glm::vec3(0.08f, 0.16f, 0.9f));
            auto* body = root->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
        }
        // The shot camera looks out from inside the scope: the weapon's own layer keeps the model out
        // of its picture.
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            t->gameObject()->SetLayer(content::PlayerRig::kWeaponLayer);
        ctx.WriteTemplate("Entities/Prefabs/Weapon/" + row->WeaponPrefab, *root);
    }

    ctx.WriteJson("GameScene_Profiles/Volome Profile.profile",
                  {{"settings", {{"bloom", true}, {"bloomIntensity", 0.6f}, {"vignette", 0.25f}, {"contrast", 0.08f}}}});
}
