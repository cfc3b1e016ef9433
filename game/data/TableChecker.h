#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// Validates a folder of the ten table texts as the game will read them: the record format, field
// counts, unique keys, cells that do not read as their column type, and the references between
// tables (weapon and ammunition keys of sign-in days, accessory rows 0..5 of every weapon that offers
// accessories, string keys used by rows and quoted by the game present in both string tables, sound
// clip paths, the rows the game names). Used by `colossus-content check`.
class TableChecker {
public:
    struct Problem {
        std::filesystem::path file;
        int record = 0;  // counted from 1 in text order; 0 for the file as a whole
        std::string reason;
    };

    // Every problem found, ordered by file and record.
    static std::vector<Problem> Check(const std::filesystem::path& dir);
    // "FILE:RECORD: reason".
    static std::string Format(const Problem& problem);

    // The string-table keys the game quotes in code.
    static const std::vector<std::string>& QuotedStringKeys();
    // Sound keys that must have a row (the platform layer's 2D player refuses keys without one).
    static const std::vector<std::string>& RequiredSoundKeys();
};

}  // namespace game
