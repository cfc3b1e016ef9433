/*
 * Splits a table's text into trimmed fields with plain substring searches, without checking the
 * table's shape.
 */
#include "content/builders/TableRecords.h"

#include <fstream>
#include <sstream>

namespace content {

std::vector<std::vector<std::string>> ReadTableRecords(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::vector<std::vector<std::string>> records;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t end = s.find("%-%", at);
        if (end == std::string::npos) end = s.size();
        const std::string record = s.substr(at, end - at);
        std::vector<std::string> fields;
        // Equality is allowed so that a separator at the end yields a last, empty field: "a%^%"
        // gives "a" and "".
        for (std::size_t f = 0; f <= record.size();) {
            std::size_t next = record.find("%^%", f);
            if (next == std::string::npos) next = record.size();
            std::string field = record.substr(f, next - f);
            // For an all-blank field the search returns npos, which erases everything; the next
            // line then erases from npos + 1, which is 0.
            field.erase(0, field.find_first_not_of(" \r\n\t"));
            field.erase(field.find_last_not_of(" \r\n\t") + 1);
            fields.push_back(std::move(field));
            f = next + 3;
        }
        if (!fields.empty() && !fields[0].empty()) records.push_back(std::move(fields));
        at = end + 3;
    }
    return records;
}

}  // namespace content
