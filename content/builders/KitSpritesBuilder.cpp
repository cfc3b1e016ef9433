// Pictures of the art kit the screens use by resource: the "UI/Weapon" atlas (a side silhouette per
// weapon of the weapon table, named by the weapon key), the "UI/Kit" atlas of buttons, panels and
// ribbons (nine-sliced), and the "UI/Sprite/Icon/icon_" + key pictures of sign-in ammunition.

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/builders/BuilderRegistry.h"
#include "content/kit/Sprites.h"

namespace {

// The rows of a table text: records split by "%-%", fields by "%^%".
std::vector<std::vector<std::string>> ReadTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find("%-%", start);
        if (end == std::string::npos) end = all.size();
        const std::string record = all.substr(start, end - start);
        std::vector<std::string> fields;
        std::size_t f = 0;
        while (f <= record.size()) {
            std::size_t g = record.find("%^%", f);
            if (g == std::string::npos) g = record.size();
            fields.push_back(record.substr(f, g - f));
            f = g + 3;
        }
        if (!fields.empty() && !fields[0].empty()) rows.push_back(std::move(fields));
        start = end + 3;
    }
    return rows;
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(KitSprites) {
    namespace sp = kit::sprites;
    const auto tables = ctx.contentDir() / "tables";

    kit::AtlasPacker weapons(1024);
    for (const auto& row : ReadTable(tables / "WeaponTemplate.txt"))
        weapons.Add(row[0], sp::WeaponIcon(row[0], 256, 128));
    weapons.Write(ctx, "UI/Weapon", "UI/WeaponAtlas");

    kit::AtlasPacker panels(1024);
    panels.Add("btn_primary", sp::Button(sp::ButtonStyle::Primary), sp::kButtonBorder);
    panels.Add("btn_video", sp::Button(sp::ButtonStyle::Video), sp::kButtonBorder);
    panels.Add("btn_secondary", sp::Button(sp::ButtonStyle::Secondary), sp::kButtonBorder);
    panels.Add("btn_disabled", sp::Button(sp::ButtonStyle::Disabled), sp::kButtonBorder);
    panels.Add("panel", sp::Panel(), sp::kPanelBorder);
    panels.Add("ribbon", sp::Ribbon(), sp::kRibbonBorder);
    panels.Add("play", sp::PlayIcon());
    panels.Add("coin", sp::Coin(128));
    panels.Write(ctx, "UI/Kit", "UI/KitAtlas");

    // Sign-in ammunition is shown from its own picture (the atlas holds the others).
    for (const auto& row : ReadTable(tables / "BulletTemplate.txt"))
        if (row.size() > 5 && row[5] == "signin")
            ctx.WritePng("UI/Sprite/Icon/icon_" + row[4], sp::AmmoIcon(row[4], 128));
}
