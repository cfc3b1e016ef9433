#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The game's sound clips, synthesised: for every distinct clip path of the sound table
// (`tablesDir`/SoundTemplate.txt) one short mono 16-bit PCM WAVE file, `resourcesDir`/<path>.wav.
// The sound is chosen by the clip's name (shot, scope, hit, gold, laser, explosion, plane, level-up,
// click, death, glass... with a soft blip for any other name) and is the same on every run, so an
// unchanged file is not rewritten. It also writes the music loops, "Audio/Music/" + each track the game
// plays (MusicPlayer::kTracks). Every path must lie under "Audio/". False, with the reason in
// `error` when given, for an unreadable or broken table, a bad path or a file that cannot be written.
// `written`, when given, receives each clip's path relative to `resourcesDir`.
bool BuildSoundClips(const std::filesystem::path& tablesDir, const std::filesystem::path& resourcesDir,
                     std::string* error, std::set<std::string>* written = nullptr);

// The seamless loop of one music track ("Home", "City", "Harbor", "Desert"; any other name gets the
// home screen's), a few bars long.
std::vector<std::uint8_t> SynthesiseMusicLoop(std::string_view track);

// The WAVE file made for one clip path (what BuildSoundClips writes for it).
std::vector<std::uint8_t> SynthesiseSoundClip(std::string_view clipPath);

}  // namespace content
