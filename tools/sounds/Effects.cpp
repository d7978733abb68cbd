#include "Effects.h"

#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kPeak = 0.79; // about -2 dBFS

// A fixed generator of our own, so that every run makes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    // Uniform in [lo, hi).
    double between(double lo, double hi) { return lo + (next() + 1) / 2 * (hi - lo); }

private:
    std::uint32_t state_;
};

std::vector<double> silence(double seconds) {
    return std::vector<double>(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// A decaying sine partial added from `start` seconds.
void addPartial(std::vector<double>& out, double start, double freq, double amp, double decay,
                double phase = 0) {
    const auto first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double env = std::exp(-t / decay);
        if (env < 1e-5) {
            break;
        }
        out[i] += amp * env * std::sin(kTwoPi * freq * t + phase);
    }
}

// A burst of noise with an exponential decay, lightly smoothed to take off the hiss.
void addClick(std::vector<double>& out, Noise& noise, double start, double amp, double decay,
              double smooth) {
    const auto first = static_cast<std::size_t>(start * kRate);
    double low = 0;
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double env = std::exp(-t / decay);
        if (env < 1e-5) {
            break;
        }
        low += smooth * (noise.next() - low);
        out[i] += amp * env * low;
    }
}

void fadeOut(std::vector<double>& out, double seconds) {
    const auto n = std::min(out.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t k = 0; k < n; ++k) {
        const double g = static_cast<double>(k) / static_cast<double>(n);
        out[out.size() - 1 - k] *= g * g;
    }
}

double midiFreq(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace

std::vector<double> cupRattle() {
    auto out = silence(0.27);
    Noise noise(0x5eed0001);
    // Two strokes of the hand, each throwing the dice against the wall of the cup in a cluster
    // of hits; the plastic rings briefly at a few fixed modes.
    const double strokes[] = {0.0, 0.115};
    for (double stroke : strokes) {
        const int hits = 9;
        double t = stroke;
        for (int h = 0; h < hits; ++h) {
            const double amp = noise.between(0.35, 1.0) * (1.0 - 0.06 * h);
            addClick(out, noise, t, 0.5 * amp, 0.0007, 0.8);
            const double modes[] = {1850, 3100, 4600};
            for (double mode : modes) {
                addPartial(out, t, mode * noise.between(0.93, 1.07), amp * 0.22,
                           noise.between(0.006, 0.012), noise.between(0, kTwoPi));
            }
            // Die against die: a brighter, drier tick.
            addPartial(out, t + 0.001, noise.between(5500, 7000), amp * 0.12, 0.002);
            t += noise.between(0.006, 0.016);
        }
    }
    fadeOut(out, 0.02);
    normalise(out, kPeak);
    return out;
}

std::vector<double> dieKnock() {
    auto out = silence(0.14);
    Noise noise(0x5eed0002);
    // The first impact and a small bounce: a dull thump of the table top with a short wooden
    // ring and a click of the die's corner.
    const double impacts[][2] = {{0.0, 1.0}, {0.052, 0.35}};
    for (const auto& impact : impacts) {
        const double t = impact[0];
        const double a = impact[1];
        addPartial(out, t, 150, a * 0.9, 0.018);
        addPartial(out, t, 640, a * 0.5, 0.014, 0.5);
        addPartial(out, t, 1210, a * 0.3, 0.009, 1.3);
        addPartial(out, t, 2350, a * 0.15, 0.005, 2.1);
        addClick(out, noise, t, a * 0.6, 0.0012, 0.5);
    }
    fadeOut(out, 0.02);
    normalise(out, kPeak);
    return out;
}

std::vector<double> handOver() {
    auto out = silence(0.75);
    // A soft bell, two notes a fifth apart going up: partials of a struck bar, the upper ones
    // dying first. A short attack takes off each note's click; it shapes only its own note, so
    // that the first note rings on unbroken under the second.
    const int notes[] = {84, 91}; // C6, G6
    const double starts[] = {0.0, 0.14};
    const auto attack = static_cast<std::size_t>(0.003 * kRate);
    for (int n = 0; n < 2; ++n) {
        auto note = silence(0.75);
        const double f = midiFreq(notes[n]);
        addPartial(note, starts[n], f, 0.8, 0.22);
        addPartial(note, starts[n], f * 2.0, 0.25, 0.09);
        addPartial(note, starts[n], f * 3.01, 0.08, 0.05);
        addPartial(note, starts[n], f * 0.5, 0.12, 0.25);
        const auto first = static_cast<std::size_t>(starts[n] * kRate);
        for (std::size_t k = 0; k < attack; ++k) {
            note[first + k] *= static_cast<double>(k) / static_cast<double>(attack);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += note[i];
        }
    }
    fadeOut(out, 0.05);
    normalise(out, kPeak);
    return out;
}

namespace {

// A brass-like note: a harmonic series whose brightness swells on the attack, then a gentle
// vibrato; `release` fades it out over its last seconds.
void addBrass(std::vector<double>& out, double start, double length, int note, double amp,
              double detuneCents) {
    const double f = midiFreq(note) * std::pow(2.0, detuneCents / 1200.0);
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    const double release = std::min(0.35, length * 0.4);
    double phase = 0;
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double attack = std::min(1.0, t / 0.03);
        const double tail = std::min(1.0, (length - t) / release);
        const double env = attack * std::max(0.0, tail) * (0.85 + 0.15 * std::exp(-t / 0.15));
        // Bright at the blow, mellower once the note sits.
        const double bright =
            2.5 + 5.0 * std::min(1.0, t / 0.05) * (0.6 + 0.4 * std::exp(-t / 0.3));
        const double vibrato = t > 0.35 ? 0.004 * std::sin(kTwoPi * 5.2 * t) : 0.0;
        phase += kTwoPi * f * (1 + vibrato) / kRate;
        double s = 0;
        for (int h = 1; h <= 12; ++h) {
            if (f * h > 16000) {
                break;
            }
            s += std::exp(-(h - 1) / bright) / h * std::sin(h * phase);
        }
        out[first + k] += amp * env * s;
    }
}

} // namespace

std::vector<double> fanfare() {
    auto out = silence(3.2);
    // "Ta-ta-ta-daaa": three short calls going up, then the full major chord held.
    const int calls[] = {67, 72, 76}; // G4 C5 E5
    for (int i = 0; i < 3; ++i) {
        addBrass(out, 0.16 * i, 0.13, calls[i], 0.5, 0);
        addBrass(out, 0.16 * i, 0.13, calls[i] - 12, 0.25, 3);
    }
    const double chordStart = 0.48;
    const double chordLength = 2.65;
    const int chord[] = {48, 55, 60, 64, 67, 72, 79}; // C3 G3 C4 E4 G4 C5 G5
    const double detune[] = {0, -4, 3, -2, 4, -3, 2};
    const double level[] = {0.35, 0.3, 0.3, 0.28, 0.3, 0.4, 0.22};
    for (int i = 0; i < 7; ++i) {
        addBrass(out, chordStart, chordLength, chord[i], level[i], detune[i]);
    }
    fadeOut(out, 0.05);
    normalise(out, kPeak);
    return out;
}

} // namespace soundgen
