// The physics layer names and collision matrix: content/PhysicsLayers.json, checked and copied to the
// resource every physics world reads at start-up.
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "engine/physics/PhysicsLayers.h"

COLOSSUS_CONTENT_BUILDER(PhysicsLayers) {
    const auto source = ctx.contentDir() / "PhysicsLayers.json";
    std::ifstream in(source, std::ios::binary);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded()) {
        ctx.Error("cannot read the physics layers " + source.string());
        return;
    }
    engine::PhysicsLayers layers;
    std::string error;
    if (!engine::PhysicsLayers::FromJson(doc, layers, error)) {
        ctx.Error(source.string() + ": " + error);
        return;
    }
    ctx.WriteJson(std::string(engine::PhysicsLayers::kResourcePath) + ".json", layers.ToJson());
}
