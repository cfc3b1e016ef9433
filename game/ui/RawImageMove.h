#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// A scrolling tiled background: the raw image's picture is tiled `width` × `heigth` times over the
// rectangle (with NeedSelfAdaption at the texture's pixel size, else ten canvas units per tile across
// and one down) and, with NeedMoveUV, slides every frame by (−VerticalSpeed, −HorizontalSpeed) × frame
// time.
class RawImageMove : public CommonInheritTool {
public:
    float VerticalSpeed = 5;
    bool NeedMoveUV = true;
    float HorizontalSpeed = 0;
    engine::Ref<engine::RawImage> mRawImage;
    engine::Ref<engine::RectTransform> mRectTran;
    bool NeedSelfAdaption = false;
    float width = 1;
    float heigth = 1;

    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
