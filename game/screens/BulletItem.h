#pragma once

#include <memory>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/BulletTemplate.h"
#include "game/data/CommonInheritTool.h"

namespace engine {
class Sprite;
}

namespace game {

// One ammunition slot of an armoury page: the type's icon, or a lock cover while it cannot be had
// yet; the selection frame and the in-use mark. Only a shown slot takes a click, which raises
// ED_OnSelect with its type.
class BulletItem : public CommonInheritTool {
public:
    // Where a "signin" type's icon is loaded from (followed by its BulletPrefab).
    static constexpr const char* kSignInIconFolder = "UI/Sprite/Icon/icon_";

    engine::Ref<engine::Button> btn_Select;
    engine::Ref<engine::Image> sp_icon;
    engine::Ref<engine::GameObject> go_unlock;
    engine::Ref<engine::GameObject> go_select_1;
    engine::Ref<engine::GameObject> go_select_2;
    BulletTemplate::RowPtr temp_Bullet;
    engine::ED_1Param<BulletTemplate::RowPtr> ED_OnSelect;

    // Shows the slot's own type again, with the selection frame on `selected` (untouched when null).
    void UpdateShow(const BulletTemplate::RowPtr& selected);
    // Shows `temp` (Clear for null) with the frame on `selected`.
    void UpdateShow(const BulletTemplate::RowPtr& temp, const BulletTemplate::RowPtr& selected);
    // Holds no type: hidden, with no marks and no click.
    void Clear();
    void Select(bool on);
    void OnClickSelect();

    // The icon a slot shows for `row`: the "Game" atlas picture for "gold", the sign-in picture for
    // "signin", null (keep the template's) for any other unlock type.
    static std::shared_ptr<engine::Sprite> IconOf(const BulletTemplate& row);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

private:
    static void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    }
    // The template's icon, taken before the slot first shows a type: a reused slot shows it for
    // types that bring no icon of their own, not its last type's.
    const std::shared_ptr<engine::Sprite>& TemplateIcon();
    std::shared_ptr<engine::Sprite> m_templateIcon;
    bool m_hasTemplateIcon = false;
};

}  // namespace game
