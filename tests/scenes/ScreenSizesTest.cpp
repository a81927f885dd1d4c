// Every screen of the game laid out on a table of screen sizes, from 4:3 to 21:9 and from a
// 320 x 240 window to a 2560 x 1080 monitor: nothing runs past the edges or covers anything
// else; and on a landscape phone 390 CSS px tall every key is at least 44 px each way and no
// text is under 12 px. In every language the game speaks, as its player reads it (Urdu from the
// right), measured as the display measures it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "scenes/LevelScenes.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiSystem.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "backends/null/HouseAds.h"
#ifdef MAINLINE_SHAPED_TEXT
#include "backends/gl/Font.h"
#include "backends/gl/TextLayout.h"
#endif

namespace ml {
namespace {

// Texts are measured shaped, as the renderer lays them out (Hindi's joined letters, Urdu's
// joined forms), where the build has the renderer; otherwise by the estimate.
void measureShaped() {
#ifdef MAINLINE_SHAPED_TEXT
    static gl::Font font;
    static bool loaded = [] {
        std::string error;
        return font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
    }();
    if (loaded)
        TextMetrics::setMeasurer(
            [](const std::string& line, float size, bool) { return gl::TextLayout::measure(font, line, size).x; });
#endif
}

struct ScreenSize {
    const char* name;
    float w, h;  // CSS px
    bool phone;  // a landscape phone: finger and text sizes are checked too
    float notch = 0;  // CSS px a notch keeps at the left and the right (the phone turned either way)
};
const ScreenSize kSizes[] = {
    {"phone 844x390", 844, 390, true},   {"phone 21:9 910x390", 910, 390, true}, {"phone 16:9 693x390", 693, 390, true},
    {"notched phone 844x390", 844, 390, true, 47}, {"phone 740x360", 740, 360, true},
    {"4:3 1024x768", 1024, 768, false},  {"4:3 320x240", 320, 240, false},       {"16:10 1280x800", 1280, 800, false},
    {"16:9 1280x720", 1280, 720, false}, {"21:9 2560x1080", 2560, 1080, false},
};
constexpr float kMinKeyPx = 44, kMinTextPx = 12;

std::string showPixels(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.w)) + " x " + std::to_string(static_cast<int>(r.h)) + ")";
}
float overlapArea(const Rect& a, const Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}
bool within(const Rect& inner, const Rect& outer, float e = 0.5f) {
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
           inner.y + inner.h <= outer.y + outer.h + e;
}
bool isAncestor(const GameObject& a, const GameObject& b) {
    for (const GameObject* o = b.parent(); o; o = o->parent())
        if (o == &a) return true;
    return false;
}
bool under(const GameObject& o, const std::string& name) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->name() == name) return true;
    return false;
}
bool interactive(const GameObject& o) {
    if (auto* b = o.getComponent<Button>(); b && b->enabled) return true;
    auto* s = o.getComponent<Slider>();
    auto* i = o.getComponent<Image>();
    return s && s->enabled && s->interactable && i && i->raycastTarget;
}
std::string textOf(const GameObject& o) {
    auto* l = o.getComponent<Label>();
    if (!l || !l->enabled) return "";
    std::string t = stripRichText(l->shownText());
    return t.find_first_not_of(" \n") == std::string::npos ? "" : t;
}
// How much larger than designed a text is drawn (the card or key it is on has grown).
float zoomOf(const GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    return rt ? rt->zoom() : 1;
}
float smallestText(const Label& l) {
    float s = l.fontSize;
    for (const TextRun& r : parseRichText(l.shownText()))
        if (r.size > 0 && r.text.find_first_not_of(" \n") != std::string::npos) s = std::min(s, r.size);
    return s * zoomOf(l.gameObject());
}
// What a player sees of an element: keys, texts and pictures (not plain backings and veils).
bool content(const GameObject& o) {
    if (interactive(o) || !textOf(o).empty()) return true;
    auto* i = o.getComponent<Image>();
    return i && i->enabled && !i->sprite.empty() && i->sprite != "card" && i->color.a > 0;
}
// Where a label's text is drawn in its box, near enough: lines of 1.18 times the size, centred
// in the box's height; glyphs about 0.56 of the size wide, lines wrapping at the box's width.
Rect inkRect(const GameObject& o, const Rect& box) {
    const Label* l = o.getComponent<Label>();
    std::string text = textOf(o);
    if (!l || text.empty()) return box;
    const float size = l->fontSize * zoomOf(o);
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = TextMetrics::lineWidth(text.substr(start, end - start), size, l->bold);
        int wraps = box.w > 0 ? std::max(1, static_cast<int>(std::ceil(w / box.w))) : 1;
        lines += wraps;
        widest = std::max(widest, std::min(w, box.w));
        start = end + 1;
    }
    float h = static_cast<float>(lines) * size * 1.18f;
    const TextAlign align = l->shownAlign();
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.w - widest
                                          : box.x + (box.w - widest) / 2;
    return {x, box.y + (box.h - h) / 2, widest, h};
}
Rect touchRect(const GameObject& o, const Rect& r) {
    auto* s = o.getComponent<Slider>();
    if (!s) return r;
    float k = (s->direction == Slider::Direction::BottomToTop ? r.w : r.h) * Slider::kKnobRadius;
    return s->direction == Slider::Direction::BottomToTop ? Rect{r.x, r.y - k, r.w, r.h + 2 * k}
                                                          : Rect{r.x - k, r.y, r.w + 2 * k, r.h};
}

// Problems of the screen now laid out at one size, one line each.
std::vector<std::string> problems(Runtime& rt, const ScreenSize& size) {
    UiSystem& ui = rt.ui();
    const Vec2 canvas = ui.canvasSize;
    const float px = size.h / canvas.y;  // CSS px per canvas unit
    const Rect screen{0, 0, canvas.x, canvas.y};
    const Rect safe = ui.safeRect();
    const std::vector<RectTransform*>& all = ui.drawList();
    // A full-screen panel that takes touches (a dialog's dimmer, a menu page) covers what
    // was drawn before it: only what is on top is the screen a player sees.
    std::size_t top = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Rect& r = all[i]->rect();
        auto* img = all[i]->gameObject().getComponent<Image>();
        if (img && img->enabled && img->raycastTarget && within(screen, r, 0.5f)) top = i;
    }
    std::vector<GameObject*> shown;
    for (std::size_t i = top; i < all.size(); ++i)
        if (content(all[i]->gameObject())) shown.push_back(&all[i]->gameObject());

    std::vector<std::string> out;
    // What shows: a key's touch area, a text's ink, a picture's box.
    auto rectOf = [](GameObject& o) {
        Rect r = o.getComponent<RectTransform>()->rect();
        return interactive(o) ? touchRect(o, r) : inkRect(o, r);
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        GameObject& a = *shown[i];
        Rect ra = rectOf(a);
        // The level map's strip scrolls under its frame: its buttons may lie past the edges.
        bool scrolls = under(a, "Level_Panel");
        if (!scrolls && !within(ra, screen)) out.push_back(a.name() + " " + showPixels(ra) + " runs past the screen's edge");
        else if (!scrolls && (interactive(a) || !textOf(a).empty()) && !within(ra, safe))
            out.push_back(a.name() + " " + showPixels(ra) + " is under the notch or the home bar");
        if (size.phone && interactive(a)) {
            const Rect& t = ra;
            if (std::min(t.w, t.h) * px < kMinKeyPx - 0.01f)
                out.push_back(a.name() + " is " + std::to_string(static_cast<int>(t.w * px)) + " x " +
                              std::to_string(static_cast<int>(t.h * px)) + " CSS px, under a finger");
        }
        if (size.phone && !textOf(a).empty()) {
            float s = smallestText(*a.getComponent<Label>()) * px;
            if (s < kMinTextPx - 0.01f)
                out.push_back(a.name() + " \"" + textOf(a) + "\" is " + std::to_string(s) + " CSS px");
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            GameObject& b = *shown[j];
            if (isAncestor(a, b) || isAncestor(b, a) || (scrolls && under(b, "Level_Panel"))) continue;
            // A key's picture and its caption are drawn together.
            if (a.parent() == b.parent() && a.parent() && interactive(*a.parent())) continue;
            Rect rb = rectOf(b);
            if (overlapArea(ra, rb) <= 1) continue;
            // A picture or a caption set on a key or a card, whole, is part of it.
            if ((!interactive(a) && within(ra, rb)) || (!interactive(b) && within(rb, ra))) continue;
            out.push_back(a.name() + " " + showPixels(ra) + " and " + b.name() + " " + showPixels(rb) + " overlap");
        }
    }
    return out;
}

void setSize(Runtime& rt, const ScreenSize& size) {
    rt.ui().canvasSize = UiSystem::canvasFor(size.w, size.h);
    const float units = rt.ui().canvasSize.y / size.h;
    rt.ui().safeInsets = {size.notch * units, 0, size.notch * units, 0};
    rt.ui().invalidate();
}

void expectFits(Runtime& rt, const std::string& screenName) {
    for (const ScreenSize& size : kSizes) {
        setSize(rt, size);
        for (const std::string& p : problems(rt, size)) ADD_FAILURE() << screenName << " at " << size.name << ": " << p;
    }
    setSize(rt, kSizes[8]);
}

void showOnly(Scene& s, const std::vector<std::string>& all, const std::string& name) {
    for (const std::string& n : all)
        if (GameObject* o = s.findAny(n)) o->setActive(n == name);
}

// The choices that move or grow the UI: the hand the HUD is laid out for, the text size and the
// language (Urdu mirrors the menus; every language has texts of its own length).
struct Comfort {
    bool leftHanded;
    int textScale;
    const char* language;
};
std::string comfortName(const testing::TestParamInfo<Comfort>& p) {
    return std::string(p.param.leftHanded ? "LeftHand" : "RightHand") + "Text" + std::to_string(p.param.textScale) +
           "_" + p.param.language;
}
void choose(test::TestRuntime& t, const Comfort& c) {
    t.store.setInt(SaveKeys::kA11yLeftHanded, c.leftHanded ? 1 : 0);
    t.store.setInt(SaveKeys::kA11yTextScale, c.textScale);
    if (std::string(c.language) != "en") t.store.setString(SaveKeys::kLanguage, c.language);
}
std::vector<Comfort> allComforts() {
    std::vector<Comfort> out;
    for (const char* lang : {"en", "hi", "ur"})
        for (bool left : {false, true})
            for (int scale : {100, 125, 150}) out.push_back({left, scale, lang});
    return out;
}
class ScreenSizesWith : public testing::TestWithParam<Comfort> {
public:
    static void SetUpTestSuite() { measureShaped(); }
    static void TearDownTestSuite() { TextMetrics::setMeasurer({}); }
};
INSTANTIATE_TEST_SUITE_P(Comfort, ScreenSizesWith, testing::ValuesIn(allComforts()), comfortName);

TEST_P(ScreenSizesWith, HomeSceneEveryPanel) {
    test::TestRuntime t;
    choose(t, GetParam());
    registerGameScenes(t->scenes());
    t->loadSceneNow("HomeScene");  // a fresh profile: the country choice
    t.frames(2);
    expectFits(*t, "country choice");

    t.store.setInt(SaveKeys::kTrainType, 1);
    t->loadSceneNow("HomeScene");
    t.frames(2);
    Scene& s = *t->activeScene();
    const std::vector<std::string> panels = {"home",           "trainSelect", "trainUpgrade", "upgradeObj",
                                             "levelSelection", "setting",     "Info_Canvas",  "DailyXP_Canvas",
                                             "puchaseTrain",   "levelEntry",  "notEnough",    "rateUs",
                                             "moreGames",      "exitPanel",   "comfort"};
    for (const std::string& p : panels) {
        ASSERT_TRUE(s.findAny(p)) << p;
        showOnly(s, panels, p);
        t.frames(2);
        expectFits(*t, p);
    }
}

TEST_P(ScreenSizesWith, LoadingScene) {
    test::TestRuntime t;
    choose(t, GetParam());
    registerGameScenes(t->scenes());
    t.store.setInt(SaveKeys::kTrainType, 1);
    t->loadSceneNow("Loading");
    t.frames(2);
    expectFits(*t, "loading");
}

TEST_P(ScreenSizesWith, JourneyHudAndItsDialogs) {
    test::GameRuntime t;
    choose(t, GetParam());
    std::vector<std::string> errors;
    auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level4.json", errors);  // a race
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
    t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
    t.store.setInt(SaveKeys::kTrainType, 1);
    LevelDef def = *level;
    Scene& s = t.scene("Level4", [def](Scene& sc) { buildLevelScene(def, sc); });
    t.frames(2);
    // Everything the driving view can show at once (the tutorial pointers point at the turn
    // keys on purpose).
    for (Transform* c : s.findAny("HudRoot")->transform().children()) {
        const std::string& n = c->gameObject().name();
        if (n != "leftHandObject" && n != "rightHandObject") c->gameObject().setActive(true);
    }
    if (Label* m = s.findAny("ObservationLbl")->getComponent<Label>()) m->setText("Right Turn Ahead");
    expectFits(*t, "driving");
    for (const char* panel : {"popupBG2", "popupBG3", "popupBG4", "Tutorial_panel"}) {
        GameObject* p = s.findAny(panel);
        ASSERT_TRUE(p) << panel;
        p->setActive(true);
        expectFits(*t, panel);
        p->setActive(false);
    }
}

// Everything under these roots shown at once, hidden keys and texts too (a train not yet owned,
// the debrief's chart, an ad card): the screens above show what a state shows, this shows all.
void showEverything(GameObject& o) {
    o.setActive(true);
    for (Transform* c : o.transform().children()) showEverything(c->gameObject());
}
// Keys under a finger's size and texts under the smallest readable size, on the phone sizes.
void expectThumbAndEyeSizes(Runtime& rt, const std::string& what) {
    for (const ScreenSize& size : kSizes) {
        if (!size.phone) continue;
        setSize(rt, size);
        const float px = size.h / rt.ui().canvasSize.y;
        for (RectTransform* r : rt.ui().drawList()) {
            GameObject& o = r->gameObject();
            // The banner is an ad of the standard height, a strip rather than a key of the game.
            if (interactive(o) && o.name() != "HouseAd_Banner") {
                Rect t = touchRect(o, r->rect());
                if (std::min(t.w, t.h) * px < kMinKeyPx - 0.01f)
                    ADD_FAILURE() << what << " at " << size.name << ": key " << o.name() << " is "
                                  << static_cast<int>(t.w * px) << " x " << static_cast<int>(t.h * px) << " CSS px";
            }
            if (!textOf(o).empty()) {
                float textPx = smallestText(*o.getComponent<Label>()) * px;
                if (textPx < kMinTextPx - 0.01f)
                    ADD_FAILURE() << what << " at " << size.name << ": \"" << textOf(o) << "\" (" << o.name()
                                  << ") is " << textPx << " CSS px";
            }
        }
    }
    setSize(rt, kSizes[8]);
}

TEST_P(ScreenSizesWith, EveryKeyAndTextOfEveryPanelAndCard) {
    {
        test::TestRuntime t;
        choose(t, GetParam());
        t.store.setInt(SaveKeys::kTrainType, 1);
        registerGameScenes(t->scenes());
        t->loadSceneNow("HomeScene");
        t.frames(2);
        for (GameObject* o : t->activeScene()->roots()) showEverything(*o);
        expectThumbAndEyeSizes(*t, "home");
    }
    {
        test::GameRuntime t;
        choose(t, GetParam());
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level4.json", errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t.store.setInt(SaveKeys::kTrainType, 1);
        LevelDef def = *level;
        Scene& s = t.scene("Level4", [def](Scene& sc) { buildLevelScene(def, sc); });
        t.frames(2);
        for (GameObject* o : s.roots()) showEverything(*o);
        expectThumbAndEyeSizes(*t, "journey");
    }
    // The house ads' banner and cards, over an empty scene.
    for (int kind = 0; kind < 3; ++kind) {
        HouseAds ads;
        HeadlessGame::Options options;
        options.ads = &ads;
        HeadlessGame g(options);
        g.store.setInt(SaveKeys::kA11yTextScale, GetParam().textScale);
        g->scenes().add("Empty", [](Scene&) {});
        g->loadSceneNow("Empty");
        GameObject& owner = g->persistentScene().create("Owner");
        std::shared_ptr<AdUnit> unit = kind == 0   ? ads.createBanner("banner", AdsSdk::kStandardBannerHeight)
                                       : kind == 1 ? ads.createInterstitial("inter")
                                                   : ads.createRewardedVideo("video", AdRewardData{"USER_ID", "REWARD_ID"});
        unit->registerWith(owner);
        unit->load();
        for (int i = 0; i < 60; ++i) g->frame(1.0 / 60);
        ASSERT_TRUE(unit->show());
        for (int i = 0; i < 3; ++i) g->frame(1.0 / 60);
        expectThumbAndEyeSizes(*g, kind == 0 ? "ad banner" : kind == 1 ? "ad card" : "free XP card");
        unit->dispose();
    }
}

// The most the cards, keys and dialogs of a canvas have grown with the text, by name.
std::map<std::string, float> grownIn(GameObject& root) {
    std::map<std::string, float> out;
    std::vector<Transform*> todo{&root.transform()};
    while (!todo.empty()) {
        Transform* x = todo.back();
        todo.pop_back();
        for (Transform* c : x->children()) todo.push_back(c);
        if (auto* r = x->gameObject().getComponent<RectTransform>(); r && r->grow != 1)
            out[x->gameObject().name()] = std::max(out[x->gameObject().name()], r->grow);
    }
    return out;
}

// With larger text the cards and keys grow too (the table above checks they still fit); at
// 100 % nothing moves from its design.
TEST_P(ScreenSizesWith, CardsAndKeysGrowWithTheText) {
    const float wanted = static_cast<float>(GetParam().textScale) / 100.0f;
    struct Expect {
        const char* name;
        float least;  // of the growth asked for, less one step of 0.05; at least that one step
    };
    auto check = [&](const std::map<std::string, float>& grown, const std::vector<Expect>& expects) {
        if (wanted == 1) {
            for (const auto& [name, g] : grown) ADD_FAILURE() << name << " grew " << g << " at 100 %";
            return;
        }
        for (const Expect& e : expects) {
            auto it = grown.find(e.name);
            const float g = it == grown.end() ? 1 : it->second;
            EXPECT_GE(g, std::max(1.05f, 1 + (wanted - 1) * e.least - 0.05f) - 0.001f) << e.name;
            EXPECT_LE(g, wanted + 0.001f) << e.name;
        }
    };

    test::TestRuntime h;
    choose(h, GetParam());
    h.store.setInt(SaveKeys::kTrainType, 1);
    registerGameScenes(h->scenes());
    h->loadSceneNow("HomeScene");
    h.frames(2);
    std::map<std::string, float> home;
    for (GameObject* o : h->activeScene()->roots())
        for (const auto& [n, g] : grownIn(*o)) home[n] = g;
    // Dialogs whole, keys on the home and garage screens, rows of the upgrade screen.
    check(home, {{"dailyBox", 1},
                 {"infoBox", 1},
                 {"exitPanel_Card", 1},
                 {"upgradeBackBtn", 1},
                 {"upgradeRow0", 0.5f},
                 {"Next_BT", 0.25f},
                 {"soundButton", 0.25f},
                 {"settingBtn", 0.2f}});

    test::GameRuntime t;
    choose(t, GetParam());
    std::vector<std::string> errors;
    auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level4.json", errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
    t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
    t.store.setInt(SaveKeys::kTrainType, 1);
    LevelDef def = *level;
    Scene& s = t.scene("Level4", [def](Scene& sc) { buildLevelScene(def, sc); });
    t.frames(2);
    std::map<std::string, float> hud = grownIn(*s.findAny("LevelCanvas"));
    for (const auto& [n, g] : grownIn(*s.findAny("LevelPanels"))) hud[n] = g;
    // The end panels, the HUD's cards and keys.
    check(hud, {{"popupBG2_Box", 1},
                {"popupBG4_Box", 0.5f},
                {"accuracyPanel", 0.5f},
                {"AccClicked", 0.5f},
                {"speedPanel", 0.2f},
                {"pauseBtn", 0.2f},
                {"LBtn", 0.2f}});
}

}  // namespace
}  // namespace ml
