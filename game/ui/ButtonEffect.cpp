/*
 * Scales a button in answer to pointer events, with the haptic tied to the press and the sound to
 * the click. The handlers tween towards two fixed scales taken in Awake, so repeated presses
 * cannot add up.
 */
#include "game/ui/ButtonEffect.h"

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(ButtonEffect);

void ButtonEffect::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("NeedSoundEffect", NeedSoundEffect);
    archive.Field("NeedVibrateEffect", NeedVibrateEffect);
    archive.Field("SoundName", SoundName);
}

void ButtonEffect::Awake() {
    // The scene's own scale is the rest size: a button at 0.8 grows to 0.88 and returns to 0.8. A
    // scale set after Awake is lost at the next effect.
    start = transform()->localScale();
    big = start * 1.1f;
}

void ButtonEffect::OnPointerDown(engine::PointerEventData&) {
    if (NeedVibrateEffect) SKUtils::TapticImpact(TapticImpactType::Medium);
    engine::Tweens::Kill(engine::TweenId(gameObject()));
    engine::Tweens::DOScale(transform(), big, 0.2f).SetId(engine::TweenId(gameObject()));
}

void ButtonEffect::OnPointerExit(engine::PointerEventData&) {
    engine::Tweens::DOScale(transform(), start, 0.2f).SetId(engine::TweenId(gameObject()));
}

void ButtonEffect::OnPointerClick(engine::PointerEventData&) {
    if (NeedSoundEffect)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundName);
    engine::Tweens::DOScale(transform(), start, 0.5f)
        .SetEase(engine::Ease::OutElastic)
        .SetId(engine::TweenId(gameObject()));
}

}  // namespace game
