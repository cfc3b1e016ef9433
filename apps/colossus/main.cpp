#include <cstdio>

#include "engine/platform/InstallLayout.h"
#include "game/app/CommandLine.h"
#include "game/autoplay/GameProgram.h"

#ifndef COLOSSUS_INSTALLED_RESOURCES
#define COLOSSUS_INSTALLED_RESOURCES "../share/colossus"
#endif

int main(int argc, char** argv) {
    game::ParseResult parsed = game::ParseCommandLine(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return parsed.exitStatus;
    }
    if (parsed.options.help) {
        std::fputs(game::HelpText().c_str(), stdout);
        return 0;
    }
    // An installed program reads the resources installed beside it; one run from its build tree
    // keeps the build's. --resources wins over both.
    if (!parsed.options.resources)
        if (const auto folder = engine::InstallLayout::ExecutableFolder())
            if (const auto installed = engine::InstallLayout::Resources(*folder, COLOSSUS_INSTALLED_RESOURCES))
                parsed.options.resources = installed->string();
    return game::GameProgram(std::move(parsed.options)).Run();
}
