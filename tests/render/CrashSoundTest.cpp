// A crash as the player hears it: the game in its window drives into an obstruction with
// OpenAL Soft writing what it plays into a wave file, and the samples are read back at the
// times the event log gives for the explosion and the failure sting. Skips where there is
// no display or the wave output does not work.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// g++ says so with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define MAINLINE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAINLINE_UNDER_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

struct Wave {
    int rate = 0;
    std::vector<float> mono;  // the channels averaged

    double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0; }
    std::size_t at(double t) const {
        double i = std::max(0.0, t) * rate;
        return std::min(mono.size(), static_cast<std::size_t>(i));
    }
    double rms(double from, double to) const {
        std::size_t a = at(from), b = at(to);
        if (b <= a) return 0;
        double e = 0;
        for (std::size_t i = a; i < b; ++i) e += static_cast<double>(mono[i]) * mono[i];
        return std::sqrt(e / static_cast<double>(b - a));
    }
    // Strength of one frequency over a span (Goertzel), as an amplitude.
    double tone(double hz, double from, double to) const {
        std::size_t a = at(from), b = at(to);
        if (b <= a) return 0;
        double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
        for (std::size_t i = a; i < b; ++i) {
            double s0 = mono[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(b - a);
    }
    // The first 10 ms with sound in it.
    std::optional<double> firstSound() const {
        const double step = 0.01;
        for (double t = 0; t + step <= seconds(); t += step)
            if (rms(t, t + step) > 0.005) return t;
        return std::nullopt;
    }
};

std::uint32_t u32(const std::string& d, std::size_t i) {
    return static_cast<std::uint8_t>(d[i]) | static_cast<std::uint8_t>(d[i + 1]) << 8 |
           static_cast<std::uint8_t>(d[i + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[i + 3])) << 24;
}
std::uint16_t u16(const std::string& d, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[i]) | static_cast<std::uint8_t>(d[i + 1]) << 8);
}

// 16-bit or float samples, plain or extensible headers, as OpenAL Soft's wave output writes them.
std::optional<Wave> readWave(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return std::nullopt;
    int format = 0, channels = 0, bits = 0;
    Wave w;
    for (std::size_t i = 12; i + 8 <= d.size();) {
        std::string id = d.substr(i, 4);
        std::size_t size = u32(d, i + 4), body = i + 8;
        if (id == "fmt " && body + 16 <= d.size()) {
            format = u16(d, body);
            channels = u16(d, body + 2);
            w.rate = static_cast<int>(u32(d, body + 4));
            bits = u16(d, body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(d, body + 24);  // the sub-format's tag
        } else if (id == "data") {
            if (channels <= 0 || (format != 1 && format != 3)) return std::nullopt;
            // A file cut short by the end of the run holds fewer bytes than its header says.
            std::size_t end = std::min(d.size(), body + size);
            std::size_t frame = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
            for (std::size_t f = body; f + frame <= end; f += frame) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    std::size_t p = f + static_cast<std::size_t>(c * bits / 8);
                    if (format == 3 && bits == 32) {
                        float v;
                        std::uint32_t raw = u32(d, p);
                        std::memcpy(&v, &raw, sizeof v);
                        sum += v;
                    } else if (format == 1 && bits == 16) {
                        sum += static_cast<std::int16_t>(u16(d, p)) / 32768.0f;
                    } else {
                        return std::nullopt;
                    }
                }
                w.mono.push_back(sum / static_cast<float>(channels));
            }
            return w;
        }
        i = body + size + (size & 1);
    }
    return std::nullopt;
}

// Game time of the first event line holding every piece.
std::optional<double> timeOf(const std::vector<std::string>& lines, std::initializer_list<const char*> pieces) {
    for (const std::string& l : lines) {
        bool all = true;
        for (const char* p : pieces) all = all && l.find(p) != std::string::npos;
        if (all) return std::atof(l.c_str() + l.find("\"t\":") + 4);
    }
    return std::nullopt;
}

TEST(CrashSound, TheExplosionAndTheFailureStingAreHeardWhenTheTrainCrashes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
#if defined(MAINLINE_UNDER_ASAN)
    // The recording runs in real time; the sanitizers slow the game's clock so far behind it on
    // a small machine that the burst is not where the test can find it. The dev build checks it.
    GTEST_SKIP() << "sound against the game's clock is measured in the dev build";
#endif
    const fs::path dir = fs::path(MAINLINE_BINARY_DIR) / "render_sound";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
    // Without a script the window runs on the real clock, as the sound device does, so the
    // log's game time and the file's time differ only by when the device opened.
    const std::string cmd = "ALSOFT_DRIVERS=wave ALSOFT_CONF=" + (dir / "alsoft.conf").string() + " " +
                            MAINLINE_BINARY_DIR + "/app/mainline --country india --level-file " + MAINLINE_SOURCE_DIR +
                            "/tests/levels/crash.json --autopilot --seconds 40 --size 640x360 --events --profile " +
                            (dir / "profile").string() + " >" + (dir / "events.txt").string() + " 2>" +
                            (dir / "stderr.txt").string();
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the game did not end by itself (a crash on the way out?)";
    std::optional<Wave> w = readWave(wav);
    if (!w || w->seconds() < 1) GTEST_SKIP() << "OpenAL Soft's wave output does not work here";
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the journey fails with a crash";

    std::vector<std::string> lines;
    std::ifstream events(dir / "events.txt");
    for (std::string l; std::getline(events, l);) lines.push_back(l);
    auto beep = timeOf(lines, {"\"event\":\"sound\"", "\"clip\":\"countdown_beep\""});
    auto blast = timeOf(lines, {"\"source\":\"trainBlastSound\"", "\"action\":\"play\"", "\"clip\":\"explosion\""});
    auto sting = timeOf(lines, {"\"source\":\"failSound\"", "\"action\":\"play\"", "\"clip\":\"level_fail\""});
    ASSERT_TRUE(beep && blast && sting) << "the log names the countdown beep, the explosion and the sting";
    ASSERT_GT(*sting, *blast);

    // The countdown beep is the first sound of the journey: it sets the file's clock. A slow
    // machine's game clock falls behind the real one, so the explosion is looked for from its
    // log time on, and the sting where the game's own pace puts it after the explosion.
    auto first = w->firstSound();
    ASSERT_TRUE(first) << "the file is silent";
    const double shift = *first - *beep;
    ASSERT_LT(std::fabs(shift), 5.0) << "the beep is not where the log puts it";
    const double expected = *blast + shift;
    std::optional<double> onset;
    for (double t = expected - 0.5; t < expected + 5 && t + 0.1 < w->seconds() && !onset; t += 0.01)
        if (w->rms(t, t + 0.1) > 1.8 * w->rms(t - 1.5, t - 0.1)) onset = t;
    ASSERT_TRUE(onset) << "no burst over the running train within 5 s of the explosion's log time " << expected;
    const double x = *onset;
    const double pace = (x - *first) / (*blast - *beep);  // seconds of file per second of game
    const double s = x + (*sting - *blast) * pace;
    ASSERT_GT(w->seconds(), s + 1.3) << "the file ends before the sting";

    // The explosion: well over the running train it silences, and still loud a second later.
    const double running = w->rms(x - 1.6, x - 0.1), burst = w->rms(x, x + 0.6);
    EXPECT_GT(running, 0.02) << "the train is heard running before the crash";
    EXPECT_GT(burst, 1.5 * running) << "burst " << burst << " over the train's " << running;
    EXPECT_GT(w->rms(x + 0.6, x + 1.0), 0.5 * running);
    // The sting: its first note (G4) sounds as the failure panel opens, over the explosion's tail.
    const double g4 = 392.0;
    double before = w->tone(g4, x + 0.3, x + 0.55), during = 0;
    for (double t = s - 0.3; t <= s + 1.0; t += 0.05) during = std::max(during, w->tone(g4, t, t + 0.25));
    EXPECT_GT(during, 4 * before) << "G4 at " << during << " against " << before << " in the explosion";
    EXPECT_GT(during, 0.01);
}

}  // namespace
