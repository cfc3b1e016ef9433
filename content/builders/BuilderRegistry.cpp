/*
 * Collects builders during static initialization and later runs them one by one against a shared
 * BuildContext. Each run works on a sorted copy of the list, so registration order has no effect.
 * A builder that adds errors to the context is logged by name and still counted, and the rest go
 * on.
 */
#include "content/builders/BuilderRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace content {

namespace {
// A function-local static is created on first use, so a registration from another source file
// works whichever file is initialized first.
std::vector<BuilderRegistry::Entry>& Entries() {
    static std::vector<BuilderRegistry::Entry> entries;
    return entries;
}
}  // namespace

bool BuilderRegistry::Add(std::string name, Builder build) {
    Entries().push_back({std::move(name), build});
    return true;
}

std::vector<BuilderRegistry::Entry> BuilderRegistry::All() {
    std::vector<Entry> all = Entries();
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return all;
}

int BuilderRegistry::RunAll(BuildContext& context, const std::vector<std::string>& only) {
    int ran = 0;
    for (const Entry& e : All()) {
        if (!only.empty() && std::find(only.begin(), only.end(), e.name) == only.end()) continue;
        const std::size_t errorsBefore = context.errors().size();
        e.build(context);
        // Whatever a builder left in the world goes, so the next builder starts clean.
        context.world().Step(0);
        if (context.errors().size() > errorsBefore)
            engine::Log::Error("content builder '" + e.name + "' reported problems");
        ++ran;
    }
    return ran;
}

}  // namespace content
