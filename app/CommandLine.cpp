/*
 * Turns the program's arguments into a RunOptions or one line of error. A single pass over the
 * arguments checks each value as it is read, and the first fault ends the parse. Rules that
 * involve several options are tested after the pass, so the order in which options are typed does
 * not matter to them. On failure the options hold whatever was read so far, so a caller must look
 * at the error before using them.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "platform/DateTime.h"

namespace ml {

namespace {

// The whole string must be a decimal number within lo to hi, both included. from_chars takes no
// leading space or plus sign, reports empty and overflowing input as errors, and stops at the
// first foreign character, so "12x" fails because p is not at the end. On failure out keeps its
// value.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older error would otherwise
    // be taken for this one.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod also reads "inf" and "nan", which is why finiteness is tested separately. "1e999"
    // fails through errno, "5s" because end stops before the s. Zero is accepted.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

// Written by hand, so a new option in parseRunOptions() needs its entry here as well. The
// settings, levels and record forms are not read by that function; it would answer them with
// "unknown argument".
std::string usageText() {
    return "usage: mainline [--headless] [--scene NAME | --level N | --level-file FILE] [--country india|pakistan]\n"
           "                [--train N] [--script FILE] [--events] [--now YYYY-MM-DDTHH:MM:SS] [--seed S]\n"
           "                [--seconds S] [--fps N] [--profile DIR] [--offline] [--autopilot]\n"
           "                [--screenshot FILE.png --at SECONDS [--force]] [--bench FRAMES] [--size WxH] "
           "[--fullscreen]\n"
           "                [--photo-dir DIR]\n"
           "                [--ghost RUN_FILE]\n"
           "       mainline [--headless] --replay FILE [--events] [--seconds S] [--fps N]\n"
           "                [--screenshot FILE.png --at SECONDS [--force]]\n"
           "       mainline settings list|get KEY|set KEY int|float|string VALUE [--profile DIR]\n"
           "       mainline levels check FILE...\n"
           "       mainline record export N --country india|pakistan --out FILE [--force] [--profile DIR]\n"
           "       mainline levels draw FILE --out FILE.png [--force]\n";
}

ParseResult parseRunOptions(const std::vector<std::string>& args) {
    ParseResult r;
    RunOptions& o = r.options;
    // Returns a copy of the result with the message set, so a check can report and leave in one
    // statement.
    auto fail = [&](const std::string& msg) {
        r.error = msg;
        return r;
    };
    // Options naming a file or folder: a second one would silently win.
    static const char* const kOnce[] = {"--profile", "--replay", "--script", "--screenshot", "--level-file",
                                        "--photo-dir"};
    // Holds only the options listed in kOnce. Other options may be repeated and the last one
    // counts: "--level 2 --level 5" starts journey 5.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        for (const char* once : kOnce)
            if (a == once) {
                for (const auto& s : seen)
                    if (s == a) return fail(a + " is given twice; name one");
                seen.push_back(a);
            }
        // Takes the next argument as the value, whatever it looks like, and moves i on so that the
        // loop does not read it again as an option. At the end of the list it returns false and
        // leaves the string empty, which the messages then show as ''.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for each argument, so no value of an earlier option can show up in a later
        // message.
        std::string v;
        long long n = 0;
        double d = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--level") {
            if (!value(v) || !parseInt(v, 0, 999, n)) return fail("--level needs a journey number from 0, got '" + v + "'");
            o.level = static_cast<int>(n);
        } else if (a == "--level-file") {
            if (!value(v) || v.empty()) return fail("--level-file needs a file");
            o.levelFile = v;
        } else if (a == "--country") {
            if (!value(v) || (v != "india" && v != "pakistan"))
                return fail("--country must be india or pakistan, got '" + v + "'");
            o.country = v;
        } else if (a == "--train") {
            // Only the overall range is tested here, as --country may still follow. After the loop
            // the two are compared: india with train 5 gives true against false and is refused,
            // pakistan with train 5 gives false against false and passes. Without a country,
            // trains 1 to 6 all pass.
            if (!value(v) || !parseInt(v, 1, 6, n)) return fail("--train must be a train number 1 to 6, got '" + v + "'");
            o.train = static_cast<int>(n);
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a recorded run's file");
            o.replay = v;
        } else if (a == "--ghost") {
            if (!value(v) || v.empty()) return fail("--ghost needs a recorded run's file");
            o.ghost = v;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file");
            o.script = v;
        } else if (a == "--now") {
            // The text is kept as typed once it is known to parse; AppServices parses it again to
            // set the clock.
            if (!value(v) || !parseIsoLocal(v)) return fail("--now must look like 2026-12-21T09:30:00, got '" + v + "'");
            o.now = v;
        } else if (a == "--seed") {
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing. It is also why n is a long long.
            if (!value(v) || !parseInt(v, 0, 4294967295LL, n)) return fail("--seed must be a whole number, got '" + v + "'");
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--seconds") {
            if (!value(v) || !parseSeconds(v, d)) return fail("--seconds must be a number of seconds, got '" + v + "'");
            o.seconds = d;
        } else if (a == "--at") {
            if (!value(v) || !parseSeconds(v, d)) return fail("--at must be a number of seconds, got '" + v + "'");
            o.screenshotAt = d;
        } else if (a == "--fps") {
            if (!value(v) || !parseInt(v, 1, 1000, n)) return fail("--fps must be a whole number from 1 to 1000, got '" + v + "'");
            o.fps = static_cast<int>(n);
        } else if (a == "--profile") {
            if (!value(v) || v.empty()) return fail("--profile needs a folder");
            o.profile = v;
        } else if (a == "--photo-dir") {
            if (!value(v) || v.empty()) return fail("--photo-dir needs a folder");
            o.photoDir = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else if (a == "--bench") {
            if (!value(v) || !parseInt(v, 1, 1000000, n))
                return fail("--bench needs a number of frames from 1 to 1000000, got '" + v + "'");
            o.bench = static_cast<int>(n);
        } else if (a == "--size") {
            long long w = 0, h = 0;
            // Splits at the first x: "1280x720" gives 1280 and 720. "x720" fails on its empty
            // width, "1x2x3" because "2x3" is not a number.
            auto x = value(v) ? v.find('x') : std::string::npos;
            // A well-formed size out of range says what the range is, not that the form is wrong.
            if (x == std::string::npos || !parseInt(v.substr(0, x), 1, 1000000, w) ||
                !parseInt(v.substr(x + 1), 1, 1000000, h))
                return fail("--size must look like 1280x720, got '" + v + "'");
            // For example, 100x100 is well formed and reaches this test, where the width is below
            // 320; 0x720 has already failed the form test, whose lowest number is 1.
            if (w < 320 || w > 8192 || h < 200 || h > 8192)
                return fail("--size " + v + " is out of range: from 320x200 to 8192x8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    // Counts how many ways of choosing a start were given; none is fine, and the count is used
    // again for --replay below.
    int starts = (o.scene ? 1 : 0) + (o.level ? 1 : 0) + (o.levelFile ? 1 : 0);
    if (starts > 1) return fail("--scene, --level and --level-file exclude each other");
    // A replay names its own journey, country and train, and drives the train itself.
    if (o.replay && o.ghost) return fail("--replay and --ghost exclude each other");
    // A ghost may still be combined with --level, --level-file, --country and --train, unlike a
    // replay.
    if (o.ghost && o.scene) return fail("--ghost races a journey; it takes no --scene");
    if (o.replay && (starts > 0 || o.country || o.train || o.autopilot))
        return fail(
            "--replay plays the journey, country and train of its file; it takes no --scene, --level, "
            "--level-file, --country, --train or --autopilot");
    // The garage offers trains 1 to 3 in India and 4 to 6 in Pakistan.
    if (o.country && o.train && (*o.country == "india") != (*o.train <= 3))
        return fail("--train " + std::to_string(*o.train) + " is not a train of " + *o.country +
                    " (india has trains 1 to 3, pakistan 4 to 6)");
    if (o.bench && o.headless) return fail("--bench measures the window; it cannot run with --headless");
    if (o.bench && o.screenshot) return fail("--bench and --screenshot exclude each other");
    // This check and the next make --screenshot and --at a pair: either one alone is refused.
    if (o.screenshot && !o.screenshotAt) return fail("--screenshot needs --at SECONDS (when to take the picture)");
    if (o.screenshotAt && !o.screenshot) return fail("--at needs --screenshot");
    if (o.screenshot && o.headless) return fail("--screenshot draws the window; it cannot run with --headless");
    // Since --screenshot itself needs --at, --force is accepted only when all three are given.
    if (o.force && !o.screenshot) return fail("--force replaces the file of --screenshot; there is none");
    // The error is still empty here, which tells the caller that the options are good.
    return r;
}

}  // namespace ml
