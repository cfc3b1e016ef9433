#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// Shows a mask over an ad button while no rewarded video is available. It only signals: pressing the
// button still asks for the video, which shows the tip when none is ready.
class RewardVideoButton : public CommonInheritTool {
public:
    engine::Ref<engine::GameObject> maskGo;
    // The availability last applied.
    bool isAvailable = false;

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
    // Applies the facade's flag when it differs from the one last applied.
    void Update() override;

private:
    void Apply(bool available);
};

}  // namespace game
