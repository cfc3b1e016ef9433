#pragma once

#include <glm/vec2.hpp>

#include "game/data/CommonInheritTool.h"

namespace game {

// Keeps a screen's content box, laid out for the portrait reference, whole on any screen: every frame
// the box is scaled by the largest factor at which `designSize` fits its parent's rectangle (at most
// 1), so a portrait design stays readable on a landscape screen.
class ScreenFit : public CommonInheritTool {
public:
    glm::vec2 designSize{1080, 1920};

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace game
