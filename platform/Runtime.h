#pragma once
// The engine: one main loop that owns the scenes, time, routines, triggers, UI
// and audio state, in a fixed frame order (see frame()).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/EventLog.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PhotoDesk.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Scheduler.h"
#include "platform/SettingsStore.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/UiSystem.h"

namespace ml {

class Behaviour;
class AdsSdk;

struct Services {
    SettingsStore* store = nullptr;
    Clock* clock = nullptr;
    DeviceServices* device = nullptr;
    Random* random = nullptr;
    AudioBackend* audio = nullptr;  // null: sounds are state only
    AdsSdk* ads = nullptr;          // null: no ads
};

class Runtime {
public:
    explicit Runtime(Services services);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime the game code talks to (the last one constructed and still alive).
    static Runtime& current();
    static bool exists();

    // One frame of dt real seconds:
    //   1. pending scene activation        5. due routines and delayed calls
    //   2. start of new behaviours         6. trigger detection and reports
    //   3. input and UI events             7. render
    //   4. per-frame steps                 8. deferred destruction and scene change
    void frame(double dt);
    std::function<void()> render;  // step 7; the window front end draws here
    // Told when a scene becomes active, before any of its behaviours wakes.
    std::function<void(Scene&)> onSceneActivated;

    // App lifecycle reported by the front end.
    void applicationPause(bool paused);
    // The quit notification runs once per run, however many ways the app is left.
    void applicationQuit();
    bool quitRequested() const { return quitRequested_; }
    // Asks the front end to end the run; it then calls applicationQuit() between frames.
    void requestQuit() { quitRequested_ = true; }

    // Objects.
    GameObject* find(const std::string& name) const;     // active objects only
    GameObject* findAny(const std::string& name) const;  // active or not
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    GameObject& instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    void destroy(GameObject& obj, double delay = 0);
    void dontDestroyOnLoad(GameObject& obj);

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    SceneManager& scenes() { return scenes_; }
    // Loads a scene now, outside any frame (program start and tests).
    bool loadSceneNow(const std::string& name);

    GameTime& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    UiSystem& ui() { return ui_; }
    AudioSystem& audio() { return audio_; }
    EventLog& events() { return events_; }
    ListenerLog& log() { return log_; }
    SettingsStore& store() { return *services_.store; }
    Clock& clock() { return *services_.clock; }
    DeviceServices& device() { return *services_.device; }
    Random& random() { return *services_.random; }
    AdsSdk* ads() { return services_.ads; }
    // What a frame may cost; the app sets it from the settings, the renderer and builders read it.
    render::RenderQuality& quality() { return quality_; }
    // Pictures of the view (photo mode, the journey's last moment).
    PhotoDesk& photos() { return photos_; }

    // Called by objects and components; not for game code.
    void hierarchyActivationChanged(GameObject& obj, bool nowActive);
    void behaviourAdded(Behaviour& b);
    void reportActive(GameObject& obj);
    void setBehaviourEnabled(Behaviour& b, bool enabled);

private:
    void activateScene(Scene& scene);
    void switchTo(std::unique_ptr<Scene> scene);
    void startPending();
    void runUpdates();
    void detectTriggers();
    void flushDestroyed();
    void destroyNow(GameObject& root);
    void forEachLiveBehaviour(const std::function<void(Behaviour&)>& fn);
    std::unique_ptr<Scene> build(const std::string& name);
    void awakeAndEnable(const std::vector<GameObject*>& objects);
    void cloneInto(GameObject& src, GameObject& dst, Scene& scene);

    Services services_;
    render::RenderQuality quality_;
    GameTime time_;
    Scheduler scheduler_;
    Input input_;
    UiSystem ui_;
    AudioSystem audio_;
    EventLog events_;
    ListenerLog log_;
    PhotoDesk photos_;
    SceneManager scenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Behaviour*> live_;  // every awoken behaviour, creation order (null = gone)
    std::size_t liveHoles_ = 0;
    // Only these are walked every frame, so that a frame does not touch every
    // object: behaviours awoken but not started, and started ones with a
    // per-frame step (creation order). Null = gone.
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> updaters_;
    std::uint64_t wakeCounter_ = 0;
    void compactLive();
    std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
    struct TimedDestroy {
        std::weak_ptr<GameObject> obj;
        double at;
    };
    std::vector<TimedDestroy> timedDestroy_;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool inFrame_ = false;
    int dispatchDepth_ = 0;  // > 0 while lifecycle hooks are being called outside a frame
    Runtime* previous_ = nullptr;
};

// Shorthand for game code.
inline Runtime& rt() { return Runtime::current(); }

}  // namespace ml
