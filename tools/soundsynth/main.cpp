// Writes the game's sounds as mono 16-bit WAVs at 22050 Hz:
//   coin, shot, axe_swing, hit, hurt, win   short effects
//   music1                                 bright 120 bpm loop in C major, 24 s
//   music2                                 darker 90 bpm loop in A minor, 32 s
// Usage: soundsynth [output folder]   (default: assets/sounds)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Random.h"
#include "tools/soundsynth/Synth.h"

using namespace synth;

namespace {

// Renders `seconds` of f(t) into a fresh buffer.
Buffer render(double seconds, const std::function<float(double)>& f) {
    Buffer b = silence(seconds);
    for (size_t i = 0; i < b.size(); ++i) b[i] = f(double(i) / kRate);
    return b;
}

// A bell-like pair of partials, struck once.
Buffer chime(double hz, double seconds) {
    return render(seconds, [=](double t) {
        return pluck(t, 0.003, 0.12) * (sine(hz * t) + 0.35f * sine(2.76 * hz * t) * pluck(t, 0.003, 0.05));
    });
}

Buffer coin() {
    Buffer b = silence(0.4);
    mixInto(b, chime(noteHz(83), 0.2), 0.0, 0.6f);  // B5
    mixInto(b, chime(noteHz(88), 0.32), 0.07, 0.8f);  // E6
    normalise(b, 0.8f);
    return b;
}

Buffer shot() {
    LowPass lp;
    double phase = 0;
    Buffer b = render(0.3, [&](double t) {
        const double hz = 50 + 110 * std::exp(-t / 0.03);  // falling thump
        phase += hz / kRate;
        const float crack = lp.step(noise(), 5000 * std::exp(-t / 0.05) + 300) * pluck(t, 0.001, 0.04);
        return 1.2f * crack + 0.8f * sine(phase) * pluck(t, 0.002, 0.07);
    });
    normalise(b, 0.9f);
    return b;
}

Buffer axeSwing() {
    BandPass bp;
    Buffer b = render(0.38, [&](double t) {
        const double centre = 400 + 2200 * std::sin(kPi * std::min(t / 0.3, 1.0));  // rises then falls
        return bp.step(noise(), centre, 2.5) * gate(t, 0.36, 0.12, 0.2);
    });
    normalise(b, 0.7f);
    return b;
}

Buffer hit() {
    LowPass lp;
    double phase = 0;
    Buffer b = render(0.25, [&](double t) {
        phase += (40 + 60 * std::exp(-t / 0.04)) / kRate;
        return sine(phase) * pluck(t, 0.002, 0.08) + 0.6f * lp.step(noise(), 1800) * pluck(t, 0.001, 0.015);
    });
    normalise(b, 0.9f);
    return b;
}

Buffer hurt() {
    LowPass lp1, lp2;
    double phase = 0;
    Buffer b = render(0.42, [&](double t) {
        const double hz = 310 - 140 * (t / 0.42) + 12 * std::sin(2 * kPi * 9 * t);  // falling, shaky voice
        phase += hz / kRate;
        const float voice = lp2.step(lp1.step(saw(phase), 1400), 1100);
        return voice * gate(t, 0.4, 0.02, 0.18);
    });
    normalise(b, 0.8f);
    return b;
}

// One brass-like note: a saw whose filter opens with the attack.
Buffer brass(double midi, double seconds) {
    LowPass lp;
    const double hz = noteHz(midi);
    return render(seconds + 0.15, [&, hz](double t) {
        const double env = gate(t, seconds + 0.1, 0.03, 0.15);
        const float tone = saw(hz * t) + 0.5f * saw(hz * 1.003 * t);
        return float(env) * lp.step(tone, 600 + 2400 * env);
    });
}

Buffer win() {
    Buffer b = silence(2.2);
    const double notes[] = {60, 64, 67};  // C E G, then the held chord
    for (int i = 0; i < 3; ++i) mixInto(b, brass(notes[i], 0.16), 0.18 * i, 0.5f);
    for (double n : {72.0, 67.0, 64.0, 60.0}) mixInto(b, brass(n, 1.3), 0.56, 0.35f);
    mixInto(b, chime(noteHz(84), 1.0), 0.56, 0.3f);
    softClip(b);
    normalise(b, 0.85f);
    return b;
}

// Drum voices shared by both loops.
Buffer kick() {
    double phase = 0;
    return render(0.3, [&](double t) {
        phase += (45 + 90 * std::exp(-t / 0.025)) / kRate;
        return sine(phase) * pluck(t, 0.001, 0.09);
    });
}
Buffer snare() {
    LowPass lp;
    return render(0.2, [&](double t) {
        return 0.7f * (noise() - lp.step(noise(), 1500)) * pluck(t, 0.001, 0.05) +
               0.4f * triangle(190 * t) * pluck(t, 0.001, 0.04);
    });
}
Buffer hat(double decay) {
    LowPass lp;
    return render(0.1, [&](double t) {
        const float n = noise();
        return (n - lp.step(n, 6000)) * pluck(t, 0.0005, decay);
    });
}

// Bright loop: 12 bars of 4/4 at 120 bpm over I-V-vi-IV in C.
Buffer music1() {
    const double beat = 0.5, bar = 4 * beat;
    const int bars = 12;
    Buffer out = silence(bars * bar);
    const int roots[] = {48, 55, 57, 53};  // C G A F
    const bool minor[] = {false, false, true, false};
    const Buffer k = kick(), s = snare(), h = hat(0.02);
    for (int b = 0; b < bars; ++b) {
        const int chord = b % 4;
        const int root = roots[chord];
        const int third = minor[chord] ? 3 : 4;
        const double t0 = b * bar;
        for (int q = 0; q < 8; ++q) {  // eighth notes
            const double t = t0 + q * beat / 2;
            // Bass: root with an octave hop on the off-beats.
            const double bassHz = noteHz(root - 12 + (q % 2 ? 12 : 0));
            LowPass lp;
            mixInto(out, render(0.24, [&](double u) { return lp.step(square(bassHz * u), 700) * pluck(u, 0.004, 0.12); }),
                    t, 0.32f, true);
            // Arpeggio over the chord, rising.
            const int steps[] = {0, third, 7, 12, 7 + 12, 12, 7, third};
            const double arpHz = noteHz(root + 12 + steps[q]);
            mixInto(out, render(0.3, [&](double u) { return triangle(arpHz * u) * pluck(u, 0.003, 0.1); }), t, 0.22f,
                    true);
            mixInto(out, h, t, q % 2 ? 0.12f : 0.07f, true);
        }
        for (int q = 0; q < 4; ++q) mixInto(out, q % 2 ? s : k, t0 + q * beat, q % 2 ? 0.35f : 0.6f, true);
        // A lead phrase every second bar pair.
        if (b % 4 >= 2) {
            const int phrase[] = {12, 16, 19, 16};
            for (int n = 0; n < 4; ++n) {
                const double hz = noteHz(root + 12 + phrase[n] - (minor[chord] && phrase[n] == 16 ? 1 : 0));
                mixInto(out, render(0.45, [&](double u) {
                            return (square(hz * u, 0.25) * 0.5f + sine(hz * u)) * pluck(u, 0.01, 0.18);
                        }),
                        t0 + n * beat, 0.12f, true);
            }
        }
    }
    softClip(out);
    normalise(out, 0.8f);
    return out;
}

// Darker loop: 12 bars of 4/4 at 90 bpm over i-VI-III-VII in A minor, with pads.
Buffer music2() {
    const double beat = 60.0 / 90, bar = 4 * beat;
    const int bars = 12;
    Buffer out = silence(bars * bar);
    const int roots[] = {57, 53, 48, 55};  // Am F C G
    const bool minor[] = {true, false, false, false};
    const Buffer k = kick(), shaker = hat(0.04);
    for (int b = 0; b < bars; ++b) {
        const int chord = b % 4;
        const int root = roots[chord];
        const double t0 = b * bar;
        // Pad: three detuned saw voices through a slowly breathing filter.
        for (int interval : {0, minor[chord] ? 3 : 4, 7}) {
            const double hz = noteHz(root - 12 + interval);
            LowPass lp;
            mixInto(out, render(bar + 0.6, [&](double u) {
                        const float v = saw(hz * u) + saw(hz * 1.004 * u) + saw(hz * 0.997 * u);
                        return lp.step(v, 500 + 300 * std::sin(kPi * u / bar)) * gate(u, bar + 0.5, 0.4, 0.6);
                    }),
                    t0, 0.07f, true);
        }
        // Sub bass on beats 1 and 3.
        for (int q : {0, 2}) {
            const double hz = noteHz(root - 24);
            mixInto(out, render(beat * 1.8, [&](double u) { return sine(hz * u) * gate(u, beat * 1.7, 0.01, 0.3); }),
                    t0 + q * beat, 0.35f, true);
            mixInto(out, k, t0 + q * beat, 0.45f, true);
        }
        for (int q = 0; q < 8; ++q) mixInto(out, shaker, t0 + q * beat / 2 + beat / 4, 0.06f, true);
        // Sparse plucked melody from the minor pentatonic, seeded so it repeats run to run.
        const int scale[] = {0, 3, 5, 7, 10, 12};
        for (int n = 0; n < 4; ++n) {
            if (sl::Random::range(0, 3) == 0) continue;
            const double hz = noteHz(69 + scale[sl::Random::range(0, 6)]);
            mixInto(out, render(1.0, [&](double u) {
                        return (sine(hz * u) + 0.3f * sine(2 * hz * u)) * pluck(u, 0.005, 0.3);
                    }),
                    t0 + n * beat + (n % 2 ? beat / 2 : 0), 0.16f, true);
        }
    }
    softClip(out);
    normalise(out, 0.75f);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/sounds";
    std::filesystem::create_directories(dir);
    sl::Random::seed(20240501);
    const std::pair<const char*, std::function<Buffer()>> sounds[] = {
        {"coin", coin}, {"shot", shot}, {"axe_swing", axeSwing}, {"hit", hit},
        {"hurt", hurt}, {"win", win},   {"music1", music1},      {"music2", music2},
    };
    int failures = 0;
    for (auto& [name, make] : sounds) {
        const Buffer b = make();
        const auto path = dir / (std::string(name) + ".wav");
        if (!writeWav(path.string(), b)) {
            std::fprintf(stderr, "soundsynth: cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-10s %6.2f s  %s\n", name, double(b.size()) / kRate, path.string().c_str());
    }
    return failures ? 1 : 0;
}
