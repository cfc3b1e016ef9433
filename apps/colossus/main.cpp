#include <cstdio>

#include "game/app/CommandLine.h"
#include "game/autoplay/GameProgram.h"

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
    return game::GameProgram(std::move(parsed.options)).Run();
}
