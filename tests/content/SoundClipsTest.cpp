/*
 * Builds wave files from sound tables and checks what comes out: that the shipped table gives
 * audible clips of sensible length, that music loops join end to start, that repeated builds
 * agree, and that bad tables are refused. BuildSoundClips reads SoundTemplate.txt from one folder
 * and writes below another, while the Synthesise functions return the wave bytes directly. Every
 * fixture test has its own temporary table and output folders, so no test sees another's files.
 */
#include "content/builders/SoundClips.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "support/Harness.h"

namespace {

// The shipped table is read where it lies; only the output goes to a temporary folder.
const std::filesystem::path kShippedTables =
    std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content" / "tables";

// A file that cannot be opened gives an empty vector, not an error, so callers must notice a
// missing file some other way.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SoundClipsTest : public ::testing::Test {
protected:
    testing_support::TempDir tables, out;

    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a build reads it. In the table "%-%" separates records and "%^%" fields; the second
    // field is the clip's path.
    void WriteTable(const std::string& text) {
        std::ofstream(tables.path() / "SoundTemplate.txt", std::ios::binary) << text;
    }
};

TEST_F(SoundClipsTest, EveryClipPathOfTheShippedTableGetsAnAudibleWave) {
    std::string error;
    ASSERT_TRUE(content::BuildSoundClips(kShippedTables, out.path(), &error)) << error;
    // Counted so that an empty output folder, for which the loop checks nothing, still fails
    // below.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const auto relative = std::filesystem::relative(entry.path(), out.path()).generic_string();
        EXPECT_TRUE(relative.starts_with("Audio/")) << relative;
        EXPECT_EQ(entry.path().extension(), ".wav") << relative;
        std::string why;
        const auto clip = engine::AudioClip::FromWave(ReadBytes(entry.path()), relative, why);
        ASSERT_NE(clip, nullptr) << relative << ": " << why;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.02f) << relative;
        // Effects are short; the music tracks are loops of a few bars.
        if (relative.starts_with("Audio/Music/")) {
            EXPECT_GT(clip->length(), 4.0f) << relative;
            EXPECT_LT(clip->length(), 20.0f) << relative;
        } else {
            EXPECT_LT(clip->length(), 4.0f) << relative;
        }
        // Samples are widened to int before the absolute value, so -32768 counts as 32768. The
        // bound of 20000 is about 61 percent of full scale.
        int peak = 0;
        for (std::int16_t v : clip->data())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 20000) << relative << " is audible";
    }
    EXPECT_GE(files, 20);
    for (const char* path :
         {"Audio/kaijing.wav", "Audio/gold_get.wav", "Audio/laser_in.wav", "Audio/Shot/98k.wav",
          "Audio/Music/Home.wav", "Audio/Music/City.wav", "Audio/Music/Harbor.wav", "Audio/Music/Desert.wav"})
        EXPECT_TRUE(std::filesystem::exists(out.path() / path)) << path;
}

// A music track is a loop: played round, its last sample runs into its first with no jump larger than
// the steps inside it (no click at the seam); each style sounds different and every build the same.
TEST_F(SoundClipsTest, MusicTracksLoopWithoutASeamAndDifferByStyle) {
    // Holds whole waves, so two styles with identical bytes would leave three entries instead of
    // four.
    std::set<std::vector<std::uint8_t>> distinct;
    for (const char* track : {"Home", "City", "Harbor", "Desert"}) {
        const std::vector<std::uint8_t> wave = content::SynthesiseMusicLoop(track);
        EXPECT_EQ(wave, content::SynthesiseMusicLoop(track)) << track;
        distinct.insert(wave);
        std::string why;
        const auto clip = engine::AudioClip::FromWave(wave, track, why);
        ASSERT_NE(clip, nullptr) << track << ": " << why;
        const auto& d = clip->data();
        ASSERT_GT(d.size(), 2u);
        // For samples 0, 5, 3, 1 the largest step is 5 and the seam from 1 back to 0 is 1, which
        // passes.
        int largestStep = 0;
        for (std::size_t i = 1; i < d.size(); ++i)
            largestStep = std::max(largestStep, std::abs(static_cast<int>(d[i]) - static_cast<int>(d[i - 1])));
        EXPECT_LE(std::abs(static_cast<int>(d.front()) - static_cast<int>(d.back())), largestStep) << track;
    }
    EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(SoundClipsTest, OutputIsTheSameOnEveryRunAndDiffersBetweenKinds) {
    EXPECT_EQ(content::SynthesiseSoundClip("Audio/Shot/awm"), content::SynthesiseSoundClip("Audio/Shot/awm"));
    EXPECT_NE(content::SynthesiseSoundClip("Audio/Shot/awm"), content::SynthesiseSoundClip("Audio/Shot/98k"));
    EXPECT_NE(content::SynthesiseSoundClip("Audio/gold_get"), content::SynthesiseSoundClip("Audio/explode"));

    // Two rows name the same clip, which must build without error into the one file.
    WriteTable("a%^%Audio/click%^%0%^%1%^%False%-%b%^%Audio/click%^%0%^%1%^%False");
    std::string error;
    ASSERT_TRUE(content::BuildSoundClips(tables.path(), out.path(), &error)) << error;
    const auto file = out.path() / "Audio/click.wav";
    const auto first = ReadBytes(file);
    // Taken before the second build; the bytes alone could not tell a file left alone from one
    // rewritten with the same content.
    const auto stamp = std::filesystem::last_write_time(file);
    ASSERT_TRUE(content::BuildSoundClips(tables.path(), out.path(), &error)) << error;
    EXPECT_EQ(ReadBytes(file), first);
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp) << "an unchanged clip is not rewritten";
}

TEST_F(SoundClipsTest, BadTablesAndPathsFailWithTheirReason) {
    struct Case {
        const char* table;  // null: no table file
        const char* reason;
    };
    // The last table is a complete record followed by a separator with nothing after it, which
    // must be refused as well.
    const Case cases[] = {
        {nullptr, "cannot be read"},
        {"a%^%Music/theme%^%0%^%1%^%False", "not under \"Audio/\""},
        {"a%^%Audio/../../escape%^%0%^%1%^%False", ""},
        {"a%^%Audio/x%^%0%^%1%^%False%-%", ""},
    };
    for (const Case& c : cases) {
        // Clears the table of the previous case, or the case without a table would find one.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(tables.path() / "SoundTemplate.txt");
        if (c.table) WriteTable(c.table);
        std::string error;
        EXPECT_FALSE(content::BuildSoundClips(tables.path(), out.path(), &error))
            << (c.table ? c.table : "none");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
    }
    // From the output folder, "Audio/../../escape" climbs out of Audio and then out of the folder
    // itself, so a build that followed it would leave the file in the parent.
    EXPECT_FALSE(std::filesystem::exists(out.path().parent_path() / "escape.wav"));
    // The output folder holds no SoundTemplate.txt, so this build fails while it has nowhere to
    // put its reason; a null error pointer must be accepted.
    EXPECT_FALSE(content::BuildSoundClips(out.path(), out.path(), nullptr)) << "no error text asked for";
}

}  // namespace
