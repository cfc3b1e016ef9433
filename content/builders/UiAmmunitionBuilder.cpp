// The ammunition's screens: the unlock pop-up "UI/Prefabs/BulletUnlockPanel" and the showcase models
// "Entities/Prefabs/Bullet/UI_Bullet/ui_" + BulletPrefab of every ammunition row. The armoury's
// ammunition page is part of "ItemPanelB" (UiAmmunition::Page).

#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiAmmunition.h"
#include "content/builders/UiScreensKit.h"
#include "content/kit/Materials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "game/screens/BulletShop.h"
#include "game/screens/BulletUnlockPanel.h"
#include "game/services/PoolType.h"

namespace {

using content::UiScreensKit;
using engine::GameObject;

// Positions given with this anchor are offsets from the middle of the parent, with y growing
// upwards.
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Makes one template per distinct prefab name: a bare root with the mesh on a child called
// "model". The root is written only after the mesh has been added, because WriteTemplate is handed
// the tree as it stands.
void BuildModels(content::BuildContext& ctx) {
    engine::World& world = ctx.world();
    std::set<std::string> made;
    for (const content::UiAmmunition::Row& row : content::UiAmmunition::ReadRows(ctx.contentDir())) {
        // The empty test runs first, so "" never enters the set; insert() then gives false for a
        // name already made. Rows with prefabs "a", "a" and "" therefore yield one template.
        if (row.prefab.empty() || !made.insert(row.prefab).second) continue;
        const std::string name = game::BulletShop::kModelFolder + row.prefab;
        GameObject* root = world.CreateForBuild("ui_" + row.prefab, nullptr, nullptr);
        GameObject* model = world.CreateForBuild("model", nullptr, root->transform());
        ctx.AddMesh(*model, "Entities/Models/BulletUi/" + row.prefab, *content::UiAmmunition::Model(row.prefab),
                    {std::string(kit::materials::kVertexLit)});
        ctx.WriteTemplate(game::PoolFolder(game::PoolType::Bullet) + name, *root);
    }
}

// A burst of light rays behind the icon; `tran_rot` turns it.
void Burst(UiScreensKit& kit, GameObject* parent, glm::vec2 at) {
    GameObject* rot = kit.At("tran_rot", parent, kCentre, at, {640, 640});
    for (int i = 0; i < 8; ++i) {
        GameObject* ray = kit.At("ray_" + std::to_string(i), rot, kCentre, {0, 0}, {640, 56});
        // A bar looks the same after half a turn, so eight steps of 22.5 degrees stop at 157.5; a
        // ninth at 180 would cover the first. A different ray count needs a step of 180 / count.
        ray->transform()->SetLocalRotation(glm::angleAxis(glm::radians(22.5f * static_cast<float>(i)), glm::vec3(0, 0, 1)));
        // Strong and faint rays alternate; an even count keeps that pattern unbroken all the way
        // round.
        kit.Image(ray, glm::vec4(1.0f, 0.9f, 0.45f, i % 2 == 0 ? 0.28f : 0.16f));
    }
}

void BuildUnlockPanel(content::BuildContext& ctx, UiScreensKit& kit) {
    GameObject* root = kit.PanelRoot("BulletUnlockPanel");
    GameObject* dim = kit.Stretch("dim", root);
    auto* shade = dim->AddComponent<engine::RawImage>();
    shade->color = UiScreensKit::kDim;
    shade->raycastTarget = true;
    GameObject* content = kit.Content(root);
    GameObject* card = kit.Card("card", content, kCentre, {0, 0}, {940, 1160});
    GameObject* ribbon = kit.At("ribbon", card, kCentre, {0, 500}, {820, 150});
    kit.Image(ribbon, UiScreensKit::kPrimary);
    kit.Label("@ammo_unlock_title", ribbon, kCentre, {0, 0}, {780, 130}, 72, UiScreensKit::kPrimaryText);
    // The rays share the icon's centre, {0, 190}, and are made before it so that they stay behind
    // it.
    Burst(kit, card, {0, 190});
    kit.Image(kit.At("sp_icon", card, kCentre, {0, 190}, {300, 300}), UiScreensKit::kWhite, "icon_bullet_0");
    kit.Label("tx_name", card, kCentre, {0, -80}, {840, 130}, 52, UiScreensKit::kWhite);
    kit.Button("btn_ads", card, kCentre, {0, -270}, {700, 160}, UiScreensKit::kVideo, "2015", UiScreensKit::kWhite,
               true);
    // Spans -515 to -385 in height, which leaves 35 units below the video button, whose lower edge
    // is at -350.
    kit.Button("btn_close", card, kCentre, {0, -450}, {420, 130}, UiScreensKit::kSecondary, "armoury_no",
               UiScreensKit::kWhite);
    root->AddComponent<game::BulletUnlockPanel>();
    ctx.WriteTemplate(game::BulletUnlockPanel::kTemplate, *root);
}

}  // namespace

// The two steps share only the context, and each writes its own templates.
COLOSSUS_CONTENT_BUILDER(UiAmmunition) {
    UiScreensKit kit(ctx);
    BuildModels(ctx);
    BuildUnlockPanel(ctx, kit);
}
