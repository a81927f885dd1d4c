// Screenshots of the real game. The `mainline` program plays from a fresh profile with a fixed
// clock, seed and script, in a window, and writes what it shows at a given second; the test
// reads the PNG back and looks where the layout puts things. Where that is comes from the same
// scene built in this process (the "twin"), so the checks follow the layout as it changes.
//
// The runs use a 640 x 360 window (the canvas is still 1280 x 720 units) and 30 frames a second,
// so that Mesa's software rasteriser gets through each in a few seconds; all five run at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
// The run table names only the fields it sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "world/meshes/MeshKinds.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/Ocr.h"
#include "support/StbImage.h"
#include "support/TestRuntime.h"

namespace ml {

// Rectangles in failure messages (found by argument lookup, so outside the unnamed namespace).
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
}

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;
constexpr const char* kNow = "2026-12-21T09:30:00";

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// ---- the picture, addressed in canvas units ------------------------------------------------

struct Rgb {
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << static_cast<int>(c.r) << ", " << static_cast<int>(c.g) << ", " << static_cast<int>(c.b) << ")";
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;

    bool empty() const { return px.empty(); }
    Rgb at(int x, int y) const {
        const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
        return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
    }
    // Every pixel of a canvas rectangle (1280 x 720 units over the whole picture).
    void each(const Rect& r, const std::function<void(const Rgb&)>& f) const {
        double kx = w / 1280.0, ky = h / 720.0;
        int x0 = std::clamp(static_cast<int>(std::ceil(r.x * kx)), 0, w), x1 = std::clamp(static_cast<int>(std::floor((r.x + r.w) * kx)), 0, w);
        int y0 = std::clamp(static_cast<int>(std::ceil(r.y * ky)), 0, h), y1 = std::clamp(static_cast<int>(std::floor((r.y + r.h) * ky)), 0, h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) f(at(x, y));
    }
    Rgb mean(const Rect& r) const {
        Rgb sum;
        int n = 0;
        each(r, [&](const Rgb& c) {
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            ++n;
        });
        if (n) sum.r /= n, sum.g /= n, sum.b /= n;
        return sum;
    }
    // Distinct colours, quantised to 5 bits a channel.
    std::size_t colours(const Rect& r) const {
        std::set<int> seen;
        each(r, [&](const Rgb& c) {
            seen.insert((static_cast<int>(c.r) >> 3) << 10 | (static_cast<int>(c.g) >> 3) << 5 | (static_cast<int>(c.b) >> 3));
        });
        return seen.size();
    }
    // Share of the pixels for which `pred` holds.
    double share(const Rect& r, const std::function<bool(const Rgb&)>& pred) const {
        int n = 0, yes = 0;
        each(r, [&](const Rgb& c) {
            ++n;
            yes += pred(c) ? 1 : 0;
        });
        return n ? static_cast<double>(yes) / n : 0;
    }
    double lumaAt(const Rect& r, double quantile) const {
        std::vector<double> v;
        each(r, [&](const Rgb& c) { v.push_back(c.luma()); });
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(quantile * static_cast<double>(v.size())))];
    }
    // Share of the pixels whose brightness differs from `other`'s by more than a step of 24.
    double changedFrom(const Picture& other, const Rect& r) const {
        if (other.w != w || other.h != h) return 1;
        int n = 0, changed = 0;
        double kx = w / 1280.0, ky = h / 720.0;
        for (int y = std::max(0, static_cast<int>(r.y * ky)); y < std::min(h, static_cast<int>((r.y + r.h) * ky)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x * kx)); x < std::min(w, static_cast<int>((r.x + r.w) * kx));
                 ++x) {
                ++n;
                changed += std::abs(at(x, y).luma() - other.at(x, y).luma()) > 24 ? 1 : 0;
            }
        return n ? static_cast<double>(changed) / n : 0;
    }
    double lumaSpread(const Rect& r) const {
        double sum = 0, sq = 0;
        int n = 0;
        each(r, [&](const Rgb& c) {
            sum += c.luma(), sq += c.luma() * c.luma();
            ++n;
        });
        if (!n) return 0;
        double m = sum / n;
        return std::sqrt(std::max(0.0, sq / n - m * m));
    }
};

Picture load(const std::string& path) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
    if (data) {
        p.px.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
        stbi_image_free(data);
    }
    return p;
}

bool greenish(const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 25; }
bool reddish(const Rgb& c) { return c.r > c.g + 70 && c.r > c.b + 70; }
bool bluish(const Rgb& c) { return c.b > c.r + 60 && c.b > c.g + 15; }
// Train 1's paint, lit or in shade (not the grey floor, the brick or the lit windows of the shed).
bool deepBlue(const Rgb& c) {
    return c.b > c.r + 40 && c.b > c.g + 25;
}
// Mostly the accent colour of a key: its caption and icon take some of it.
void expectKeyColour(const Picture& p, const Rect& r, bool (*colour)(const Rgb&), const char* what) {
    EXPECT_GT(p.share(r, colour), 0.5) << what << " at " << r << " has the mean colour " << p.mean(r);
}
// A HUD card or key: dark translucent backing with lighter text or an icon on it.
void expectCard(const Picture& p, const Rect& r, const char* what) {
    double backing = p.lumaAt(r, 0.5);
    EXPECT_LT(backing, 100) << what << " at " << r << " is not dark: mean " << p.mean(r);
    EXPECT_GT(p.share(r, [&](const Rgb& c) { return c.luma() > backing + 60; }), 0.02)
        << what << " at " << r << " shows no text or icon";
}
// Light glyphs somewhere in a label's box.
void expectText(const Picture& p, const Rect& r, const char* what) {
    EXPECT_GT(p.share(r, [](const Rgb& c) { return c.luma() > 170; }), 0.01) << what << " at " << r << " shows no text";
    EXPECT_GT(p.colours(r), 3u) << what << " at " << r;
}

// The contrast of a light text against what is behind it, as the accessibility guidelines
// count it: the text's brightest pixels against the box's middle one, in relative luminance.
double relativeLuminance(const Rgb& c) {
    auto lin = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double textContrast(const Picture& p, const Rect& r) {
    std::vector<double> v;
    p.each(r, [&](const Rgb& c) { v.push_back(relativeLuminance(c)); });
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double ink = v[v.size() * 99 / 100], ground = v[v.size() / 2];
    return (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05);
}

// ---- the twin: the same scene in this process, for the layout ------------------------------

struct Twin {
    test::TestRuntime t;
    Twin() { registerGameScenes(t->scenes()); }
    void load(const std::string& scene) {
        t->loadSceneNow(scene);
        t.frames(2);
    }
    void press(const std::string& name) {
        GameObject* o = t->findAny(name);
        ASSERT_TRUE(o && o->getComponent<Button>()) << name;
        o->getComponent<Button>()->click();
        t.seconds(0.5);
    }
    // Where an object sits on the canvas, shown or not (the layout pass only places shown ones).
    Rect rect(const std::string& name) {
        GameObject* o = t->findAny(name);
        EXPECT_TRUE(o) << "no object " << name;
        std::vector<RectTransform*> chain;
        for (Transform* tr = o ? &o->transform() : nullptr; tr; tr = tr->parent())
            if (auto* rt = tr->gameObject().getComponent<RectTransform>()) chain.push_back(rt);
        Rect r{0, 0, 1280, 720};
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->computeIn(r);
        return r;
    }
};

// ---- the runs ----------------------------------------------------------------------------

struct GameRun {
    std::string name;
    std::vector<std::string> args;
    std::string script;
    double at = 1;
    bool tutorialSeen = false;  // First_Time_Tutorial set to 100 before the run
    std::vector<std::pair<std::string, int>> ints;  // more settings stored before the run
    std::string env;                                 // VAR=value words before the command

    int exitCode = -1;
    std::string errors;
    Picture picture;
    fs::path dir() const { return fs::path(MAINLINE_BINARY_DIR) / "screens" / name; }
    fs::path png() const { return dir() / (name + ".png"); }
};

int shell(const std::string& cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string program() { return std::string(MAINLINE_BINARY_DIR) + "/app/mainline"; }

void play(GameRun& r) {
    fs::remove_all(r.dir());
    fs::create_directories(r.dir());
    const std::string profile = (r.dir() / "profile").string();
    if (r.tutorialSeen &&
        shell(program() + " settings set First_Time_Tutorial int 100 --profile " + profile + " >/dev/null 2>&1") != 0) {
        r.errors = "settings set failed";
        return;
    }
    for (const auto& [key, value] : r.ints)
        if (shell(program() + " settings set " + key + " int " + std::to_string(value) + " --profile " + profile +
                  " >/dev/null 2>&1") != 0) {
            r.errors = "settings set " + key + " failed";
            return;
        }
    std::ostringstream cmd;
    // Under the sanitizers the GL driver, unloaded before exit, leaves leaks nobody can name; the
    // game's own leaks are found by the headless runs. Memory errors still fail the run.
    const char* asan = std::getenv("ASAN_OPTIONS");
    cmd << "ASAN_OPTIONS='" << (asan ? std::string(asan) + ":" : std::string()) << "detect_leaks=0' " << r.env << " ";
    cmd << program() << " --profile " << profile << " --now " << kNow << " --seed 1 --size " << kWidth << "x" << kHeight
        << " --fps 30 --screenshot " << r.png().string() << " --at " << r.at;
    if (!r.script.empty()) {
        std::ofstream((r.dir() / "script.txt").string()) << r.script;
        cmd << " --script " << (r.dir() / "script.txt").string();
    }
    for (const std::string& a : r.args) cmd << " " << a;
    cmd << " >" << (r.dir() / "out.txt").string() << " 2>" << (r.dir() / "err.txt").string();
    r.exitCode = shell(cmd.str());
    std::ifstream err((r.dir() / "err.txt").string());
    for (std::string line; std::getline(err, line);)
        if (line.rfind("mainline", 0) == 0) r.errors += line + "\n";
    r.picture = load(r.png().string());
}

// A journey of four seconds on a straight line: the clock runs out soon after the start lights.
const char* kShortJourney = R"({
  "title": "Short run", "route": "100", "timer": 4, "train": {"coaches": 2},
  "lines": [{"id": "main", "start": [0, 0, 0], "heading": 0, "segments": [{"straight": 1500}]}],
  "markers": [{"name": "80", "at": 20}],
  "props": [{"mesh": "tree", "at": 30, "offset": 20, "every": 60}]
})";

// An obstacle 60 m down a straight line: under the autopilot the engine hits it at about 11.5 s.
const char* kCrashJourney = R"({
  "title": "Crash", "route": "100", "timer": 60, "train": {"coaches": 2},
  "lines": [{"id": "main", "start": [0, 0, 0], "heading": 0, "segments": [{"straight": 600}]}],
  "props": [{"mesh": "box", "at": 60, "size": [3, 3, 3], "obstacle": true}]
})";
constexpr double kCrashAt = 11.47;

fs::path crashJourneyFile() {
    return fs::path(MAINLINE_BINARY_DIR) / "screens" / "crash_journey.json";
}

fs::path shortJourneyFile() { return fs::path(MAINLINE_BINARY_DIR) / "screens" / "short_journey.json"; }

// A level file whose station is named in Hindi or Urdu, held at the start with the start view
// looking square at the station's first name board.
struct NamedStation {
    const char* tag;
    const char* name;
    const char* lang;  // tesseract's
};
const NamedStation kNamedStations[] = {{"hi", "नई दिल्ली", "hin"}, {"ur", "لاہور", "urd"}};

fs::path namedStationFile(const NamedStation& n) {
    return fs::path(MAINLINE_BINARY_DIR) / "screens" / (std::string("station_") + n.tag + ".json");
}
std::string namedStationLevel(const NamedStation& n) {
    return std::string(R"({"title": "Board", "route": "100", "timer": 60, "train": {"coaches": 2},
  "lines": [{"id": "main", "start": [0, 0, 0], "heading": 0, "segments": [{"straight": 1500}]}],
  "stations": [{"name": ")") + n.name + R"(", "at": 300, "length": 150, "side": "left", "stop": false}],
  "startView": {"offset": [-1.6, 3.6, 273], "look": [-6.4, 3.6, 273]}})";
}

class Screens : public ::testing::Test {
protected:
    static std::map<std::string, GameRun>& runs() {
        static std::map<std::string, GameRun> all;
        return all;
    }

    static void SetUpTestSuite() {
        if (!haveDisplay()) return;
        fs::create_directories(shortJourneyFile().parent_path());
        std::ofstream(shortJourneyFile().string()) << kShortJourney;
        std::ofstream(crashJourneyFile().string()) << kCrashJourney;
        for (const NamedStation& n : kNamedStations) std::ofstream(namedStationFile(n).string()) << namedStationLevel(n);
        std::vector<GameRun> list = {
            {.name = "country", .at = 2},
            {.name = "garage", .script = "0.5 tap indiaBtn\n1.0 tap playMenuBtn\n", .at = 2.5},
            // A second later the turntable has turned; under calmer motion it stands still.
            {.name = "garage_later", .script = "0.5 tap indiaBtn\n1.0 tap playMenuBtn\n", .at = 3.5},
            {.name = "garage_calm",
             .script = "0.5 tap indiaBtn\n1.0 tap playMenuBtn\n",
             .at = 2.5,
             .ints = {{"A11Y_REDUCED_MOTION", 1}}},
            {.name = "garage_calm_later",
             .script = "0.5 tap indiaBtn\n1.0 tap playMenuBtn\n",
             .at = 3.5,
             .ints = {{"A11Y_REDUCED_MOTION", 1}}},
            {.name = "map", .script = "0.5 tap indiaBtn\n1.0 tap playMenuBtn\n1.5 tap Next_BT\n", .at = 3},
            // Journey 0 through the loading scene; the start lights release the train at about 6 s.
            {.name = "driving",
             .args = {"--level", "0"},
             .script = "6 slide speedUpSlider 10\n",
             .at = 9,
             .tutorialSeen = true},
            // Held at the start signal, seen from beyond it by the start view.
            {.name = "start", .args = {"--level", "0"}, .at = 4.5, .tutorialSeen = true},
            // Journey 4 under the autopilot: at 30 s its first tunnel's portal lies ahead, at 60 s
            // the line runs 20 m lower, past that tunnel.
            {.name = "portal", .args = {"--level", "3", "--autopilot"}, .at = 30, .tutorialSeen = true},
            {.name = "valley", .args = {"--level", "3", "--autopilot"}, .at = 60, .tutorialSeen = true},
            // Journey 0 driven with the third Indian train, on a profile past its first run.
            {.name = "train3",
             .args = {"--level", "0"},
             .at = 6,
             .tutorialSeen = true,
             .ints = {{"FIRST_TIME_VALUES", 1}, {"TRAIN_TYPE", 1}, {"SELECTED_TRAIN", 3}}},
            // Offline, so that no advert covers the failure panel.
            {.name = "failure",
             .args = {"--level-file", shortJourneyFile().string(), "--offline"},
             .script = "0.5 tap DesableTutorial\n",
             .at = 9.5},
        };
        // Journey 11 at night under the autopilot, driving through the town.
        list.push_back({.name = "night", .args = {"--level", "10", "--autopilot"}, .at = 12, .tutorialSeen = true});
        // The crash from the cab, a moment before and half a second after the hit.
        for (double after : {-0.6, 0.5})
            list.push_back({.name = after < 0 ? "crash_before" : "crash_cab",
                            .args = {"--level-file", crashJourneyFile().string(), "--offline", "--autopilot"},
                            .at = kCrashAt + after,
                            .tutorialSeen = true});
        // The station boards drawn as the game draws them, and once more with shaping off.
        for (const NamedStation& n : kNamedStations)
            for (bool shaped : {true, false})
                list.push_back({.name = std::string("station_") + n.tag + (shaped ? "" : "_unshaped"),
                                .args = {"--level-file", namedStationFile(n).string(), "--offline"},
                                .at = 1,
                                .tutorialSeen = true,
                                .env = shaped ? "" : "MAINLINE_TEXT_SHAPING=off"});
        std::vector<std::future<void>> done;
        for (GameRun& r : list) done.push_back(std::async(std::launch::async, play, std::ref(r)));
        for (auto& d : done) d.get();
        for (GameRun& r : list) runs()[r.name] = std::move(r);
    }

    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    }

    // The picture of a run, checked for being a picture at all.
    const Picture& shot(const std::string& name) {
        const GameRun& r = runs().at(name);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.errors;
        EXPECT_FALSE(r.picture.empty()) << name << ": no picture at " << r.png();
        if (r.picture.empty()) return r.picture;
        EXPECT_EQ(r.picture.w, kWidth);
        EXPECT_EQ(r.picture.h, kHeight);
        // Not blank: a screen of the game has many colours.
        EXPECT_GT(r.picture.colours({0, 0, 1280, 720}), 40u) << name;
        return r.picture;
    }
};

TEST_F(Screens, AFreshProfileOpensOnTheCountryChoice) {
    const Picture& p = shot("country");
    if (p.empty()) return;
    Twin twin;
    twin.load("HomeScene");
    expectText(p, twin.rect("trainSelectTitle"), "the title");
    for (const char* b : {"indiaBtn", "pakistanBtn"}) {
        Rect r = twin.rect(b);
        // A card with a flag and a caption: many colours, and lighter than the backdrop above it.
        EXPECT_GT(p.colours(r), 12u) << b << " at " << r;
        expectText(p, r, b);
        Rect above{r.x, r.y - 24, r.w, 16};
        EXPECT_GT(std::abs(p.mean(r).luma() - p.mean(above).luma()), 8) << b << " does not stand out from the backdrop";
    }
    // The flags on the cards: saffron on India's, dark green on Pakistan's.
    Rect india = twin.rect("indiaBtn"), pakistan = twin.rect("pakistanBtn");
    EXPECT_GT(p.share(india, [](const Rgb& c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 110; }), 0.03)
        << "no saffron on " << india;
    EXPECT_GT(p.share(pakistan, [](const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 20 && c.g < 160; }), 0.08)
        << "no green on " << pakistan;
    // The home menu waits behind the choice: its green PLAY key is not on screen.
    EXPECT_LT(p.share(twin.rect("playMenuBtn"), greenish), 0.3);
}

TEST_F(Screens, TheGarageShowsTheFirstIndianTrainIn3dOnATurntableThatTurns) {
    const Picture& p = shot("garage");
    const Picture& later = shot("garage_later");
    if (p.empty() || later.empty()) return;
    Twin twin;
    twin.load("HomeScene");
    twin.press("indiaBtn");
    twin.press("playMenuBtn");
    expectText(p, twin.rect("Selection_Title0"), "INDIAN RAILWAYS");
    // The card is a window onto the shed: the engine in it, shaded, of many colours.
    Rect card = twin.rect("trainCard");
    EXPECT_GT(p.colours(card), 40u) << "trainCard at " << card;
    EXPECT_GT(p.lumaSpread(card), 20) << "trainCard at " << card;
    // Train 1 is the deep blue engine.
    EXPECT_GT(p.share(card, deepBlue), 0.04)
        << "train 1 is the blue engine; trainCard at " << card << ": " << p.mean(card);
    // Around the card, the shed's brick walls, not the painted backdrop's night blue.
    Rect wall{card.x, card.y - 70, card.w, 60};
    EXPECT_GT(p.share(wall, [](const Rgb& c) { return c.r > c.b + 30 && c.r > c.g + 20; }), 0.1)
        << "no brick wall at " << wall << ": " << p.mean(wall);
    // A second later the engine has turned on its turntable.
    EXPECT_GT(later.changedFrom(p, card), 0.08) << "the train in " << card << " stood still";
    expectKeyColour(p, twin.rect("Next_BT"), greenish, "NEXT");
    for (const char* arrow : {"E_Prev_BT", "E_Next_BT"}) expectText(p, twin.rect(arrow), arrow);
    expectText(p, twin.rect("XP_TXT"), "the XP count");
}

TEST_F(Screens, UnderCalmerMotionTheGaragesTurntableStandsStill) {
    const Picture& p = shot("garage_calm");
    const Picture& later = shot("garage_calm_later");
    if (p.empty() || later.empty()) return;
    Twin twin;
    twin.load("HomeScene");
    twin.press("indiaBtn");
    twin.press("playMenuBtn");
    Rect card = twin.rect("trainCard");
    EXPECT_GT(p.share(card, deepBlue), 0.04) << "no engine in " << card;
    EXPECT_LT(later.changedFrom(p, card), 0.005) << "the train in " << card << " moved";
}

TEST_F(Screens, TheLevelMapOpensOnJourneyOneWithTheRestLocked) {
    const Picture& p = shot("map");
    if (p.empty()) return;
    Twin twin;
    twin.load("HomeScene");
    twin.press("indiaBtn");
    twin.press("playMenuBtn");
    twin.press("Next_BT");
    twin.t.seconds(1);
    // Journey 1 is open: no lock over its card, which stays nearly one colour there.
    Rect open = twin.rect("Lock_Obj0"), locked = twin.rect("Lock_Obj1");
    EXPECT_LT(p.lumaSpread(open), 15) << "Lock_Obj0 at " << open << " looks drawn";
    EXPECT_GT(p.lumaSpread(locked), 25) << "Lock_Obj1 at " << locked << " shows no lock";
    EXPECT_GT(p.colours(locked), 6u);
    EXPECT_GT(std::abs(p.mean(twin.rect("LVL_BTN0")).luma() - p.mean(twin.rect("LVL_BTN1")).luma()), 15)
        << "the open and the locked journey look alike";
    expectKeyColour(p, twin.rect("playBtn"), greenish, "PLAY");
    expectText(p, twin.rect("journeyName"), "the journey's name");
}

TEST_F(Screens, DrivingJourneyZeroShowsTheWorldUnderTheHud) {
    const Picture& p = shot("driving");
    if (p.empty()) return;
    Twin twin;
    twin.load("Level0");
    for (const char* card : {"speedPanel", "timePanel", "accuracyPanel", "pauseBtn", "LBtn", "RBtn", "hornBtn",
                             "lightBtn", "CameraBtn"})
        expectCard(p, twin.rect(card), card);
    expectKeyColour(p, twin.rect("AccClicked"), greenish, "the accelerator");
    expectKeyColour(p, twin.rect("BreakClicked"), reddish, "BRAKE");
    // The throttle stands open: its track, down the slider's middle, is filled. (The rest of the
    // slider's rectangle shows the world, whose fields may be green or not.)
    Rect slider = twin.rect("speedUpSlider");
    Rect throttle{slider.x + slider.w / 2 - 6, slider.y, 12, slider.h};
    // Green at any brightness: past the train's cap mark the fill is drawn dim.
    auto greenHue = [](const Rgb& c) { return c.g > c.r + 25 && c.g > c.b + 15; };
    EXPECT_GT(p.share(throttle, greenHue), 0.6) << "the track at " << throttle << ": " << p.mean(throttle);
    expectText(p, twin.rect("Exc_Percent_TXT"), "the throttle percentage");
    // The 3-D view between the HUD's columns: sky above the horizon, the line and the land
    // below, shaded and with depth, not one flat colour.
    Rect world{400, 240, 480, 340};
    EXPECT_GT(p.colours(world), 40u);
    EXPECT_GT(p.lumaSpread(world), 12);
    Rgb sky = p.mean({world.x, world.y, world.w, 40}), land = p.mean({world.x, world.y + world.h - 60, world.w, 60});
    EXPECT_GT(sky.b - sky.g / 2, land.b - land.g / 2) << "sky " << sky << ", land " << land;
}

// Where a point of the world lands on the canvas, seen through `camera` (60 degrees, 16:9).
Vec2 project(GameObject& camera, Vec3 world) {
    Vec3 local = camera.transform().rotation().conjugate() * (world - camera.transform().position());
    float t = std::tan(30 * kDeg2Rad);
    return {640 + local.x / (local.z * t * 16 / 9) * 640, 360 - local.y / (local.z * t) * 360};
}

TEST_F(Screens, TheCabShowsItsFrameGaugeAndHandles) {
    const Picture& p = shot("driving");
    if (p.empty()) return;
    Twin twin;
    twin.load("Level0");
    GameObject* cam = twin.t->findAny("variousTrainCamera0");
    GameObject* desk = nullptr;
    for (auto& o : twin.t->activeScene()->objects())
        if (o->name() == "CabDesk" && o->activeInHierarchy()) desk = o.get();
    ASSERT_TRUE(cam && desk);
    auto at = [&](const float* seat) {
        return project(*cam,
                       desk->transform().position() + desk->transform().rotation() * Vec3{seat[0], seat[1], seat[2]});
    };
    // The speed gauge: a light dial with the red needle on it.
    Vec2 dial = at(mesh::kCabGauge);
    float r = mesh::kCabGaugeRadius / mesh::kCabGauge[2] / std::tan(30 * kDeg2Rad) * 360;
    Rect face{dial.x - r * 0.7f, dial.y - r * 0.7f, r * 1.4f, r * 1.4f};
    EXPECT_GT(p.share(face, [](const Rgb& c) { return c.luma() > 170; }), 0.5)
        << "the dial at " << face << ": " << p.mean(face);
    EXPECT_GT(p.share(face, reddish), 0.003) << "no needle on the dial at " << face;
    // The windscreen's header above the line and the desk under it: cab colours, not sky or land.
    const float header[3] = {0.3f, 0.6f, 1.0f}, under[3] = {0.9f, -0.45f, 0.8f};
    Vec2 h = at(header), u = at(under);
    Rect top{h.x - 30, h.y - 12, 60, 24}, bottom{u.x - 30, u.y - 12, 60, 24};
    for (const Rect& part : {top, bottom}) {
        EXPECT_FALSE(bluish(p.mean(part))) << "sky at " << part << ": " << p.mean(part);
        EXPECT_FALSE(greenish(p.mean(part))) << "land at " << part << ": " << p.mean(part);
        EXPECT_LT(p.lumaSpread(part), 25) << "not one panel at " << part;
    }
    // The throttle stands open, its green knob forward of the brake's red one.
    Vec2 throttle = at(mesh::kCabThrottle), brake = at(mesh::kCabBrake);
    Rect handles{brake.x - 50, std::min(throttle.y, brake.y) - 220, throttle.x - brake.x + 100, 220};
    EXPECT_GT(p.share(handles, greenish), 0.01) << "no throttle knob in " << handles;
    EXPECT_GT(p.share(handles, reddish), 0.01) << "no brake knob in " << handles;
}

// Through the windscreen: sky and land before the hit, fire and smoke after it; the speed
// figure has fallen from two digits to one.
TEST_F(Screens, ACrashFromTheCabFillsTheWindscreenAndStopsTheSpeed) {
    const Picture& before = shot("crash_before");
    const Picture& after = shot("crash_cab");
    if (before.empty() || after.empty()) return;
    Twin twin;
    twin.load("Level0");
    const Rect glass{420, 150, 440, 170};  // over the line ahead, under the frame's header
    auto sky = [](const Rgb& c) { return c.b > c.r + 25; };
    EXPECT_GT(before.share(glass, sky), 0.3) << "the sky before the hit: " << before.mean(glass);
    EXPECT_LT(after.share(glass, sky), 0.02) << "sky still shows at " << glass << ": " << after.mean(glass);
    Rgb fire = after.mean(glass);
    EXPECT_GT(fire.r, fire.b + 30) << "fire or smoke, warm and dark: " << fire;
    // The figure is right-aligned: its ink starts further right with one digit than with two.
    Rect speed = twin.rect("speedLabel");
    auto inkFrom = [&](const Picture& p) {
        double kx = p.w / 1280.0, ky = p.h / 720.0;
        for (int x = static_cast<int>(speed.x * kx); x < static_cast<int>((speed.x + speed.w) * kx); ++x)
            for (int y = static_cast<int>(speed.y * ky); y < static_cast<int>((speed.y + speed.h) * ky); ++y)
                if (p.at(x, y).luma() > 200) return x;
        return -1;
    };
    int twoDigits = inkFrom(before), oneDigit = inkFrom(after);
    ASSERT_GE(twoDigits, 0) << "no speed figure before the hit";
    EXPECT_GT(oneDigit, twoDigits + 8) << "the speed still shows two digits after the hit";
}

// The HUD's texts keep 4.5:1 against what is behind them by day and by night, and at night
// the cards and the throttle's track still stand out from the dark around them.
TEST_F(Screens, HudTextsKeepTheirContrastByDayAndByNight) {
    Twin twin;
    twin.load("Level0");
    for (const char* run : {"driving", "night"}) {
        SCOPED_TRACE(run);
        const Picture& p = shot(run);
        if (p.empty()) continue;
        for (const char* text :
             {"speedLabel", "speedUnit", "speedCaption", "SpeedLimitTxt", "Level_No_Show", "timerLbl", "elapsedCaption",
              "totalTimeLbl", "accuracyCaption", "accuracyLbl", "Exc_Percent_TXT"}) {
            Rect r = twin.rect(text);
            EXPECT_GE(textContrast(p, r), 4.5) << text << " at " << r;
        }
    }
    const Picture& night = shot("night");
    if (night.empty()) return;
    // A card's rim against the view just outside it, on its left and right sides, in pixels:
    // the brightest column at the edge against the columns a few pixels out.
    auto column = [&](int x, const Rect& r) {
        double ky = night.h / 720.0, sum = 0;
        int n = 0;
        for (int y = static_cast<int>((r.y + 20) * ky); y < static_cast<int>((r.y + r.h - 20) * ky); ++y, ++n)
            sum += night.at(std::clamp(x, 0, night.w - 1), y).luma();
        return n ? sum / n : 0;
    };
    auto edge = [&](const Rect& r) {
        double kx = night.w / 1280.0, rim = 0, out = 0;
        int left = static_cast<int>(std::floor(r.x * kx)), right = static_cast<int>(std::ceil((r.x + r.w) * kx));
        for (int d = -1; d <= 1; ++d) rim = std::max({rim, column(left + d, r), column(right - 1 + d, r)});
        for (int d = 4; d <= 7; ++d) out += (column(left - d, r) + column(right - 1 + d, r)) / 8;
        return rim - out;
    };
    for (const char* card : {"speedPanel", "timePanel", "accuracyPanel", "pauseBtn", "lightBtn", "speedUpSlider"}) {
        Rect r = twin.rect(card);
        if (std::string(card) == "speedUpSlider") r = {r.x + r.w * 0.33f, r.y, r.w * 0.34f, r.h};  // its track
        EXPECT_GT(edge(r), 25) << card << " at " << r << " has no edge against the dark";
    }
}

TEST_F(Screens, ASignalSeenFromBehindShowsItsBackAndNoLight) {
    const Picture& p = shot("start");
    if (p.empty()) return;
    Twin twin;
    twin.load("Level0");
    GameObject* cam = twin.t->findAny("cameraObject0");
    GameObject* post = twin.t->findAny("Signal_Start");
    GameObject* red = twin.t->findAny("RedLight_Start");
    ASSERT_TRUE(cam && post && red);
    ASSERT_TRUE(red->activeSelf()) << "the signal shows red while the train is held";
    Vec2 head = project(*cam, red->transform().position());
    Vec2 foot = project(*cam, post->transform().position());
    Rect plate{head.x - 20, head.y - 30, 40, 60};
    EXPECT_FALSE(bluish(p.mean(plate))) << "no signal head at " << plate << ": " << p.mean(plate);
    // The lit red lamp faces the train: from behind its glow does not tint the sky beside the head.
    Rect beside{head.x + 30, head.y - 20, 30, 40};
    EXPECT_LT(p.share(beside, [](const Rgb& c) { return c.r > 170; }), 0.05)
        << "red glow seen from behind at " << beside << ": " << p.mean(beside);
    // A mast with its ladder between the head and the foot: not one colour like a block.
    Rect mast{foot.x - 20, head.y + 40, 40, foot.y - head.y - 50};
    EXPECT_GT(p.lumaSpread(mast), 10) << "mast at " << mast;
}

TEST_F(Screens, WithoutASoundCardTheGameSaysSoInOneLine) {
    // ALSA with a card that is not there: what a desktop without sound goes through.
    fs::path dir = fs::path(MAINLINE_BINARY_DIR) / "screens" / "nosound";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=alsa ALSA_CARD=97 " + program() + " --profile " +
                      (dir / "profile").string() + " --bench 3 --size 640x360 >" + (dir / "out.txt").string() + " 2>" +
                      (dir / "err.txt").string();
    ASSERT_EQ(shell(cmd), 0);
    std::ifstream in((dir / "err.txt").string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) GTEST_SKIP() << "a sound device opened here";
    ASSERT_EQ(lines.size(), 1u) << "first line: " << lines[0] << "\nsecond line: " << lines[1];
    EXPECT_EQ(lines[0], "no sound device: playing without sound");
}

// Where the line has fallen 20 m, the land came down with it: grass on both sides of the track
// below the horizon, not the sky seen under the line.
TEST_F(Screens, TheLandLiesUnderTheLineWhereItHasFallen) {
    const Picture& p = shot("valley");
    if (p.empty()) return;
    // Through the windscreen, over the desk: left and right of the track.
    for (Rect side : {Rect{320, 390, 260, 40}, Rect{760, 420, 220, 80}}) {
        EXPECT_GT(p.share(side, greenish), 0.6) << "land beside the line at " << side << ": " << p.mean(side);
        EXPECT_LT(p.share(side, bluish), 0.05) << "sky under the line at " << side;
    }
}

// The tunnel ahead opens in its portal: dark inside the arch, the hill (here the rock of its
// cutting) around it, no sky through it, and no bank of grass across the opening.
TEST_F(Screens, TheTunnelOpensInItsPortal) {
    const Picture& p = shot("portal");
    if (p.empty()) return;
    Rect opening{626, 345, 36, 28};
    EXPECT_LT(p.mean(opening).luma(), 60) << "the opening at " << opening << " is not dark: " << p.mean(opening);
    EXPECT_LT(p.share(opening, greenish), 0.1) << "grass across the opening";
    Rect hill{470, 335, 90, 30};
    EXPECT_GT(p.share(hill, [](const Rgb& c) { return !bluish(c) && c.luma() > 60; }), 0.9)
        << "the hill beside the portal at " << hill << ": " << p.mean(hill);
}

TEST_F(Screens, TheHudPicturesTheTrainBeingDriven) {
    const Picture& p = shot("train3");
    if (p.empty()) return;
    Twin twin;
    twin.load("Level0");
    // Train 3 is the orange engine; journey 1's number would picture the blue train 1.
    Rect pic = twin.rect("Train_Img");
    auto orange = [](const Rgb& c) { return c.r > 170 && c.g > 90 && c.g < 170 && c.b < 80; };
    EXPECT_GT(p.share(pic, orange), 0.1) << "Train_Img at " << pic << ": " << p.mean(pic);
}

TEST_F(Screens, TheClockRunningOutShowsTheFailurePanel) {
    const Picture& p = shot("failure");
    if (p.empty()) return;
    std::vector<std::string> errors;
    auto level = loadLevelFile(shortJourneyFile().string(), errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front());
    Twin twin;
    twin.t->scenes().add("ShortJourney", [def = *level](Scene& s) { buildLevelScene(def, s); });
    twin.load("ShortJourney");
    Rect box = twin.rect("popupBG2_Box");
    expectKeyColour(p, twin.rect("popupBG2_Title"), reddish, "the red title band");
    expectText(p, twin.rect("failTitle"), "Journey Failed");
    expectText(p, twin.rect("gameOverMsg"), "the reason");
    expectKeyColour(p, twin.rect("retryBtn"), greenish, "Retry");
    expectKeyColour(p, twin.rect("homeBtn"), bluish, "Home");
    // The dialog's own backing is dark blue-grey, and the view around it is dimmed: the sky
    // right of the dialog, bright blue when driving, is dark.
    Rect backing{box.x + 16, box.y + 90, 40, 40};
    EXPECT_LT(p.mean(backing).luma(), 80) << "dialog backing at " << backing << ": " << p.mean(backing);
    Rect sky{box.x + box.w + 16, 230, 80, 60};
    EXPECT_LT(p.mean(sky).luma(), 100) << "the view beside the dialog at " << sky << " is not dimmed: " << p.mean(sky);
    // The whole HUD dims with it, also what the scenery adds to it: the light sky of the train
    // picture and the white knob of the steering slider read dark.
    for (const char* widget : {"Train_Img", "LFT_RGT"}) {
        Rect r = twin.rect(widget);
        EXPECT_LT(p.lumaAt(r, 0.95), 120) << widget << " at " << r << " is not dimmed: " << p.mean(r);
    }
}

// Station names from a level file, in Hindi and in Urdu, read back from the game's own picture of
// the station's name board; drawn without shaping and direction the same names do not read.
TEST_F(Screens, StationBoardsShowHindiAndUrduNamesFromTheLevelFile) {
    for (const char* lang : {"hin", "urd"})
        if (!test::haveOcr(lang)) GTEST_SKIP() << "tesseract with " << lang << " data is missing (tools/install-deps)";
    for (const NamedStation& n : kNamedStations)
        for (bool shaped : {true, false}) {
            const GameRun& r = runs().at(std::string("station_") + n.tag + (shaped ? "" : "_unshaped"));
            const Picture& p = shot(r.name);
            if (p.empty()) continue;
            // The board: the rows, then the columns, that are mostly its yellow.
            auto yellow = [](const Rgb& c) { return c.r > 150 && c.g > 120 && c.b < 90; };
            int x0 = p.w, y0 = 0, x1 = 0, y1 = -1;
            // (the longest run of such rows: the platform's edge line and the HUD's orange are not it)
            for (int y = 0, start = -1; y <= p.h; ++y) {
                int n = 0;
                for (int x = p.w / 3; y < p.h && x < p.w * 2 / 3; ++x) n += yellow(p.at(x, y)) ? 1 : 0;
                if (n > p.w / 3 / 3) {
                    if (start < 0) start = y;
                } else if (start >= 0) {
                    if (y - 1 - start > y1 - y0) y0 = start, y1 = y - 1;
                    start = -1;
                }
            }
            // Rows the letters' bars cross have less yellow: grow the run over them.
            auto someYellow = [&](int y) {
                int n = 0;
                for (int x = p.w / 3; x < p.w * 2 / 3; ++x) n += yellow(p.at(x, y)) ? 1 : 0;
                return n > p.w / 3 / 12;
            };
            while (y0 > 0 && someYellow(y0 - 1)) --y0;
            while (y1 + 1 < p.h && someYellow(y1 + 1)) ++y1;
            for (int x = 0; x < p.w; ++x) {
                int n = 0;
                for (int y = y0; y <= y1; ++y) n += yellow(p.at(x, y)) ? 1 : 0;
                if (n > (y1 - y0) / 3) x0 = std::min(x0, x), x1 = std::max(x1, x);
            }
            ASSERT_GT(x1 - x0, p.w / 4) << r.name << ": no name board in view";
            ASSERT_GT(y1 - y0, p.h / 10) << r.name << ": no name board in view";
            fs::path pgm = r.dir() / "board.pgm";
            // Dark letters on the yellow board are the ink.
            ASSERT_TRUE(test::writeInk(pgm.string(), p.px.data(), p.w, x0 + 4, y0 + 4, x1 - 4, y1 - 4,
                                       [](int red, int g, int b) { return red < 90 && g < 90 && b < 90; }));
            std::string read = test::readLine(pgm.string(), n.lang), want = test::withoutSpaces(n.name);
            if (shaped) EXPECT_EQ(read, want) << n.name << ": see " << r.png();
            else EXPECT_NE(read, want) << n.name << " reads the same without shaping: " << r.png();
        }
}

}  // namespace
}  // namespace ml
