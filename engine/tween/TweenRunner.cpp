/*
 * Keeps a world's top-level tweens in one list and advances them from a LateUpdate hook. Tick and
 * the kill functions walk that list by index, up to the size it had on entry, so tweens appended
 * by callbacks wait outside the walk. While m_ticking is set nothing is erased: finished entries
 * are skipped, and Sweep removes them after the walk. Tweens placed in a sequence are skipped too,
 * then dropped from the list.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenRunner::TweenRunner(World& world) : m_world(world), m_elapsed(world.time()) {
    // The hook goes with the world; the runner is a service and lives exactly as long.
    world.AddHook(FramePhase::LateUpdate, HookOrder::Tweens, [this] {
        const ElapsedTime::Elapsed e = m_elapsed.Take();
        Tick(e.scaled, e.unscaled);
    });
}

// A component not attached to a game object, and an object of any other kind, fall through to the
// current world.
TweenRunner& TweenRunner::For(const Object* object) {
    if (object && object->isComponent()) {
        if (const auto* component = static_cast<const Component*>(object); component->gameObject())
            return component->gameObject()->world().Service<TweenRunner>();
    } else if (object && object->objectKind() == ObjectKind::GameObject) {
        return static_cast<const GameObject*>(object)->world().Service<TweenRunner>();
    }
    return World::Current().Service<TweenRunner>();
}

void TweenRunner::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    // Added in frame 10, it gets 11, so a pass still to come in frame 10 skips it.
    tween->firstFrame = m_world.time().frameCount() + 1;
    m_tweens.push_back(std::move(tween));
}

void TweenRunner::Tick(double scaledDelta, double unscaledDelta) {
    const std::uint64_t frame = m_world.time().frameCount();
    m_ticking = true;
    // By index over the tweens present when the pass began: callbacks may add more.
    const std::size_t n = m_tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copies the pointer because a callback's Add may reallocate the vector during Advance.
        const std::shared_ptr<TweenCore> tween = m_tweens[i];
        if (!tween->IsActive() || tween->nested || frame < tween->firstFrame) continue;
        tween->Advance(tween->unscaled ? unscaledDelta : scaledDelta);
    }
    m_ticking = false;
    Sweep();
}

void TweenRunner::Sweep() {
    // Erasing during a walk would shift entries under its index and leave its saved size past the
    // end.
    if (m_ticking) return;
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->IsActive() || t->nested; });
}

template <class Match>
int TweenRunner::KillWhere(Match match, bool complete) {
    int count = 0;
    // False when called from a callback inside Tick, which then does the sweep itself.
    const bool outer = !m_ticking;
    m_ticking = true;  // OnComplete callbacks may add or kill tweens while we walk the list
    const std::size_t n = m_tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<TweenCore> tween = m_tweens[i];
        if (!tween->IsActive() || tween->nested || !match(*tween)) continue;
        ++count;
        if (complete) tween->CompleteNow();
        tween->Kill();
    }
    if (outer) {
        m_ticking = false;
        Sweep();
    }
    return count;
}

int TweenRunner::Kill(const TweenId& id, bool complete) {
    if (id.empty()) return 0;
    return KillWhere([&id](const TweenCore& t) { return t.id == id; }, complete);
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    // Matches by identity of the life record that SetTarget stores.
    const ObjectLife* life = target->Life().get();
    return KillWhere([life](const TweenCore& t) { return t.target.get() == life; }, complete);
}

int TweenRunner::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

int TweenRunner::CountWithId(const TweenId& id) const {
    if (id.empty()) return 0;
    int n = 0;
    // Killed, completed or nested entries can linger until the next sweep, hence the filter.
    for (const auto& t : m_tweens)
        if (t->IsActive() && !t->nested && t->id == id) ++n;
    return n;
}

std::size_t TweenRunner::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& t : m_tweens)
        if (t->IsActive() && !t->nested) ++n;
    return n;
}

}  // namespace engine
