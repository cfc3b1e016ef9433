// "UITestScene": the UI root alone, for trying panels and effects without a level.

#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiRoot.h"

COLOSSUS_CONTENT_BUILDER(UiTestScene) {
    ctx.WriteScene("UITestScene", {content::UiRoot::Build(ctx.world())});
}
