// colossus-content: content tools. `check [DIR]` validates a folder of table texts (default: the
// built resources) and prints each problem as FILE:RECORD: reason.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/TableChecker.h"

namespace {

constexpr int kClean = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: colossus-content check [DIR]\n"
           "  check [DIR]  validate the ten tables in DIR (default: "
        << engine::Resources::DefaultRoot().string()
        << ")\n"
           "               prints FILE:RECORD: reason per problem; exit 0 clean, 1 problems, 2 bad usage\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return kClean;
    }
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        if (!args.empty() && args[0] != "check")
            std::cerr << "colossus-content: unknown command \"" << args[0] << "\"\n";
        else if (args.size() > 2)
            std::cerr << "colossus-content: check takes one folder\n";
        PrintUsage(std::cerr);
        return kUsage;
    }
    const std::filesystem::path dir =
        args.size() == 2 ? std::filesystem::path(args[1]) : engine::Resources::DefaultRoot();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "colossus-content: \"" << dir.string() << "\" is not a folder\n";
        PrintUsage(std::cerr);
        return kUsage;
    }
    // The checker speaks through its problem lines only.
    engine::Log::SetEnabled(false);
    const auto problems = game::TableChecker::Check(dir);
    for (const auto& problem : problems)
        std::cout << game::TableChecker::Format(problem) << '\n';
    return problems.empty() ? kClean : kProblems;
}
