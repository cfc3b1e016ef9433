/*
 * Answers ownership, in-use and visibility questions about ammunition from the Bullet archive, and
 * holds no state of its own. Since each call reads the archive again, a change made through Use or
 * Give shows at the next query. Turn stands apart from this and runs an endless rotation tween.
 */
#include "game/screens/BulletShop.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"

namespace game {

bool BulletShop::Owns(const std::string& key) { return Archives::IsHaveArchive(ArchivesType::Bullet, key); }

std::string BulletShop::InUse() { return Archives::GetUseingArchiveItem(ArchivesType::Bullet, kNone); }

bool BulletShop::AnyInUse() { return BulletTemplate::Tem(InUse()) != nullptr; }

void BulletShop::Use(const std::string& key) { Archives::UseArchiveItem(ArchivesType::Bullet, key); }

void BulletShop::Give(const std::string& key, const std::string& from) {
    Archives::AddArchive(ArchivesType::Bullet, key, from);
    Use(key);
}

int BulletShop::Level() { return Archives::GetArchiveCount(ArchivesType::Bullet, kLevelKey); }

bool BulletShop::Shown(const BulletTemplate& row) { return IsSignIn(row) || Revealed(row) || Owns(row.key); }

bool BulletShop::Same(const BulletTemplate::RowPtr& a, const BulletTemplate::RowPtr& b) {
    // Two nulls count as the same row, a null and a row do not; past this line both can be
    // dereferenced.
    if (!a || !b) return !a && !b;
    return a == b || a->key == b->key;
}

void BulletShop::Turn(engine::Transform* t, const glm::vec3& axis, float seconds) {
    if (!t) return;
    // The tween id comes from the transform, so a second call replaces the first turn instead of
    // both writing the same rotation.
    engine::Tweens::Kill(engine::TweenId(t));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine::Ref<engine::Transform> target(t);
    // Shared by the getter and the setter, so the value outlives this call for as long as the
    // tween keeps them.
    auto angle = std::make_shared<int>(0);
    engine::Tweens::To<int>(
        [angle] { return *angle; },
        [angle, target, axis](int degrees) {
            *angle = degrees;
            if (target) target->SetLocalRotation(glm::angleAxis(glm::radians(static_cast<float>(degrees)), axis));
        },
        360, seconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetId(engine::TweenId(t))
        .SetTarget(t);
}

}  // namespace game
