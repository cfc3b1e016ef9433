#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace content {

class UiScreensKit;

// The armoury's ammunition: its page in "UI/Prefabs/ItemPanelB" and the showcase models. A model
// stands upright on its vertical axis (the page turns it about that axis), centred on the origin,
// about one unit tall.
class UiAmmunition {
public:
    struct Row {
        std::string key;
        std::string prefab;
    };
    // Key and BulletPrefab of every row of the ammunition table in `contentDir`, in table order.
    static std::vector<Row> ReadRows(const std::filesystem::path& contentDir);
    // The showcase mesh of an ammunition key ("bullet_0" standard round, "bullet_1" rocket, …
    // "bullet_11" thunder); other keys get the standard round.
    static std::shared_ptr<engine::Mesh> Model(const std::string& bulletKey);
    // The ammunition page "go_Bullet" (a BulletPanel) under `parent`, filling it.
    static engine::GameObject* Page(UiScreensKit& kit, engine::GameObject* parent);
};

}  // namespace content
