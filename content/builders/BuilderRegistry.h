#pragma once

#include <string>
#include <vector>

#include "content/builders/BuildContext.h"

namespace content {

// Every content builder of the project: a function that assembles templates or scenes into a
// BuildContext. Builders register from their own source file with COLOSSUS_CONTENT_BUILDER and run in
// name order, so the output does not depend on link order.
class BuilderRegistry {
public:
    using Builder = void (*)(BuildContext&);
    struct Entry {
        std::string name;
        Builder build;
    };

    static bool Add(std::string name, Builder build);
    static std::vector<Entry> All();
    // Runs every builder (or only those whose name is listed); returns the number run.
    static int RunAll(BuildContext& context, const std::vector<std::string>& only = {});
};

}  // namespace content

#define COLOSSUS_CONTENT_BUILDER_JOIN2(a, b) a##b
#define COLOSSUS_CONTENT_BUILDER_JOIN(a, b) COLOSSUS_CONTENT_BUILDER_JOIN2(a, b)
// Defines and registers a builder: COLOSSUS_CONTENT_BUILDER(UiRoot) { ctx.WriteTemplate(...); }
#define COLOSSUS_CONTENT_BUILDER(Name)                                                            \
    static void COLOSSUS_CONTENT_BUILDER_JOIN(Build_, Name)(::content::BuildContext & ctx);       \
    [[maybe_unused]] static const bool COLOSSUS_CONTENT_BUILDER_JOIN(kBuilderRegistered_, Name) = \
        ::content::BuilderRegistry::Add(#Name, &COLOSSUS_CONTENT_BUILDER_JOIN(Build_, Name));     \
    static void COLOSSUS_CONTENT_BUILDER_JOIN(Build_, Name)([[maybe_unused]] ::content::BuildContext & ctx)
