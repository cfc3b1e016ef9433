/*
 * Synthesises the game's sound effects and music loops as mono 16-bit WAV files. BuildSoundClips
 * reads the sound table, turns each distinct clip path into samples through SoundFor, adds the
 * music tracks and rewrites only files whose bytes changed. Small generators return sample vectors
 * that Mix or MixWrapped layers together; Wave then normalises and packs the result. Noise is
 * seeded from the path, the track name or a fixed number and passed by reference, so the order of
 * draws is part of the sound: an extra draw alters what follows.
 */
#include "content/builders/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <system_error>

#include "engine/resources/Resources.h"
#include "game/data/SoundTemplate.h"
#include "game/services/MusicPlayer.h"

namespace content {
namespace {

// Samples per second, shared by the generators, the filter and the WAV header, so a change here
// keeps pitch and length in step. Frequencies above half of it, 11025 Hz, cannot be represented.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Every clip is scaled to this peak, a little under full scale.
constexpr double kPeak = 0.89;

// Deterministic noise: the same clip path always draws the same values.
class Noise {
public:
    // A zero state would stay zero through every shift and xor below, so a zero seed is swapped
    // for a non-zero constant.
    explicit Noise(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    // Uniform in [-1, 1).
    double Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        const std::uint64_t v = m_state * 0x2545F4914F6CDD1Dull;
        // The shift keeps the top 53 bits, which a double holds exactly. Dividing by 2^52 gives
        // [0, 2), so 0 becomes -1 and 2^52 becomes 0.
        return static_cast<double>(v >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }
    // Rescales Next() to [0, 1) first: Range(85, 120) with a draw of 0 gives 102.5.
    double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

private:
    std::uint64_t m_state;
};

// 64-bit FNV-1a. Unlike std::hash its result is fixed by the algorithm, so seeds hold from one
// build to the next; changing it would alter every clip that draws hashed noise.
std::uint64_t Hash(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// One-pole low-pass filter.
class LowPass {
public:
    explicit LowPass(double cutoff) { SetCutoff(cutoff); }
    // Smoothing factor for a cutoff in Hz: 900 Hz gives about 0.23, so each sample moves the
    // output 23% of the way to the input. m_y is left alone, which lets callers sweep the cutoff
    // mid-sound without a jump.
    void SetCutoff(double cutoff) { m_a = 1.0 - std::exp(-kTwoPi * cutoff / kRate); }
    // The output is also the filter's memory, so each signal needs its own LowPass.
    double operator()(double x) { return m_y += m_a * (x - m_y); }

private:
    double m_a = 1;
    double m_y = 0;
};

// A sine whose frequency may change every sample without clicks.
class Oscillator {
public:
    double Sine(double frequency) {
        // The phase is read before it advances, so the first sample is sin(0) = 0 and a tone
        // starts without a step.
        const double v = std::sin(m_phase);
        Advance(frequency);
        return v;
    }
    // Odd harmonics up to the fifth: a soft square.
    double Square(double frequency) {
        // The harmonics are whole multiples of one phase, so they stay continuous when Advance
        // takes off a full turn.
        const double v = std::sin(m_phase) + std::sin(3 * m_phase) / 3 + std::sin(5 * m_phase) / 5;
        Advance(frequency);
        return v;
    }
    double Saw(double frequency) {
        // Maps a phase of 0 to 2π onto -1 to 1, which relies on Advance wrapping the phase.
        const double v = m_phase / std::numbers::pi - 1.0;
        Advance(frequency);
        return v;
    }

private:
    void Advance(double frequency) {
        m_phase += kTwoPi * frequency / kRate;
        // One subtraction is enough while a step is shorter than a turn, that is, for frequencies
        // below kRate.
        if (m_phase >= kTwoPi) m_phase -= kTwoPi;
    }
    double m_phase = 0;
};

using Samples = std::vector<double>;

Samples Silence(double seconds) {
    // The count is cut down to whole samples: 0.015 s is 330.75 samples and yields 330.
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.0);
}
double TimeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Mixes `part` into `into` starting at `at` seconds, growing it as needed.
void Mix(Samples& into, const Samples& part, double at, double gain = 1.0) {
    const auto start = static_cast<std::size_t>(at * kRate);
    // Growing keeps the tail of a late part: in GoldGet a 0.6 s bell mixed at 0.08 s stretches the
    // 0.45 s clip to 0.68 s.
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0);
    for (std::size_t i = 0; i < part.size(); ++i)
        into[start + i] += gain * part[i];
}

// A burst of filtered noise with an exponential decay.
Samples NoiseBurst(Noise& noise, double seconds, double cutoff, double decay) {
    Samples s = Silence(seconds);
    LowPass lp(cutoff);
    // The envelope is applied after the filter, so the filter cannot smear the decay. `decay` is
    // the time in seconds for the level to fall to about 37%.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = lp(noise.Next()) * std::exp(-TimeOf(i) / decay);
    return s;
}

// A sine gliding from one frequency to another, decaying.
Samples Tone(double seconds, double from, double to, double decay) {
    Samples s = Silence(seconds);
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The oscillator adds up phase sample by sample, so the pitch really arrives at `to` at
        // the end. Computing sin(2π·f(t)·t) directly would overshoot the glide.
        s[i] = osc.Sine(from + (to - from) * t / seconds) * std::exp(-t / decay);
    }
    return s;
}

// A struck bell: a few inharmonic partials, the higher ones dying first.
Samples Bell(double seconds, double frequency, double decay) {
    Samples s = Silence(seconds);
    // The ratios are deliberately not whole numbers, since whole ones would blend into a single
    // pitched tone instead of a bell.
    const double ratios[] = {1.0, 2.76, 5.4};
    const double gains[] = {1.0, 0.45, 0.2};
    // The factor k + 1 shortens the decay per partial: with decay 0.3 the time constants are 0.3,
    // 0.15 and 0.1 s.
    for (int k = 0; k < 3; ++k) {
        Oscillator osc;
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] += gains[k] * osc.Sine(frequency * ratios[k]) * std::exp(-TimeOf(i) * (k + 1) / decay);
    }
    return s;
}

// A plucked string (Karplus-Strong), for bow strings.
Samples Pluck(Noise& noise, double seconds, double frequency, double damping) {
    Samples s = Silence(seconds);
    // The delay line's length sets the pitch, rounded down to whole samples: 440 Hz gives 50
    // samples, which sounds at 441 Hz. The minimum of 2 gives each cell a neighbour to average
    // with and keeps the modulo below from dividing by zero.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / frequency));
    std::vector<double> line(period);
    for (double& v : line)
        v = noise.Next();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t j = i % period;
        // At the last cell this wraps to cell 0, already refreshed in the same pass.
        const double next = line[(j + 1) % period];
        s[i] = line[j];
        // Averaging neighbours wears away the high harmonics first, as on a real string. Damping
        // below 1 takes off a little more each round; above 1 the string could grow louder instead
        // of dying.
        line[j] = damping * 0.5 * (line[j] + next);
    }
    return s;
}

// A rush of air that swells and fades, its colour sweeping from `from` to `to` Hz.
Samples Whoosh(Noise& noise, double seconds, double from, double to) {
    Samples s = Silence(seconds);
    LowPass lp(from);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i) / seconds;
        // The cutoff is set before the sample is filtered, so the sweep runs over the same 0 to 1
        // progress as the half-sine swell, which peaks halfway.
        lp.SetCutoff(from + (to - from) * t);
        s[i] = lp(noise.Next()) * std::sin(std::numbers::pi * t);
    }
    return s;
}

// Expects a lower-case name, as SoundFor passes it, because the searches below are case-sensitive.
Samples Gunshot(Noise& noise, std::string_view name) {
    // Heavier rifles boom longer and lower; the name picks the character, so each weapon differs.
    const bool heavy = name.find("barrett") != std::string_view::npos ||
                       name.find("m200") != std::string_view::npos ||
                       name.find("awm") != std::string_view::npos;
    // Heavy weapons skip this draw, so their later noise values start one step earlier in the
    // sequence.
    const double tail = heavy ? 0.55 : noise.Range(0.28, 0.4);
    // The extra 0.2 s leaves room for the echo, which starts at 0.06 s and lasts `tail`: for a
    // heavy rifle it ends at 0.61 s of 0.75 s.
    Samples s = Silence(tail + 0.2);
    Mix(s, NoiseBurst(noise, 0.02, 9000, 0.006), 0, 0.9);  // the crack
    Mix(s, NoiseBurst(noise, tail + 0.2, noise.Range(1800, 3200), tail * 0.35), 0, 0.8);
    Mix(s, Tone(tail, heavy ? 70 : noise.Range(85, 120), 40, tail * 0.3), 0, 1.0);  // the thump
    Mix(s, NoiseBurst(noise, tail, 700, tail * 0.6), 0.06, 0.25);                   // the echo
    return s;
}

Samples Silenced(Noise& noise) {
    // The low 1200 Hz cutoff takes the place of the bright crack in Gunshot.
    Samples s = NoiseBurst(noise, 0.18, 1200, 0.035);
    Mix(s, Tone(0.1, 160, 70, 0.03), 0, 0.6);
    Mix(s, NoiseBurst(noise, 0.02, 5000, 0.004), 0.05, 0.2);  // the bolt
    return s;
}

Samples BowShot(Noise& noise, std::string_view name) {
    const bool thrown = name.find("spear") != std::string_view::npos ||
                        name.find("javelin") != std::string_view::npos ||
                        name.find("tomahawk") != std::string_view::npos;
    // Thrown weapons have no string, so they start from silence and the whoosh carries the sound
    // at full gain. For bows the whoosh is quieter and enters 0.03 s after the pluck.
    Samples s = thrown ? Silence(0.5) : Pluck(noise, 0.5, noise.Range(90, 140), 0.994);
    Mix(s, Whoosh(noise, thrown ? 0.5 : 0.35, 400, 2500), thrown ? 0.0 : 0.03, thrown ? 1.0 : 0.6);
    return s;
}

Samples Rocket(Noise& noise) {
    Samples s = NoiseBurst(noise, 0.05, 6000, 0.02);
    // Mix extends the 0.05 s ignition burst to 0.92 s here, the length of the whole clip.
    Mix(s, Whoosh(noise, 0.9, 300, 3500), 0.02, 1.0);
    Mix(s, Tone(0.5, 90, 45, 0.2), 0, 0.7);
    return s;
}

Samples Explosion(Noise& noise, double seconds = 1.6) {
    Samples s = Silence(seconds);
    LowPass lp(900);
    // A 120 Hz low-pass leaves little of the noise's level, which the factor 3.0 below makes up
    // for.
    LowPass rumble(120);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The sound darkens as it fades: the cutoff starts at 2400 Hz, is near 1010 Hz after 0.15
        // s and settles towards 200 Hz.
        lp.SetCutoff(200 + 2200 * std::exp(-t / 0.15));
        const double body = lp(noise.Next()) * std::exp(-t / (seconds * 0.3));
        const double low = rumble(noise.Next()) * 3.0 * std::exp(-t / (seconds * 0.45));
        s[i] = body + low;
    }
    Mix(s, Tone(0.6, 55, 28, 0.25), 0, 0.9);
    return s;
}

Samples Detonator(Noise& noise) {
    Samples s = NoiseBurst(noise, 0.02, 8000, 0.003);
    // The click ends at 0.02 s, so a 0.1 s gap separates it from the blast; the clip lasts 1.42 s.
    Mix(s, Explosion(noise, 1.3), 0.12, 1.0);
    return s;
}

Samples Scope() {
    Samples s = Silence(0.3);
    // The fixed seed makes this sound the same for every clip path that maps to it.
    Noise noise(7);
    Mix(s, NoiseBurst(noise, 0.015, 7000, 0.003), 0, 0.8);     // the catch
    Mix(s, Tone(0.12, 700, 1400, 0.06), 0.02, 0.35);           // the lens turning
    Mix(s, NoiseBurst(noise, 0.015, 6000, 0.003), 0.16, 0.6);  // it locks
    return s;
}

Samples Hit(Noise& noise) {
    Samples s = Tone(0.22, 140, 55, 0.05);
    Mix(s, NoiseBurst(noise, 0.12, 1500, 0.025), 0, 0.8);
    return s;
}

Samples HitBuilding(Noise& noise) {
    Samples s = NoiseBurst(noise, 0.5, 2500, 0.09);
    // Six pieces of falling debris start between 0.03 and 0.35 s. The latest ends by 0.41 s,
    // inside the 0.5 s clip.
    for (int k = 0; k < 6; ++k)
        Mix(s, NoiseBurst(noise, 0.06, 3500, 0.012), noise.Range(0.03, 0.35), 0.5);
    Mix(s, Tone(0.3, 90, 40, 0.08), 0, 0.8);
    return s;
}

Samples GoldGet() {
    Samples s = Bell(0.45, 987.77, 0.25);        // B5
    // The second bell enters while the first still rings, so the two notes overlap.
    Mix(s, Bell(0.6, 1318.51, 0.3), 0.08, 0.9);  // E6
    return s;
}

Samples GoldCollect() {
    return Bell(0.18, 1567.98, 0.08);
}  // G6

Samples LaserStart() {
    Samples s = Silence(0.5);
    Oscillator osc, wobble;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i) / 0.5;
        // Squaring t makes the pitch rise slowly, then rush: 200 Hz at the start, 450 Hz halfway,
        // 1200 Hz at the end, with a wobble of up to 30 Hz either way.
        s[i] = osc.Square(200 + 1000 * t * t + 30 * wobble.Sine(30)) * (1 - t * 0.6);
    }
    return s;
}

// Exactly one second of whole cycles of every partial, so the clip loops without a seam.
Samples LaserHum() {
    // Length and frequencies belong together: each frequency times the length must be a whole
    // number. At 110.5 Hz the clip would end half a cycle off and click on every repeat.
    Samples s = Silence(1.0);
    Oscillator a, b, c, tremolo;
    // The tremolo swings the level between 0.6 and 1.0, eight whole times in the second.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (a.Square(110) * 0.6 + b.Sine(220) * 0.3 + c.Sine(660) * 0.15) * (0.8 + 0.2 * tremolo.Sine(8));
    return s;
}

Samples Plane(Noise& noise) {
    const double seconds = 3.0;
    Samples s = Silence(seconds);
    Oscillator engine, prop;
    LowPass air(1500);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i) / seconds;
        // Passing overhead: louder in the middle, the pitch falling as it goes by.
        const double pitch = 1.15 - 0.3 / (1 + std::exp(-(t - 0.5) * 12));
        // At both ends the level is still about 0.1 of the middle, so it is the fade in Wave that
        // brings the clip to zero.
        const double loud = std::exp(-std::pow((t - 0.5) * 3.0, 2));
        s[i] = loud * (engine.Saw(95 * pitch) * 0.4 + prop.Sine(190 * pitch) * 0.3 + air(noise.Next()) * 0.8);
    }
    return s;
}

Samples LevelUp() {
    Samples s = Silence(0.1);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
    // Notes start 0.09 s apart and the last is held longer: it enters at 0.27 s and rings to 0.87
    // s, well past the 0.1 s buffer, which Mix extends.
    for (int k = 0; k < 4; ++k)
        Mix(s, Bell(k == 3 ? 0.6 : 0.25, notes[k], k == 3 ? 0.3 : 0.12), 0.09 * k, 0.8);
    return s;
}

Samples Click() {
    Samples s = Tone(0.04, 2200, 1800, 0.008);
    Noise noise(3);
    Mix(s, NoiseBurst(noise, 0.01, 8000, 0.002), 0, 0.5);
    return s;
}

Samples Death(Noise& noise) {
    const double seconds = 1.2;
    Samples s = Silence(seconds);
    Oscillator voice, vibrato;
    LowPass lp(900);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i) / seconds;
        const double f = 95 - 45 * t + 6 * vibrato.Sine(7);
        // The square root moves the peak forward to a quarter of the clip, 0.3 s in, giving a
        // quick swell and a long dying fall.
        s[i] = lp(voice.Saw(f) + 0.4 * noise.Next()) * std::sin(std::numbers::pi * std::sqrt(t));
    }
    return s;
}

Samples Glass(Noise& noise) {
    Samples s = NoiseBurst(noise, 0.5, 9000, 0.08);
    // Shards start up to 0.3 s in and ring for 0.25 s, so the clip can grow slightly beyond 0.5 s.
    for (int k = 0; k < 8; ++k)
        Mix(s, Bell(0.25, noise.Range(2500, 5200), 0.05), noise.Range(0.0, 0.3), 0.35);
    return s;
}

Samples Blip() {
    return Tone(0.15, 660, 880, 0.05);
}

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // Only ASCII letters change, whatever the locale, so the bytes of multi-byte characters pass
    // through intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The sound for a clip path, by its name (and, for weapons, its folder).
Samples SoundFor(std::string_view clipPath, bool& loops) {
    const std::string path = Lower(clipPath);
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Seeding from the lower-cased full path gives clips of the same name in different folders
    // different noise, while paths that differ only in case sound alike.
    Noise noise(Hash(path));
    loops = false;
    // The folder counts too, so a weapon clip needs no "shot" in its own name.
    const bool weapon = Has(path, "/shot/") || Has(name, "shot");
    // From here the first match wins and a word may match anywhere in the name, so the order is
    // part of the rule. Special weapon sounds come before the general `weapon` test; a new word
    // must be checked against the names that currently reach later lines.
    if (Has(name, "silenc")) return Silenced(noise);
    if (Has(name, "kaijing") || Has(name, "scope")) return Scope();
    if (Has(name, "laser")) {
        if (Has(name, "start")) return LaserStart();
        // The steady beam is the only effect marked as looping, which makes Wave leave out the end
        // fades.
        loops = true;
        return LaserHum();
    }
    // Without the weapon check, "Audio/Shot/ak_gold" would ring like a coin; with it the path
    // falls through to Gunshot.
    if (Has(name, "gold") && !weapon) return Has(name, "collect") ? GoldCollect() : GoldGet();
    if (Has(name, "coin")) return GoldCollect();
    if (Has(name, "hit")) return Has(name, "build") ? HitBuilding(noise) : Hit(noise);
    if (Has(name, "explo") || Has(name, "bomb") || Has(name, "boom")) return Explosion(noise);
    if (Has(name, "det")) return Detonator(noise);
    if (Has(name, "rpg") || Has(name, "rocket")) return Rocket(noise);
    if (Has(name, "bow") || Has(name, "spear") || Has(name, "javelin") || Has(name, "tomahawk") ||
        Has(name, "arrow"))
        return BowShot(noise, name);
    if (weapon) return Gunshot(noise, name);
    if (Has(name, "plane") || Has(name, "fly")) return Plane(noise);
    if (Has(name, "level")) return LevelUp();
    if (Has(name, "click") || Has(name, "button")) return Click();
    if (Has(name, "die") || Has(name, "death") || Has(name, "roar")) return Death(noise);
    if (Has(name, "glass") || Has(name, "break") || Has(name, "shatter")) return Glass(noise);
    // A name that matches nothing still yields a clip, so a table row is not left without a file.
    return Blip();
}

// ---- Music loops ---------------------------------------------------------------------------------
// Each track is a few bars over a chord progression: a pad, a bass line, an arpeggio and light
// percussion. Notes that ring past the loop's end wrap round to its start, so the loop is seamless.

struct Track {
    double bpm = 100;
    int bars = 4;                      // 4/4 bars; one chord a bar
    std::vector<std::vector<int>> chords;  // MIDI notes of each bar's chord, lowest first
    enum class Lead { Bell, Pluck, Square } lead = Lead::Bell;
    // SynthesiseTrack repeats a pattern shorter than eight. Neither this nor `chords` may be
    // empty, because their sizes are used as divisors.
    std::vector<int> arpeggio;         // indices into the chord, one per eighth note (-1 = rest)
    int leadOctave = 12;               // added to the chord notes for the arpeggio
    bool kick = true, hats = true, handDrum = false, waves = false;
    // Wave normalises the finished loop, so these matter only relative to one another and to the
    // fixed percussion gains in SynthesiseTrack: lowering all three brings the drums forward.
    double padGain = 0.22, bassGain = 0.5, leadGain = 0.32;
};

double Midi(int note) {
    // Note 69 is 440 Hz and twelve notes make an octave, so 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Mixes `part` into the loop at `at` seconds, wrapping round the end.
void MixWrapped(Samples& loop, const Samples& part, double at, double gain) {
    const auto start = static_cast<std::size_t>(at * kRate);
    // At 100 bpm the loop lasts 9.6 s; the last bar's pad runs from 7.2 to 9.84 s, so its final
    // 0.24 s lands on the start. The loop must not be empty, as its size is the divisor.
    for (std::size_t i = 0; i < part.size(); ++i)
        loop[(start + i) % loop.size()] += gain * part[i];
}

// A soft pad: detuned sines swelling in and out over the bar.
Samples Pad(const std::vector<int>& chord, double seconds) {
    Samples s = Silence(seconds);
    for (int note : chord) {
        Oscillator a, b;
        const double f = Midi(note);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = TimeOf(i) / seconds;
            const double swell = std::sin(std::numbers::pi * t);
            // The two sines lie 0.6% apart and drift in and out of step, about 1.3 times a second
            // at 220 Hz. Dividing by the chord size keeps the pad's level independent of the
            // number of notes.
            s[i] += (a.Sine(f * 0.997) + b.Sine(f * 1.003)) * 0.5 * swell / static_cast<double>(chord.size());
        }
    }
    return s;
}

Samples BassNote(double frequency, double seconds) {
    Samples s = Silence(seconds);
    Oscillator osc;
    LowPass lp(420);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The level climbs over the first 5 ms, which avoids a click at each note's start.
        const double env = std::min(1.0, t * 200.0) * std::exp(-t / (seconds * 0.8));
        s[i] = lp(osc.Square(frequency)) * env;
    }
    return s;
}

Samples Kick() {
    Samples s = Silence(0.25);
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The pitch drops from 140 Hz towards 50 Hz, and the fast drop gives the drum its punch.
        s[i] = osc.Sine(50.0 + 90.0 * std::exp(-t * 30.0)) * std::exp(-t * 14.0);
    }
    return s;
}

Samples HandDrum(Noise& noise) {
    Samples s = Tone(0.2, 220, 160, 0.05);
    Mix(s, NoiseBurst(noise, 0.08, 2500, 0.015), 0, 0.4);
    return s;
}

Samples SynthesiseTrack(const Track& track, std::string_view name) {
    // One generator serves the whole track, so repeated hits differ from bar to bar.
    Noise noise(Hash(name));
    const double beat = 60.0 / track.bpm;
    const double bar = beat * 4;
    Samples loop = Silence(bar * track.bars);
    for (int b = 0; b < track.bars; ++b) {
        const std::vector<int>& chord = track.chords[static_cast<std::size_t>(b) % track.chords.size()];
        const double t0 = bar * b;
        // A tenth of a bar longer than its slot, so the fading pad overlaps the next one as it
        // swells.
        MixWrapped(loop, Pad(chord, bar * 1.1), t0, track.padGain);
        // Bass: the root on every beat, the fifth on the last.
        for (int q = 0; q < 4; ++q) {
            // For the chord 57, 60, 64 this plays 45 on three beats and 52 on the fourth. A chord
            // of fewer than three notes has no fifth to take and stays on the root.
            const int note = chord.front() - 12 + (q == 3 && chord.size() > 2 ? chord[2] - chord[0] : 0);
            MixWrapped(loop, BassNote(Midi(note), beat * 0.9), t0 + beat * q, track.bassGain);
        }
        // The arpeggio in eighth notes.
        for (std::size_t e = 0; e < 8; ++e) {
            const int index = track.arpeggio[e % track.arpeggio.size()];
            // Rests must be skipped before the cast below, which would turn -1 into a huge index.
            if (index < 0) continue;
            const int note = chord[static_cast<std::size_t>(index) % chord.size()] + track.leadOctave;
            const double at = t0 + beat * 0.5 * static_cast<double>(e);
            Samples voice;
            switch (track.lead) {
                case Track::Lead::Bell: voice = Bell(beat * 1.5, Midi(note), 0.6); break;
                case Track::Lead::Pluck: voice = Pluck(noise, beat * 1.2, Midi(note), 0.996); break;
                case Track::Lead::Square: {
                    // Slightly shorter than the half beat between notes, so square notes stay
                    // detached, while bells and plucks ring over the next ones.
                    voice = Silence(beat * 0.45);
                    Oscillator osc;
                    for (std::size_t i = 0; i < voice.size(); ++i)
                        voice[i] = osc.Square(Midi(note)) * std::exp(-TimeOf(i) / (beat * 0.2)) * 0.6;
                    break;
                }
            }
            MixWrapped(loop, voice, at, track.leadGain);
        }
        for (int q = 0; q < 4; ++q) {
            const double at = t0 + beat * q;
            // Beats one and three.
            if (track.kick && q % 2 == 0) MixWrapped(loop, Kick(), at, 0.55);
            if (track.handDrum) {
                MixWrapped(loop, HandDrum(noise), at, 0.35);
                // An extra, softer stroke follows the second and fourth beats by half a beat.
                if (q == 1 || q == 3) MixWrapped(loop, HandDrum(noise), at + beat * 0.5, 0.25);
            }
            if (track.hats) MixWrapped(loop, NoiseBurst(noise, 0.05, 9000, 0.012), at + beat * 0.5, 0.18);
        }
    }
    if (track.waves) {
        // The sea: slow swells of filtered noise, two a loop.
        LowPass lp(600);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const double phase = static_cast<double>(i) / static_cast<double>(loop.size());
            // The swell is zero at the loop's start, middle and end and peaks at one and three
            // quarters. The noise does not repeat, so this silence at the ends is what hides the
            // seam.
            const double swell = 0.5 - 0.5 * std::cos(kTwoPi * 2.0 * phase);
            loop[i] += lp(noise.Next()) * swell * 0.5;
        }
    }
    return loop;
}

// Names must match exactly, case included. Any other name gets the home tune, so a new track needs
// its own branch; fields a branch does not set keep the defaults of Track.
Track TrackFor(std::string_view name) {
    Track t;
    if (name == "City") {
        // A minor, driving: Am F C G.
        t.bpm = 118;
        t.chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
        t.lead = Track::Lead::Square;
        t.arpeggio = {0, 1, 2, 1, 0, 2, 1, 2};
        t.leadGain = 0.22;
    } else if (name == "Harbor") {
        // D major, rolling: D G Bm A, plucked, over the sea.
        t.bpm = 96;
        t.chords = {{50, 54, 57}, {55, 59, 62}, {47, 50, 54}, {57, 61, 64}};
        t.lead = Track::Lead::Pluck;
        t.arpeggio = {0, 2, 1, 2, 0, 2, 1, -1};
        t.kick = true;
        t.hats = false;
        t.waves = true;
    } else if (name == "Desert") {
        // E Phrygian: E F E Dm, a plucked lute over hand drums.
        t.bpm = 90;
        t.chords = {{52, 56, 59}, {53, 57, 60}, {52, 56, 59}, {50, 53, 57}};
        t.lead = Track::Lead::Pluck;
        t.arpeggio = {0, -1, 1, 2, -1, 1, 0, 2};
        t.kick = false;
        t.hats = false;
        t.handDrum = true;
        t.padGain = 0.16;
    } else {
        // The home screen: C major, calm: C G Am F, bells.
        t.bpm = 100;
        t.chords = {{48, 52, 55}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
        t.lead = Track::Lead::Bell;
        t.arpeggio = {0, 1, 2, 1, 2, 1, 0, -1};
        t.kick = false;
        t.leadGain = 0.28;
    }
    return t;
}

// WAV numbers are little-endian; writing byte by byte makes the result independent of the host's
// byte order. 0x1234 becomes 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}
// The array reference accepts only four characters plus the terminator, so a literal of another
// length does not compile. The terminator is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> Wave(Samples samples, bool loops) {
    // Short fades so a clip neither starts nor stops with a click; a loop keeps its seamless ends.
    const std::size_t fade = loops ? 0 : std::min<std::size_t>(samples.size() / 4, kRate / 1000);
    for (std::size_t i = 0; i < fade; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(fade);
        samples[i] *= f;
        samples[samples.size() - 1 - i] *= f;
    }
    double peak = 0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    // Measured after the fades, so the peak is that of the samples written. Pure silence gets gain
    // 0 instead of a division by zero.
    const double gain = peak > 0 ? kPeak / peak : 0;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: the 44 header bytes less 8, plus
    // the data.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kRate);
    PutU32(out, kRate * 2);  // bytes per second
    PutU16(out, 2);          // bytes per frame
    PutU16(out, 16);         // bits per sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0);
        // The casts keep the two's-complement bits of a negative sample: -29163 becomes 0x8E15 and
        // is stored as 15 8E.
        PutU16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))));
    }
    return out;
}

// Returning false lets callers report and leave in one statement; a null `error` just drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the file unless it already holds exactly these bytes (an unchanged clip keeps its time stamp).
bool WriteIfChanged(const std::filesystem::path& file, const std::vector<std::uint8_t>& wave, std::string* error) {
    std::string existing;
    // The size test must come first, because std::equal with three iterators would read past the
    // end of a shorter existing file.
    if (ReadFile(file, existing) && existing.size() == wave.size() &&
        std::equal(wave.begin(), wave.end(), existing.begin(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
        return true;
    std::error_code ec;
    // The error code is not checked here: if the directory is missing, opening the file fails and
    // the test after close reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    // Closing flushes the buffer, so a late failure such as a full disk shows up in the stream
    // state tested next.
    out.close();
    if (!out) return Fail(error, file.string() + ": cannot be written");
    return true;
}

}  // namespace

std::vector<std::uint8_t> SynthesiseMusicLoop(std::string_view track) {
    return Wave(SynthesiseTrack(TrackFor(track), track), true);
}

std::vector<std::uint8_t> SynthesiseSoundClip(std::string_view clipPath) {
    bool loops = false;
    Samples samples = SoundFor(clipPath, loops);
    // SoundFor has set `loops` by now, and it decides whether the ends are faded.
    return Wave(std::move(samples), loops);
}

bool BuildSoundClips(const std::filesystem::path& tablesDir, const std::filesystem::path& resourcesDir,
                     std::string* error, std::set<std::string>* written) {
    const std::filesystem::path tableFile =
        tablesDir / (std::string(game::SoundTemplate::kTableName) + ".txt");
    std::string text;
    if (!ReadFile(tableFile, text)) return Fail(error, tableFile.string() + ": cannot be read");
    std::vector<std::pair<int, game::SoundTemplate::RowPtr>> rows;
    const auto issues = game::SoundTemplate::Validate(text, &rows);
    // The whole table is validated before any clip is written, and only the first issue is
    // reported.
    if (!issues.empty())
        return Fail(error, tableFile.string() + ":" + std::to_string(issues.front().record) + ": " +
                               issues.front().reason);

    std::set<std::string> done;
    for (const auto& [record, row] : rows) {
        const std::string where = tableFile.string() + ":" + std::to_string(record) + ": ";
        const std::string& path = row->ClipPath;
        // Six characters is the bare folder "Audio/" with no clip name behind it.
        if (!path.starts_with("Audio/") || path.size() == 6)
            return Fail(error, where + "clip path \"" + path + "\" is not under \"Audio/\"");
        if (const auto bad = engine::Resources::CheckPath(path)) return Fail(error, where + *bad);
        // Rows may share a clip, which is then synthesised once.
        if (!done.insert(path).second) continue;

        // A failure stops here, leaving the clips from earlier rows on disk.
        if (!WriteIfChanged(resourcesDir / (path + ".wav"), SynthesiseSoundClip(path), error)) return false;
        // Recorded even when the file was already up to date, so the set names the files the build
        // stands for, relative to resourcesDir.
        if (written) written->insert(path + ".wav");
    }
    for (const char* track : game::MusicPlayer::kTracks) {
        const std::string path = std::string(game::MusicPlayer::kFolder) + track + ".wav";
        if (!WriteIfChanged(resourcesDir / path, SynthesiseMusicLoop(track), error)) return false;
        if (written) written->insert(path);
    }
    return true;
}

}  // namespace content
