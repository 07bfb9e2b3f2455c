/*
 * Computes sounds sample by sample and writes the result as a WAV. Oscillators take phase in
 * cycles and are multiplied by envelopes in seconds; the filters keep state between calls, so a
 * voice needs its own, stepped in sample order. Mixing doesn't limit the sum, so softClip and
 * normalise belong before writeWav, which cuts off whatever exceeds 1. noise draws on a shared
 * random sequence: adding or reordering calls changes later sounds.
 */
#include "tools/soundsynth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/core/Random.h"

namespace synth {

int samplesOf(double seconds) { return int(std::lround(seconds * kRate)); }
Buffer silence(double seconds) { return Buffer(size_t(samplesOf(seconds)), 0.0f); }
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

float sine(double phase) { return float(std::sin(2 * kPi * phase)); }
float triangle(double phase) {
    double p = phase - std::floor(phase);
    return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}
float saw(double phase) { return float(2 * (phase - std::floor(phase)) - 1); }
float square(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0f : -1.0f; }
float noise() { return sl::Random::range(-1.0f, 1.0f); }

float pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

float gate(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    // The comparisons are strict, so a zero attack or release never divides by zero.
    if (t < attack) return float(t / attack);
    if (t > length - release) return float((length - t) / release);
    return 1;
}

float LowPass::step(float x, double cutoffHz) {
    // Lies between 0 and 1 for any positive cutoff, so y never overshoots x; 1800 Hz gives about
    // 0.4.
    const double a = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
    y += float(a) * (x - y);
    return y;
}

float BandPass::step(float x, double centreHz, double q) {
    // The cap at 3675 Hz holds f to 2 * sin(pi / 6) = 1, since the filter turns unstable at high
    // coefficients.
    const float f = float(2 * std::sin(kPi * std::min(centreHz, kRate / 6.0) / kRate));
    const float damping = float(1 / q);
    const float high = x - low - damping * band;
    band += f * high;
    // Uses the band value just updated; this order is part of the filter's stability.
    low += f * band;
    return band;
}

void mixInto(Buffer& into, const Buffer& source, double atSeconds, float gain, bool wrap) {
    const size_t start = size_t(samplesOf(atSeconds));
    for (size_t i = 0; i < source.size(); ++i) {
        size_t j = start + i;
        if (j >= into.size()) {
            if (!wrap || into.empty()) break;
            // A 6615-sample note starting at 523688 in a 529200-sample loop puts its last 1103
            // samples at the start.
            j %= into.size();
        }
        into[j] += gain * source[i];
    }
}

void normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // A silent buffer stays as it is, avoiding a division by zero.
    if (m > 0)
        for (float& v : b) v *= peak / m;
}

void softClip(Buffer& b) {
    for (float& v : b) v = std::tanh(v);
}

bool writeWav(const std::string& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(char(v & 0xFF));
        out.put(char(v >> 8));
    };
    const std::uint32_t dataBytes = std::uint32_t(b.size() * 2);
    out.write("RIFF", 4);
    // The 44-byte header less the 8 bytes of tag and size.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : b) u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return bool(out);
}

}  // namespace synth
