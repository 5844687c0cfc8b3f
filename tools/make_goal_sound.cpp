// Makes the goal sound that the LiveScore window plays: a referee's trill, then a crowd's
// cheer swelling and fading, about three seconds of 22050 Hz mono synthesised here, written
// as a WAV file and encoded to MP3 by Debian's lame (only this tool needs it).
//   make_goal_sound <output.mp3>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A pea whistle: a high tone trilled by the pea, with a short rise and fall.
void AddWhistle(std::vector<double>& out, double start, double length) {
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double trill = std::sin(2 * kPi * 28 * t);
        phase += 2 * kPi * (2900 + 180 * trill) / kRate;
        const double envelope = std::min({1.0, t / 0.02, (length - t) / 0.05});
        const double tone = std::sin(phase) + 0.25 * std::sin(2 * phase);
        out[static_cast<size_t>(first + i)] += 0.35 * envelope * (0.8 + 0.2 * trill) * tone;
    }
}

// Many voices at once: noise through a band-pass around the voice's range, swelling in
// and dying away, with a slow flutter so it does not sound like a hiss.
void AddCheer(std::vector<double>& out, double start, double length) {
    std::mt19937 random(20240611);
    std::normal_distribution<double> noise(0.0, 1.0);
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    // Two-pole band-pass (biquad) centred at 900 Hz.
    const double w = 2 * kPi * 900 / kRate, q = 0.8, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha, b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = noise(random);
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        const double swell = std::min(1.0, t / 0.4) * std::exp(-std::max(0.0, t - 1.0) * 1.6);
        const double flutter = 0.85 + 0.15 * std::sin(2 * kPi * 3.1 * t) * std::sin(2 * kPi * 0.7 * t);
        out[static_cast<size_t>(first + i)] += 0.5 * swell * flutter * y;
    }
}

void Put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xFFFF));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
    std::ofstream f(path, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (const double s : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, s));
        Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32000))));
    }
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_goal_sound <output.mp3>\n");
        return 2;
    }
    const std::string output = argv[1];
    std::vector<double> samples(static_cast<size_t>(3.2 * kRate), 0.0);
    AddWhistle(samples, 0.05, 0.35);
    AddWhistle(samples, 0.50, 0.55);
    AddCheer(samples, 0.45, 2.7);

    const std::string wav = output + ".wav";
    if (!WriteWav(wav, samples)) {
        std::fprintf(stderr, "cannot write %s\n", wav.c_str());
        return 1;
    }
    // Mono, 64 kbit/s: small enough to ship, good enough for a cheer.
    const std::string command = "lame --quiet -m m -b 64 '" + wav + "' '" + output + "'";
    const int status = std::system(command.c_str());
    std::remove(wav.c_str());
    if (status != 0) {
        std::fprintf(stderr, "lame failed (is the Debian package lame installed?)\n");
        return 1;
    }
    std::printf("wrote %s\n", output.c_str());
    return 0;
}
