#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class AnimatorController;
}

namespace content {

class BuildContext;

// The animator controllers of the player's rig, weapons and aim panel, as documents. Relay keys are
// clip events calling UGUIAnimationEvent's "DoCallBackEvent"; direct events name the method.
class PlayerControllers {
public:
    static constexpr const char* kScopeWeapon = "Entities/Animation/ScopeWeapon";
    static constexpr const char* kFpsFolder = "Entities/Animation/Fps/fps_";
    static constexpr const char* kCrosshair = "UI/Animation/Crosshair";
    static constexpr const char* kRpgButton = "UI/Animation/RPGButton";
    static constexpr const char* kCameraControl = "Entities/Animation/CameraControl";

    // Scope weapon: "b_pickup", "t_reloading", "t_chambering", "t_shot"; state "idle"; reload and
    // chambering end with the relay key "TouchEndChangeMagazines".
    static nlohmann::json ScopeWeapon();
    // First-person weapon of `key`: "b_aim", "b_shoting", "t_reloading", "f_aim_jump". The shot clip
    // calls DoShoting, then the relay "DoCameraJump", then CanShoot and ReloadEnd; the reload clip ends
    // with EndChange. A throw weapon's shot clip is the throw.
    static nlohmann::json FpsWeapon(bool isThrow, float shotSeconds);
    // Hip-fire crosshair: "f_aim_jump", "t_shot".
    static nlohmann::json Crosshair();
    // Reward button: "b_free" pulses the button.
    static nlohmann::json RpgButton();
    // Camera control: "i_level", "start", "f_shake", "t_shake", "t_fpsshake", "t_shootshake",
    // "t_hitshake"; one intro per level index, each firing "GiantsAttack", "LookSmallHuman",
    // "LookGiants", "StartAction" and last "EndMovieView".
    static nlohmann::json CameraControl(const std::vector<int>& levelIndices);

    // Parses and writes the document as "<path>.controller"; null (with an error recorded) when it
    // does not parse.
    static std::shared_ptr<engine::AnimatorController> Write(BuildContext& ctx, const std::string& path,
                                                             const nlohmann::json& document);
};

}  // namespace content
