#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// The records of a shipped table text as the builders read it: records split at "%-%", fields at
// "%^%", each field trimmed of blanks and line breaks; records without a key are left out. A file that
// cannot be read has no records. (The game's own reader is stricter; the builders only need names.)
std::vector<std::vector<std::string>> ReadTableRecords(const std::filesystem::path& file);

}  // namespace content
