/*
 * Keeps one process-wide pointer to the installed locator, null until Install is called, without
 * owning it.
 */
#include "engine/input/ScreenLocator.h"

namespace engine {

namespace {
const ScreenLocator*& Slot() {
    static const ScreenLocator* locator = nullptr;
    return locator;
}
}  // namespace

const ScreenLocator* ScreenLocator::Installed() {
    return Slot();
}

void ScreenLocator::Install(const ScreenLocator* locator) {
    Slot() = locator;
}

}  // namespace engine
