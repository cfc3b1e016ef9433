#include <cstdio>

#include "game/app/CommandLine.h"

int main(int argc, char** argv) {
    const auto parsed = game::ParseCommandLine(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return parsed.exitStatus;
    }
    return 0;
}
