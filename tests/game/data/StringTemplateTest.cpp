#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every character of the shipped string tables is drawn by one of the faces a text falls back along;
// a character none of them holds would show the missing-glyph box on the player's screen.
TEST(StringTemplateTest, EveryCharacterOfTheShippedTablesHasAGlyph) {
    const auto tables = std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content" / "tables";
    const std::vector<std::shared_ptr<engine::Font>> faces =
        engine::FontLibrary::Instance().FallbackChain(engine::FontLibrary::kDefaultFamily);
    ASSERT_FALSE(faces.empty()) << "no system font at all";
    for (const char* table : {"StringTemplate.txt", "StringTemplate_Chinese.txt"}) {
        SCOPED_TRACE(table);
        const std::string text = ReadAll(tables / table);
        ASSERT_FALSE(text.empty());
        std::set<std::uint32_t> missing;
        int chinese = 0;
        for (const std::uint32_t c : engine::TextLayout::DecodeUtf8(text)) {
            if (c < 0x20) continue;  // line breaks of the file
            if (c >= 0x4E00 && c <= 0x9FFF) ++chinese;
            bool found = false;
            for (const auto& face : faces) found = found || face->HasGlyph(c);
            if (!found) missing.insert(c);
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph, the first U+" << std::hex
                                     << (missing.empty() ? 0u : *missing.begin());
        if (std::string(table) == "StringTemplate_Chinese.txt") {
            EXPECT_GT(chinese, 500) << "the Chinese table is in Chinese";
        }
    }
}

}  // namespace
