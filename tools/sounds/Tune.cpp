/*
 * Composes the background tune from small text tables and returns it as a MIDI file. Writer keeps
 * one time cursor, and for each bar the melody, harmony and drums are all written relative to it
 * before it moves on by a bar. Tempo and metre go to one track and all the instruments to another,
 * told apart by channel. Mistakes in the melody tables come out as exceptions while the tune is
 * being built, so it has to be generated once to check an edit.
 */
#include "Tune.h"

#include "MidiWriter.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

// Ticks per quarter note. An eighth is then 240 ticks and a bar of four quarters 1920.
constexpr int kDivision = 480;
constexpr std::uint32_t kEighth = kDivision / 2;
constexpr std::uint32_t kBar = kDivision * 4;
constexpr int kTempo = 144;

constexpr int kMelody = 0;
constexpr int kBass = 1;
constexpr int kChords = 2;
constexpr int kArpeggio = 3;
// General MIDI keeps this channel, the tenth when counted from 1, for percussion, where the key
// selects the drum. It therefore gets no program.
constexpr int kDrums = 9;

// General MIDI programs, counted from 0.
constexpr int kFlute = 73;
constexpr int kFingerBass = 33;
constexpr int kElectricPiano = 4;
constexpr int kMarimba = 12;

// One bar of melody: notes such as "E5/2" (pitch, length in eighths) or rests "r/2".
struct Bar {
    // The lengths must add up to eight eighths, or melody() throws.
    const char* melody;
    // Chords of the bar, each for half a bar or a whole one: "C", "Am", "G7".
    const char* chords;
};

// A: the theme. A2: the theme with a stronger close. B: the middle part, which climbs and
// hands back to the theme on the dominant.
constexpr Bar kA[] = {
    {"E5/1 G5/1 C6/2 G5/1 E5/1 G5/2", "C"},         {"A5/2 G5/1 E5/1 C5/2 E5/2", "Am"},
    {"F5/1 A5/1 C6/2 A5/1 F5/1 A5/2", "F"},         {"G5/3 F5/1 E5/1 D5/1 B4/2", "G"},
    {"E5/1 G5/1 C6/2 D6/1 C6/1 B5/1 A5/1", "C"},    {"C6/2 A5/2 E5/2 A5/2", "Am"},
    {"F5/1 E5/1 D5/1 F5/1 B5/2 A5/1 B5/1", "Dm G"}, {"C6/4 G5/2 r/2", "C"},
};
// Differs from kA in the last two bars alone; a change to the first six belongs in both tables.
constexpr Bar kA2[] = {
    {"E5/1 G5/1 C6/2 G5/1 E5/1 G5/2", "C"},      {"A5/2 G5/1 E5/1 C5/2 E5/2", "Am"},
    {"F5/1 A5/1 C6/2 A5/1 F5/1 A5/2", "F"},      {"G5/3 F5/1 E5/1 D5/1 B4/2", "G"},
    {"E5/1 G5/1 C6/2 D6/1 C6/1 B5/1 A5/1", "C"}, {"C6/2 A5/2 E5/2 A5/2", "Am"},
    {"F5/1 A5/1 D6/2 B5/1 G5/1 D6/2", "Dm G"},   {"C6/6 r/2", "C"},
};
// Each bar has a single chord here, so the bass plays its full four-beat pattern.
constexpr Bar kB[] = {
    {"A5/3 C6/1 A5/2 F5/2", "F"},
    {"G5/3 B5/1 G5/2 D5/2", "G"},
    {"E5/1 G5/1 B5/2 G5/1 E5/1 G5/2", "Em"},
    {"A5/3 G5/1 A5/2 C6/2", "Am"},
    {"C6/3 A5/1 F5/2 A5/2", "F"},
    {"D6/3 B5/1 G5/2 B5/2", "G"},
    {"A5/2 F5/2 D5/2 F5/2", "Dm"},
    {"G5/2 F5/1 D5/1 B4/2 D5/2", "G7"},
};

// Turns a name such as "C4" into a MIDI key, with C4 as 60: step 0 plus 12 * (4 + 1). "Bb4" gives
// 11 - 1 + 60 = 70. A letter outside A to G or a name without an octave throws.
int pitch(const std::string& name) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::logic_error("bad note " + name);
    }
    int p = kSteps[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++p;
        ++at;
    } else if (name[at] == 'b') {
        --p;
        ++at;
    }
    return p + 12 * (std::stoi(name.substr(at)) + 1);
}

struct Chord {
    int root = 0; // pitch class
    bool minor = false;
    bool seventh = false;
};

Chord chord(const std::string& name) {
    Chord c;
    // Just the first letter sets the root, so sharps and flats are not read in chord names. The
    // octave is added because pitch() demands one, and the remainder removes it again: "G0" is 19,
    // which leaves 7.
    c.root = pitch(name.substr(0, 1) + "0") % 12;
    c.minor = name.find('m') != std::string::npos;
    c.seventh = name.find('7') != std::string::npos;
    return c;
}

// Stacks the chord upwards from the lowest root at or above base, so the root stays within the
// octave from there. With base 60, G7 gives 67, 71, 74 and 77. Adding 12 before the remainder
// keeps it from going negative when the root lies below base within the octave.
std::vector<int> chordTones(const Chord& c, int base) {
    const int root = base + (c.root - base % 12 + 12) % 12;
    std::vector<int> tones{root, root + (c.minor ? 3 : 4), root + 7};
    if (c.seventh) {
        tones.push_back(root + 10);
    }
    return tones;
}

class Writer {
public:
    // Everything here sits at tick 0 and ranks below note-ons, so each channel has its sound and
    // levels before the first note.
    Writer() {
        conductor_.name("Zorviki");
        conductor_.tempo(0, kTempo);
        conductor_.timeSignature(0, 4, 2);
        setUp(kMelody, kFlute, 100, 64, 40);
        setUp(kBass, kFingerBass, 110, 60, 10);
        setUp(kChords, kElectricPiano, 70, 80, 30);
        setUp(kArpeggio, kMarimba, 62, 44, 30);
        band_.control(0, kDrums, 7, 85);
        band_.control(0, kDrums, 91, 20);
    }

    // Takes exactly eight bars, which the array type enforces at compile time. The three parts
    // must all be written before the cursor moves, because each reads it as the start of the bar.
    void section(const Bar (&bars)[8], bool arpeggios) {
        for (int i = 0; i < 8; ++i) {
            const bool sectionStart = i == 0;
            const bool sectionEnd = i == 7;
            melody(bars[i].melody);
            harmony(bars[i].chords, arpeggios);
            drums(sectionStart, sectionEnd);
            now_ += kBar;
        }
    }

    // The cursor is the end of the last bar, so both tracks run to the full length and the closing
    // rest is kept.
    std::vector<std::uint8_t> file() const {
        return midiFile({conductor_, band_}, kDivision, now_);
    }

private:
    void setUp(int channel, int program, int volume, int pan, int reverb) {
        // The controllers used below are the standard ones: 7 for volume, 10 for pan with 64 as
        // the centre, and 91 for reverb.
        band_.program(0, channel, program);
        band_.control(0, channel, 7, volume);
        band_.control(0, channel, 10, pan);
        band_.control(0, channel, 91, reverb);
    }

    void melody(const char* text) {
        std::istringstream in(text);
        std::string token;
        std::uint32_t at = now_;
        while (in >> token) {
            const auto slash = token.find('/');
            const std::uint32_t length = kEighth * std::stoul(token.substr(slash + 1));
            const std::string name = token.substr(0, slash);
            if (name != "r") {
                // Short notes detached, long ones nearly legato; the downbeat a little stronger.
                const std::uint32_t sounding = length <= kEighth ? length * 3 / 4 : length - 40;
                // The stronger velocity goes to each note that starts on a quarter beat, not just
                // the first of the bar. In "E5/1 G5/1 C6/2" the E and the C get 100 and the G
                // between them 84.
                const int velocity = (at - now_) % kDivision == 0 ? 100 : 84;
                band_.note(at, sounding, kMelody, pitch(name), velocity);
            }
            at += length;
        }
        // A miscounted bar would run into the next one or leave a gap, because the cursor moves by
        // a whole bar regardless.
        if (at != now_ + kBar) {
            throw std::logic_error(std::string("bar of wrong length: ") + text);
        }
    }

    // Adds bass, offbeat chords and, if asked, arpeggios for one bar, shared equally between its
    // chords. The text must name one chord or two: the bass pattern is laid out for a whole bar or
    // a half.
    void harmony(const char* text, bool arpeggios) {
        std::istringstream in(text);
        std::vector<Chord> chords;
        std::string token;
        while (in >> token) {
            chords.push_back(chord(token));
        }
        const std::uint32_t span = kBar / static_cast<std::uint32_t>(chords.size());
        for (std::size_t c = 0; c < chords.size(); ++c) {
            const std::uint32_t start = now_ + span * static_cast<std::uint32_t>(c);
            const auto bass = chordTones(chords[c], 36);
            // Bass: root and fifth on the beats, the root an octave up on beat three.
            const int pattern[] = {bass[0], bass[2], bass[0] + 12, bass[2]};
            for (std::uint32_t beat = 0; beat < span / kDivision; ++beat) {
                // A chord of half a bar has two beats and takes entries 0 and 2, the root and its
                // octave. "Dm G" thus gives 38, 50, 43, 55, while a whole bar of C gives 36, 43,
                // 48, 43.
                const int key = span == kBar ? pattern[beat] : pattern[beat * 2];
                band_.note(start + beat * kDivision, kDivision - 60, kBass, key,
                           beat == 0 ? 100 : 86);
            }
            // Chords off the beat: the bouncing half of the band.
            const auto tones = chordTones(chords[c], 60);
            for (std::uint32_t beat = 0; beat < span / kDivision; ++beat) {
                for (int tone : tones) {
                    band_.note(start + beat * kDivision + kEighth, kEighth - 30, kChords, tone, 62);
                }
            }
            if (arpeggios) {
                const auto up = chordTones(chords[c], 72);
                for (std::uint32_t k = 0; k < span / kEighth; ++k) {
                    const int steps[] = {0, 1, 2, 1};
                    // The steps stop at the fifth, so G7 is broken up just like G. Over C the keys
                    // are 72, 76, 79, 76, played twice in a bar.
                    band_.note(start + k * kEighth, kEighth - 20, kArpeggio,
                               up[static_cast<std::size_t>(steps[k % 4])], k % 2 == 0 ? 70 : 56);
                }
            }
        }
    }

    void drums(bool sectionStart, bool sectionEnd) {
        constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49;
        for (std::uint32_t beat = 0; beat < 4; ++beat) {
            const std::uint32_t at = now_ + beat * kDivision;
            // Kick on the first and third beats, a softer snare on the second and fourth.
            band_.note(at, 120, kDrums, beat % 2 == 0 ? kKick : kSnare, beat % 2 == 0 ? 96 : 64);
            band_.note(at, 60, kDrums, kClosedHat, 58);
            // The open hat on the last offbeat of a section leads into the crash that starts the
            // next.
            const bool lastOffBeat = sectionEnd && beat == 3;
            band_.note(at + kEighth, 60, kDrums, lastOffBeat ? kOpenHat : kClosedHat, 40);
        }
        if (sectionStart) {
            band_.note(now_, 240, kDrums, kCrash, 64);
        }
    }

    MidiTrack conductor_;
    MidiTrack band_;
    std::uint32_t now_ = 0;
};

} // namespace

// The order is theme, theme with the firm close, middle part and firm close again, with arpeggios
// added for the second half. That makes 32 bars or 128 beats, about 53 seconds at 144 bpm.
std::vector<std::uint8_t> backgroundTune() {
    Writer w;
    w.section(kA, false);
    w.section(kA2, false);
    w.section(kB, true);
    w.section(kA2, true);
    return w.file();
}

} // namespace soundgen
