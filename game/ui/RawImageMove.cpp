/*
 * Scrolls a raw image by rewriting its UV rectangle each frame. Update first works out how many
 * tiles fit the current rectangle, so a resize is picked up at once, and then shifts the offset
 * stored in the image itself.
 */
#include "game/ui/RawImageMove.h"

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(RawImageMove);

void RawImageMove::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("VerticalSpeed", VerticalSpeed);
    archive.Field("NeedMoveUV", NeedMoveUV);
    archive.Field("HorizontalSpeed", HorizontalSpeed);
    archive.Field("mRawImage", mRawImage);
    archive.Field("mRectTran", mRectTran);
    archive.Field("NeedSelfAdaption", NeedSelfAdaption);
}

void RawImageMove::LoadState() {
    CommonInheritTool::LoadState();
    mRawImage = GetComponent<engine::RawImage>();
    mRectTran = GetComponent<engine::RectTransform>();
}

void RawImageMove::Awake() {
    if (!mRawImage) mRawImage = GetComponent<engine::RawImage>();
    if (!mRectTran) mRectTran = GetComponent<engine::RectTransform>();
}

void RawImageMove::Start() {
    // The first frame tiles by an eighth of the width, before the regular tiling takes over.
    if (mRectTran) width = mRectTran->rect().width() * 0.125f;
}

void RawImageMove::Update() {
    if (!mRawImage || !mRectTran) return;
    const engine::Rect r = mRectTran->rect();
    if (NeedSelfAdaption) {
        // A missing or empty texture would divide by zero, so the previous tile counts stay. A
        // 1024-wide rectangle with a 256-wide texture gives 4 tiles.
        if (auto tex = mRawImage->GetTexture(); tex && tex->width() > 0 && tex->height() > 0) {
            width = r.width() / static_cast<float>(tex->width());
            heigth = r.height() / static_cast<float>(tex->height());
        }
    } else {
        width = r.width() / 10.0f;
        heigth = 1;
    }
    // Returning here leaves uvRect untouched, so the tile counts reach the image only while
    // movement is on.
    if (!NeedMoveUV) return;
    const float dt = engine::Time::Get().deltaTime();
    const glm::vec4 uv = mRawImage->uvRect;
    // VerticalSpeed drives the x offset and HorizontalSpeed the y offset. At speed 5 a frame of
    // 0.02 s subtracts 0.1 of a texture.
    mRawImage->uvRect = glm::vec4(uv.x - dt * VerticalSpeed, uv.y - dt * HorizontalSpeed, width, heigth);
}

}  // namespace game
