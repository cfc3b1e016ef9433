// colossus-content: content tools. `check [DIR] [--resources RDIR]` validates a folder of table texts
// (default: the built resources), and with RDIR the templates the tables name, and prints each
// problem as FILE:RECORD: reason. `build OUTDIR --content DIR` runs
// every content builder (templates, scenes, sprite atlases, sound clips) into OUTDIR; the build does
// this on every change of the content. `sheet OUT.png [--columns N] [--width PX] IN.png...` puts
// screenshots on one contact sheet (the gallery script uses it). `icon OUT.png [--size PX]` draws the
// program's launcher icon (the install puts it among the desktop's icons).

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BalanceChart.h"
#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/SoundClips.h"
#include "content/kit/AppIcon.h"
#include "content/kit/ContactSheet.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "game/app/GameWiring.h"
#include "game/data/TableChecker.h"
#include "game/level/LevelContentChecker.h"
#include "game/screens/SpriteNameChecker.h"

namespace {

// These statuses are shared by both commands, and the usage text spells out the same numbers, so
// the two must change together.
constexpr int kClean = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: colossus-content check [DIR] [--resources RDIR]\n"
           "       colossus-content build OUTDIR --content DIR\n"
           "       colossus-content chart POINTS.tsv OUT.png\n"
           "  check [DIR]  validate the ten tables in DIR (default: "
        << engine::Resources::DefaultRoot().string()
        << ")\n"
           "               prints FILE:RECORD: reason per problem; exit 0 clean, 1 problems, 2 bad usage\n"
           "  --resources RDIR\n"
           "               also check that the templates the tables name are among the built resources\n"
           "               in RDIR, and the physics layer file there\n"
           "  build OUTDIR --content DIR\n"
           "               run every content builder into OUTDIR, reading designer data from DIR\n"
           "               (the content/ folder); exit 0 when all built, 1 on problems, 2 bad usage\n"
           "  chart POINTS.tsv OUT.png\n"
           "               draw the balance report's chart from chapter, first-try win rate and tries lines\n"
           "  sheet OUT.png [--columns N] [--width PX] IN.png...\n"
           "               one contact sheet of the pictures, N a row (default 6), each PX wide (default\n"
           "               180) and captioned with its file name; exit 1 when a picture cannot be read\n"
           "  icon OUT.png [--size PX]\n"
           "               draw the program's launcher icon, PX a side (default 256, at least 16)\n";
}

// Removes the files under the builders' folders of `out` that this build did not write. Files at the
// top of `out` (the tables and settings the build system copies there) are not the builders' and stay.
int RemoveStaleResources(const std::filesystem::path& out, const std::set<std::string>& written,
                         const std::set<std::string>& clips) {
    int removed = 0;
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (auto it = std::filesystem::recursive_directory_iterator(out, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = std::filesystem::relative(it->path(), out, ec).generic_string();
        if (ec || relative.find('/') == std::string::npos) continue;
        if (!written.count(relative) && !clips.count(relative)) stale.push_back(it->path());
    }
    for (const auto& file : stale)
        if (std::filesystem::remove(file, ec)) ++removed;
    return removed;
}

int Build(const std::vector<std::string>& args) {
    if (args.size() != 4 || args[2] != "--content") {
        std::cerr << "colossus-content: build needs OUTDIR --content DIR\n";
        PrintUsage(std::cerr);
        return kUsage;
    }
    const std::filesystem::path out = args[1];
    const std::filesystem::path content = args[3];
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::cerr << "colossus-content: \"" << content.string() << "\" is not a folder\n";
        return kUsage;
    }
    std::filesystem::create_directories(out, ec);
    engine::World world;
    // The builders make the game's own objects (levels gather their cast when made), so the world is
    // wired as the game wires its own.
    game::GameWiring::Install(world);
    world.resources().SetRoot(out);
    content::BuildContext ctx(world, out, content);
    const int ran = content::BuilderRegistry::RunAll(ctx);
    std::string error;
    std::set<std::string> clips;
    if (!content::BuildSoundClips(content / "tables", out, &error, &clips)) ctx.Error("sound clips: " + error);
    for (const std::string& problem : ctx.errors())
        std::cerr << "colossus-content: " << problem << '\n';
    std::cout << "colossus-content: " << ran << " builders wrote " << ctx.written() << " resources into "
              << out.string() << '\n';
    // A clean build leaves only what it wrote: a resource whose builder or level row is gone must not
    // live on in the folder, where the game and the tests would still find it.
    if (ctx.errors().empty()) {
        const int stale = RemoveStaleResources(out, ctx.writtenPaths(), clips);
        if (stale > 0) std::cout << "colossus-content: removed " << stale << " stale resources\n";
    }
    return ctx.errors().empty() ? kClean : kProblems;
}

// The physics layer file among the built resources: readable, well formed, and naming every layer the
// game uses by number. Problems are printed like the tables' (FILE:RECORD: reason).
int CheckPhysicsLayers(const std::filesystem::path& resources) {
    const std::string file = std::string(engine::PhysicsLayers::kResourcePath) + ".json";
    std::error_code ec;
    std::ifstream in;
    // Only a regular file: a pipe in its place would block the check.
    if (std::filesystem::is_regular_file(resources / file, ec)) in.open(resources / file, std::ios::binary);
    if (!in.is_open()) {
        std::cout << file << ":0: the physics layer file is missing\n";
        return 1;
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    engine::PhysicsLayers layers;
    std::string error;
    if (doc.is_discarded() || !engine::PhysicsLayers::FromJson(doc, layers, error)) {
        std::cout << file << ":0: " << (doc.is_discarded() ? "not JSON" : error) << '\n';
        return 1;
    }
    int problems = 0;
    for (const int layer : {9, 11, 12, 18, 19, 21, 22, 23, 25})
        if (layers.LayerToName(layer).empty()) {
            std::cout << file << ":" << layer << ": layer " << layer << " is used by the game but has no name\n";
            ++problems;
        }
    return problems;
}

}  // namespace

// A positive whole number, or nothing.
std::optional<int> PositiveNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1) return std::nullopt;
    return value;
}

int Sheet(const std::vector<std::string>& args) {
    kit::ContactSheet::Layout layout;
    std::vector<std::filesystem::path> inputs;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--columns" || args[i] == "--width") {
            const std::optional<int> n = i + 1 < args.size() ? PositiveNumber(args[i + 1]) : std::nullopt;
            if (!n) {
                std::cerr << "colossus-content: " << args[i] << " needs a whole number above 0\n";
                return kUsage;
            }
            (args[i] == "--columns" ? layout.columns : layout.tileWidth) = *n;
            ++i;
        } else {
            inputs.emplace_back(args[i]);
        }
    }
    if (args.size() < 2 || inputs.empty()) {
        std::cerr << "colossus-content: sheet needs OUT.png and at least one picture\n";
        PrintUsage(std::cerr);
        return kUsage;
    }
    std::vector<kit::ContactSheet::Tile> tiles;
    for (const std::filesystem::path& file : inputs) {
        std::string error;
        const auto texture = engine::Texture::LoadFile(file, file.string(), error);
        if (!texture) {
            std::cerr << "colossus-content: " << file.string() << ": " << error << '\n';
            return kProblems;
        }
        kit::Image picture(texture->width(), texture->height());
        for (int y = 0; y < texture->height(); ++y)
            for (int x = 0; x < texture->width(); ++x) {
                const std::uint8_t* p = &texture->pixels()[static_cast<std::size_t>((y * texture->width() + x) * 4)];
                picture.Set(x, y, glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f);
            }
        tiles.push_back({std::move(picture), file.stem().string()});
    }
    const kit::Image page = kit::ContactSheet::Compose(tiles, layout);
    const auto texture = engine::Texture::FromPixels(page.width(), page.height(), page.pixels());
    std::string error;
    if (!texture || !texture->SavePng(args[1], &error)) {
        std::cerr << "colossus-content: " << args[1] << ": " << (texture ? error : "no picture") << '\n';
        return kProblems;
    }
    std::cout << "colossus-content: " << tiles.size() << " pictures on " << args[1] << " (" << page.width()
              << "x" << page.height() << ")\n";
    return kClean;
}

int Icon(const std::vector<std::string>& args) {
    int size = 256;
    if (args.size() == 4 && args[2] == "--size") {
        const std::optional<int> n = PositiveNumber(args[3]);
        if (!n || *n < 16) {
            std::cerr << "colossus-content: --size needs a whole number of at least 16\n";
            return kUsage;
        }
        size = *n;
    } else if (args.size() != 2) {
        std::cerr << "colossus-content: icon needs OUT.png [--size PX]\n";
        PrintUsage(std::cerr);
        return kUsage;
    }
    const kit::Image icon = kit::AppIcon(size);
    const auto texture = engine::Texture::FromPixels(icon.width(), icon.height(), icon.pixels());
    std::string error;
    if (!texture || !texture->SavePng(args[1], &error)) {
        std::cerr << "colossus-content: " << args[1] << ": " << (texture ? error : "no picture") << '\n';
        return kProblems;
    }
    return kClean;
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return kClean;
    }
    if (!args.empty() && args[0] == "build") return Build(args);
    if (!args.empty() && args[0] == "icon") return Icon(args);
    if (!args.empty() && args[0] == "chart") {
        // chart POINTS.tsv OUT.png: the balance report's picture.
        if (args.size() != 3) {
            std::cerr << "colossus-content: chart needs a points file and a PNG file\n";
            return 2;
        }
        std::vector<BalanceChart::Point> points;
        std::string error;
        if (!BalanceChart::Read(args[1], points, error)) {
            std::cerr << "colossus-content: " << error << '\n';
            return 1;
        }
        const std::string png = BalanceChart::Draw(points);
        std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
        if (png.empty() || !(out << png)) {
            std::cerr << "colossus-content: cannot write the chart " << args[2] << '\n';
            return 1;
        }
        return kClean;
    }
    if (!args.empty() && args[0] == "sheet") return Sheet(args);
    std::vector<std::string> folders;
    std::optional<std::filesystem::path> resources;
    bool usageError = args.empty() || args[0] != "check";
    if (!args.empty() && args[0] != "check") std::cerr << "colossus-content: unknown command \"" << args[0] << "\"\n";
    for (std::size_t i = 1; !usageError && i < args.size(); ++i) {
        if (args[i] == "--resources") {
            if (i + 1 == args.size() || resources) {
                std::cerr << "colossus-content: --resources needs one folder\n";
                usageError = true;
            } else {
                resources = args[++i];
            }
        } else {
            folders.push_back(args[i]);
        }
    }
    if (!usageError && folders.size() > 1) {
        std::cerr << "colossus-content: check takes one folder\n";
        usageError = true;
    }
    if (usageError) {
        PrintUsage(std::cerr);
        return kUsage;
    }
    const std::filesystem::path dir = folders.empty() ? engine::Resources::DefaultRoot() : std::filesystem::path(folders[0]);
    for (const std::optional<std::filesystem::path>& folder : {std::optional<std::filesystem::path>(dir), resources}) {
        std::error_code ec;
        if (folder && !std::filesystem::is_directory(*folder, ec)) {
            std::cerr << "colossus-content: \"" << folder->string() << "\" is not a folder\n";
            PrintUsage(std::cerr);
            return kUsage;
        }
    }
    // The checker speaks through its problem lines only.
    engine::Log::SetEnabled(false);
    auto problems = game::TableChecker::Check(dir, resources);
    for (auto& problem : game::LevelContentChecker::Check(dir, resources))
        problems.push_back(std::move(problem));
    // Sprite names need the built resources: the folder given with --resources, or a checked folder
    // that is itself a build.
    std::error_code builtEc;
    std::optional<std::filesystem::path> built = resources;
    if (!built && std::filesystem::is_directory(dir / "Entities" / "Prefabs", builtEc)) built = dir;
    if (built)
        for (auto& problem : game::SpriteNameChecker::Check(dir, *built))
            problems.push_back(std::move(problem));
    for (const auto& problem : problems)
        std::cout << game::TableChecker::Format(problem) << '\n';
    const int layerProblems = resources ? CheckPhysicsLayers(*resources) : 0;
    return problems.empty() && layerProblems == 0 ? kClean : kProblems;
}
