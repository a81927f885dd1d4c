// The level scene: the compiled world, then the HUD wired to it.
#include "scenes/LevelScene.h"

#include "platform/lang/Translator.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/LevelHud.h"
#include "scenes/LoadingScene.h"
#include "scenes/StationBoardHud.h"
#include "scenes/UiLayout.h"
#include "state/Language.h"
#include "state/SaveKeys.h"
#include "trackside/CrossingDetector.h"
#include "trackside/Station_Distance_Count.h"
#include "world/GhostTrain.h"
#include "world/levels/LevelCompiler.h"

namespace ml {

namespace {

class HudWiring {
public:
    HudWiring(const LevelDef& level, Scene& scene, const LevelWorld& world) : L(level), S(scene), W(world) {}

    template <class T>
    T* findComponent(const char* name) {
        GameObject* o = S.findAny(name);
        return o ? o->getComponent<T>() : nullptr;
    }

    void run() {
        LevelHudParams p;
        p.timer = L.timer;
        for (auto& c : W.stationCameras) p.stationCameras.push_back(c.get());
        for (auto& c : W.drivingCameras) p.drivingCameras.push_back(c.get());
        for (auto& t : W.aiTrains) p.aiTrains.push_back(t.get());
        p.racingTrain = W.racer;
        p.boat = W.boat;
        p.plane = W.plane;
        p.blastPoint = W.blastPoint;
        p.blastTemplate = W.blastTemplate;
        p.headLight = W.headLight;
        buildLevelHud(S, p);
        auto* label = findComponent<Label>("ObservationLbl");
        for (auto* h : W.hints) h->msg = label;
        progressWidgets();
        stationBoard();
        auto& progress = S.create("RouteProgress");
        auto& sdc = progress.addComponent<Station_Distance_Count>();
        sdc.Station = W.stationObjs;
        sdc.PlayerTrain = W.train;
        sdc.AiTrain = W.racer;
        sdc.Distance_TXT = findComponent<Label>("Distance_TXT");
        sdc.LVL_XP_TXT = findComponent<Label>("LVL_XP_TXT");
        sdc.playerSlider = findComponent<Slider>("playerSlider");
        sdc.AiSlider = findComponent<Slider>("AiSlider");
        if (auto* g = W.ghost ? W.ghost->getComponent<GhostTrain>() : nullptr) {
            g->playerTrain = W.train;
            g->progressBar = sdc.playerSlider;
            g->marker = findComponent<RectTransform>("ghostMarker");
            g->barLeft = kBarLeft;
            g->barWidth = kBarWidth;
        }
    }

    static UiNode node(const char* name, UiKind kind, UiPlace place) {
        UiNode n;
        n.name = name;
        n.kind = kind;
        n.place = place;
        return n;
    }

    // The HUD's station board: each station stopped at, named in the player's language and in
    // English.
    void stationBoard() {
        GameObject* canvas = S.findAny("LevelCanvas");
        if (!canvas) return;
        const bool india = SaveKeys::isIndia();
        const std::string lang = Translator::current().language();
        std::vector<StationBoardHud::Station> boards;
        std::vector<std::string> names, latin;
        for (std::size_t i = 0; i < L.stations.size() && i < W.stationObjs.size(); ++i) {
            const StationDef& st = L.stations[i];
            if (!st.stop) continue;  // it announces the stations the train stops at
            boards.push_back({W.stationObjs[i], st.length / 2, {}});
            names.push_back(L.places.station(india, lang, st.name));
            const std::string en = L.places.station(india, "en", st.name);
            latin.push_back(en == names.back() ? "" : en);
        }
        addStationBoardHud(S, *canvas, boards, names, latin);
    }

    // Route progress under the speed panel: the distance to the next station, the
    // journey's XP and the progress bars of the player's train and the opponent.
    void progressWidgets() {
        GameObject* canvas = S.findAny("LevelCanvas");
        if (!canvas) return;
        UiNode panel = node("routeProgress", UiKind::Panel, hudRouteProgressPlace(L.racer.has_value()));
        panel.sprite = "card";
        panel.color = Color{0.04f, 0.07f, 0.12f, 0.62f};
        panel.raycast = false;
        UiNode dist = node("Distance_TXT", UiKind::Label, at(kTopLeft, {14, 8}, {124, 34}));  // clear of the XP icon
        dist.fontSize = 24;
        dist.align = TextAlign::Left;
        UiNode xp = node("LVL_XP_TXT", UiKind::Label, at(kTopRight, {-14, 8}, {64, 34}));
        xp.fontSize = 24;
        xp.align = TextAlign::Right;
        xp.textColor = Color{1, 0.82f, 0.3f, 1};
        xp.text = "0";
        UiNode xpIcon = node("xpIcon", UiKind::Image, at(kTopRight, {-80, 11}, {28, 28}));
        xpIcon.sprite = "xp";
        xpIcon.raycast = false;
        // Progress bars show, they take no touches (and so keep their colour).
        auto bar = [](const char* name, float y, Color c) {
            UiNode b = node(name, UiKind::Slider, at(kTopLeft, {kBarLeft, y}, {kBarWidth, 26}));
            b.color = c;
            b.raycast = false;
            return b;
        };
        panel.children = {dist, xpIcon, xp, bar("playerSlider", 52, Color{0.3f, 0.8f, 0.35f, 1})};
        if (L.racer) panel.children.push_back(bar("AiSlider", 86, Color{0.9f, 0.32f, 0.22f, 1}));
        // The ghost's mark: a pale upright bar across the player's bar (moved by GhostTrain).
        UiNode ghostMark = node("ghostMarker", UiKind::Image, at(kTopLeft, {kBarLeft, 46}, {8, 38}));
        ghostMark.color = Color{0.8f, 0.92f, 1.0f, 0.85f};
        ghostMark.raycast = false;
        panel.children.push_back(ghostMark);
        buildUi(S, *canvas, panel);
    }

    const LevelDef& L;
    Scene& S;
    const LevelWorld& W;
    static constexpr float kBarLeft = 14, kBarWidth = 196;
};

}  // namespace

void buildLevelScene(const LevelDef& level, Scene& scene) {
    Language::apply();  // the stored or the device's language, for everything built here
    // A journey started straight away (a level file, a link) has no sound object from the
    // menus: without this one it runs without its music. After the menus this copy goes.
    buildSoundObject(scene);
    LevelWorld world = compileLevelWorld(level, scene);
    if (!world.built) return;
    HudWiring(level, scene, world).run();
}

}  // namespace ml
