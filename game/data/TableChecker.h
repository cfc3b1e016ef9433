#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Validates a folder of the ten table texts as the game will read them: the record format, field
// counts, unique keys, cells that do not read as their column type, and the references between
// tables (weapon and ammunition keys of sign-in days, accessory rows 0..5 of every weapon that offers
// accessories, string keys used by rows and quoted by the game present in both string tables, sound
// clip paths, the rows the game names), empty keys, negative quantities (prices, rewards, counts,
// conditions), weapons sharing an unlock Level, shot sounds without a sound row, camera types, text
// that is not UTF-8, and the level keys of the settings' scene styles (GameSetting.json beside the
// tables, or among the resources). Given the built resources, it also finds the templates the rows
// name (LevelPrefab, NodePrefab, WeaponPrefab and its workshop model, BulletPrefab). Used by `colossus-content check`.
class TableChecker {
public:
    struct Problem {
        std::filesystem::path file;
        int record = 0;  // counted from 1 in text order; 0 for the file as a whole
        std::string reason;
    };

    // Every problem found, ordered by file and record.
    static std::vector<Problem> Check(const std::filesystem::path& dir);
    static std::vector<Problem> Check(const std::filesystem::path& dir,
                                      const std::optional<std::filesystem::path>& resources);
    // "FILE:RECORD: reason", escaped.
    static std::string Format(const Problem& problem);
    // The text with bytes that are not UTF-8, control characters and backslashes written as escapes
    // ("\xFF", "\n", "\\"), so a line never carries raw bytes to a terminal.
    static std::string Escaped(std::string_view text);

    // The string-table keys the game quotes in code.
    static const std::vector<std::string>& QuotedStringKeys();
    // Sound keys that must have a row (the platform layer's 2D player refuses keys without one).
    static const std::vector<std::string>& RequiredSoundKeys();
};

}  // namespace game
