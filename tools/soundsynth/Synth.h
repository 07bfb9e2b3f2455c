// Building blocks for the sound synthesiser: a mono float buffer at 22050 Hz,
// oscillators, envelopes, two filters and a 16-bit WAV writer. Everything is
// computed, nothing recorded; noise comes from the game's seeded random source
// so a rerun writes the same bytes.
#pragma once

#include <string>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

Buffer silence(double seconds);
int samplesOf(double seconds);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

// Waveforms of phase (cycles); each returns [-1, 1].
float sine(double phase);
float triangle(double phase);
float saw(double phase);
float square(double phase, double duty = 0.5);
float noise();

// Attack-decay envelope: linear rise over `attack` s, then exponential fall
// with time constant `decay` s.
float pluck(double t, double attack, double decay);
// Attack, hold at 1 until `length - release`, linear release.
float gate(double t, double length, double attack, double release);

// State-kept filters, one sample at a time.
struct LowPass {
    float y = 0;
    float step(float x, double cutoffHz);
};
struct BandPass {  // Chamberlin state-variable filter
    float low = 0, band = 0;
    float step(float x, double centreHz, double q);
};

// Adds `source` into `into` starting at `atSeconds`; with `wrap` the part past
// the end continues at the start (seamless loops).
void mixInto(Buffer& into, const Buffer& source, double atSeconds, float gain = 1.0f, bool wrap = false);
// Scales so the loudest sample reaches `peak`.
void normalise(Buffer& b, float peak);
// Gentle saturation that keeps a dense mix under 1.
void softClip(Buffer& b);

bool writeWav(const std::string& path, const Buffer& b);

}  // namespace synth
