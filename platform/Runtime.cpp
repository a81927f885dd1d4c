/*
 * Runs the game frame by frame: it holds the active and the persistent scene, wakes, starts and
 * updates their behaviours, and takes destroyed objects apart. A woken behaviour enters live_ and
 * pendingStart_, then updaters_ once started; destruction nulls its slots and the lists are swept
 * later, so that indexes stay valid during a walk. destroy() marks and queues objects for
 * destroyNow(), and inFrame_ and dispatchDepth_ hold the queue back while a frame or a pass of
 * hooks is running. Scene changes go through build() and then switchTo().
 */
#include "platform/Runtime.h"

#include <algorithm>
#include <cassert>

#include "platform/AdsSdk.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/TriggerVolume.h"
#include "platform/render/Animation.h"

namespace ml {

namespace {
// The runtime that current() returns. A constructor keeps the earlier one in previous_ and the
// destructor puts it back, so nested runtimes have to end in reverse order of creation.
Runtime* g_current = nullptr;

// Appends a parent ahead of its children; destroyNow() relies on this when it walks the list
// backwards to release the deepest objects first.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) collectSubtree(c->gameObject(), out);
}
}  // namespace

Runtime::Runtime(Services services)
    : services_(services),
      scheduler_(time_),
      photos_(*services.device, events_),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", this)) {
    assert(services_.store && services_.clock && services_.device && services_.random);
    previous_ = g_current;
    g_current = this;
    persistent_->runtime_ = this;
    events_.setClock(&time_.unscaledTime, &time_.frameCount);
    audio_.setBackend(services_.audio);
    // Evaluated at each call, because active_ is replaced at a scene change and is null before the
    // first one.
    ui_.scenes = [this] {
        std::vector<Scene*> scenes;
        if (active_) scenes.push_back(active_.get());
        scenes.push_back(persistent_.get());
        return scenes;
    };
    audio_.observer = [this](const AudioSource& s, const std::string& action, const std::string& clip) {
        if (action == "changed") return;
        events_.emit("sound", {{"source", s.gameObject().name()}, {"action", action}, {"clip", clip}});
    };
    log_.listener = [this](const std::string& line) { events_.emit("log", {{"text", line}}); };
    services_.store->setObserver([this](const std::string& key, const StoredValue& v) {
        EventLog::Json value;
        if (v.type == StoredValue::Type::Int)
            value = v.i;
        else if (v.type == StoredValue::Type::Float)
            value = v.f;
        else
            value = v.s;
        events_.emit("store", {{"key", key}, {"type", v.typeName()}, {"value", value}});
    });
    scenes_.onUnknown_ = [this](const std::string& name) { log_.info("Scene '" + name + "' is not registered"); };
    if (services_.ads) services_.ads->attach(*this);
}

Runtime::~Runtime() {
    // Tear down while this runtime is still current: destructors reach back to it.
    active_.reset();
    scenes_.staged_.reset();
    persistent_.reset();
    scheduler_.clear();
    // The observer captures this runtime, so the store must not be able to call it once the
    // runtime is gone.
    services_.store->setObserver(nullptr);
    if (services_.ads) services_.ads->detach(*this);
    g_current = previous_;
}

Runtime& Runtime::current() {
    assert(g_current && "no Runtime exists");
    return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

// ---------------------------------------------------------------------------
// The frame

void Runtime::frame(double dt) {
    // While this is set, destroy() only marks and queues objects, so the steps below can walk
    // their lists without objects being freed by it.
    inFrame_ = true;
    time_.advance(dt);
    services_.clock->advance(dt);
    if (services_.store) services_.store->poll();  // a failed save is told within a frame

    // 1. pending scene activation (a background load whose activation was allowed)
    if (auto op = scenes_.pendingAsync_; op && op->allowSceneActivation && scenes_.staged_) {
        // The slot is emptied before switchTo(), so that a load put there by a hook of the new
        // scene is kept. `op` still reaches the operation, and isDone turns true only after the
        // new scene's awake() and onEnable() hooks have run.
        scenes_.pendingAsync_.reset();
        switchTo(std::move(scenes_.staged_));
        op->progress = 1.0f;
        op->isDone = true;
    }
    // 2. start of new behaviours
    startPending();
    // 3. input and UI events
    input_.beginFrame();
    ui_.invalidate();  // laid out when first needed: by a touch now, or by the render step
    if (auto pointers = input_.takePointerEvents(); !pointers.empty()) ui_.handle(pointers);
    ui_.focus().update(ui_, input_);  // the menus' arrow keys and Enter, after the touches
    // 4. per-frame steps
    runUpdates();
    // 5. due routines and delayed calls
    scheduler_.tick();
    // Called without a delay, destroy() adds nothing to timedDestroy_ and inside a frame runs no
    // hooks, so the list can be walked here. The 1e-9 absorbs rounding: an object due at 2.0
    // already goes at 1.9999999995.
    for (auto& td : timedDestroy_)
        if (auto o = td.obj.lock(); o && time_.time + 1e-9 >= td.at) destroy(*o);
    timedDestroy_.erase(std::remove_if(timedDestroy_.begin(), timedDestroy_.end(),
                                       [&](auto& td) { return td.obj.expired() || time_.time + 1e-9 >= td.at; }),
                        timedDestroy_.end());
    // 6. trigger detection on the new positions
    detectTriggers();
    // 7. render (lay the UI out again so that it shows this frame's state)
    if (render) {
        ui_.invalidate();  // drawn as this frame left it
        render();
    }
    audio_.update(static_cast<float>(dt));
    // 8. deferred destruction and scene change
    flushDestroyed();
    // The name is copied and the slot cleared first, so that a load requested while the new scene
    // wakes stays pending for the next frame instead of being wiped.
    if (scenes_.pendingLoad_) {
        std::string name = *scenes_.pendingLoad_;
        scenes_.pendingLoad_.reset();
        switchTo(build(name));
    }
    // A background load is built at the end of one frame and activated at the start of a later
    // one, once allowSceneActivation is on. A progress of 0.9 stands for built but not yet active.
    if (scenes_.pendingAsync_ && !scenes_.staged_) {
        scenes_.staged_ = build(scenes_.pendingAsync_->sceneName);
        scenes_.pendingAsync_->progress = 0.9f;
    }
    compactLive();
    ui_.invalidate();  // whatever reads a rectangle between frames sees the frame's outcome
    inFrame_ = false;
}

void Runtime::startPending() {
    if (pendingStart_.empty()) return;
    // The binary search below reads wakeOrder_ from the entries, so the null slots of destroyed
    // behaviours have to go first.
    updaters_.erase(std::remove(updaters_.begin(), updaters_.end(), nullptr), updaters_.end());
    // start() may wake more behaviours; they start in this frame too.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        // A behaviour that is inactive or disabled stays in pendingStart_ and is looked at again
        // in each following frame, so start() runs in the first one that finds it active.
        if (!b || b->started_ || !b->isActiveAndEnabled() || b->gameObject().isDestroyed()) continue;
        b->started_ = true;
        // Into the per-frame list at its creation-order place (nearly always the end).
        auto at = std::upper_bound(updaters_.begin(), updaters_.end(), b->wakeOrder_,
                                   [](std::uint64_t order, Behaviour* u) { return order < u->wakeOrder_; });
        // With wake orders 1, 4 and 7 in the list, a behaviour of order 5 goes in before 7. One
        // that was switched on late thus still updates in the order in which it woke.
        updaters_.insert(at, b);
        b->start();
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](Behaviour* b) { return !b || b->started_; }),
                            pendingStart_.end());
}

void Runtime::runUpdates() {
    const std::size_t n = updaters_.size();
    bool holes = false;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (!b) {
            holes = true;
            continue;
        }
        if (!b->isActiveAndEnabled() || b->gameObject().isDestroyed()) continue;
        b->update();
        // Read after the call, so even a behaviour without a per-frame step gets one update()
        // before its slot is dropped. The slot is nulled, not erased, to keep `i` and `n` right
        // for the rest of the walk.
        if (b->noUpdate_) {
            updaters_[i] = nullptr;  // no per-frame step: never walked again
            holes = true;
        }
    }
    if (holes) updaters_.erase(std::remove(updaters_.begin(), updaters_.end(), nullptr), updaters_.end());
}

// Closes the gaps and renumbers, keeping the rule that live_[b->liveIndex_] is b. From [A, null,
// C] comes [A, C], and C's index changes from 2 to 1. destroyNow() uses that index to find a slot
// without searching.
void Runtime::compactLive() {
    if (liveHoles_ == 0) return;
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
    liveHoles_ = 0;
}

void Runtime::detectTriggers() {
    auto report = [](TriggerIndex::Phase phase, GameObject& self, GameObject& other) {
        for (Behaviour* b : self.behaviours()) {
            // Asked again for each behaviour, since the hook of an earlier one may have destroyed
            // or deactivated the object.
            if (!b->isActiveAndEnabled() || self.isDestroyed()) continue;
            switch (phase) {
                case TriggerIndex::Phase::Enter: b->onTriggerEnter(other); break;
                case TriggerIndex::Phase::Stay: b->onTriggerStay(other); break;
                case TriggerIndex::Phase::Leave: b->onTriggerExit(other); break;
            }
        }
    };
    if (active_) active_->triggers().detect(report);
    persistent_->triggers().detect(report);
}

// ---------------------------------------------------------------------------
// Lifecycle

void Runtime::forEachLiveBehaviour(const std::function<void(Behaviour&)>& fn) {
    // Walks by index up to the old size: fn may wake behaviours, which makes live_ grow and
    // perhaps move in memory. Those newcomers are not called in this round.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i]; b && !b->gameObject().isDestroyed()) fn(*b);
}

void Runtime::applicationPause(bool paused) {
    forEachLiveBehaviour([&](Behaviour& b) {
        if (b.isActiveAndEnabled()) b.onApplicationPause(paused);
    });
}

void Runtime::applicationQuit() {
    quitRequested_ = true;
    // Quitting may be requested repeatedly, but the hooks run only once.
    if (quitNotified_) return;
    quitNotified_ = true;
    forEachLiveBehaviour([&](Behaviour& b) {
        if (b.isActiveAndEnabled()) b.onApplicationQuit();
    });
}

// Wakes the behaviours of the active objects in two passes, so that every awake() of the list has
// run before the first onEnable() of this pass. A disabled behaviour is woken too but gets no
// onEnable(). Behaviours of inactive objects stay asleep until hierarchyActivationChanged() brings
// them here.
void Runtime::awakeAndEnable(const std::vector<GameObject*>& objects) {
    // A hook may destroy objects (a second copy of a persistent object removes itself
    // in awake): destruction waits until every hook of this pass has run.
    ++dispatchDepth_;
    std::vector<Behaviour*> woken;
    for (GameObject* o : objects) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (Behaviour* b : o->behaviours()) {
            if (b->awoken_ || o->isDestroyed()) continue;
            // Set before awake() runs: a behaviour added from inside that hook starts a nested
            // pass over the same object, which must not wake this one a second time.
            b->awoken_ = true;
            b->liveIndex_ = live_.size();
            b->wakeOrder_ = ++wakeCounter_;
            live_.push_back(b);
            pendingStart_.push_back(b);
            woken.push_back(b);
            b->awake();
        }
    }
    for (Behaviour* b : woken)
        if (!b->gameObject().isDestroyed() && b->isActiveAndEnabled() && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            b->onEnable();
        }
    for (GameObject* o : objects)
        if (!o->isDestroyed() && o->activeInHierarchy())
        {
            // Comes after the hooks, so that a clip or a playOnAwake flag set in awake() counts.
            // The isPlaying() test matters when a later pass visits the same object, as
            // behaviourAdded() causes: a running sound is not restarted.
            for (AudioSource* s : o->getComponents<AudioSource>())
                if (s->playOnAwake && s->clip && !s->isPlaying()) s->play();
            for (ParticleEffect* p : o->getComponents<ParticleEffect>())
                if (p->playOnAwake && !p->isPlaying()) p->play();
        }
    // Only the outermost pass flushes the queue, and inside a frame it is left to the end of that
    // frame.
    if (--dispatchDepth_ == 0 && !inFrame_) flushDestroyed();
}

void Runtime::behaviourAdded(Behaviour& b) {
    // Added to a live object: wakes at once, as if it had been there all along.
    if (b.gameObject().activeInHierarchy()) awakeAndEnable({&b.gameObject()});
}

void Runtime::hierarchyActivationChanged(GameObject& obj, bool nowActive) {
    ++dispatchDepth_;
    std::vector<GameObject*> affected;
    // Only descendants whose own flag is on change their activity with this object.
    // (The object itself is affected whatever its flag: it has just been switched.)
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // A child that is switched off hides its whole branch: with A above B above C and B off,
        // switching A affects A alone, although C's own flag is on.
        if (&o != &obj && !o.activeSelf()) return;
        affected.push_back(&o);
        for (Transform* c : o.transform().children()) walk(c->gameObject());
    };
    walk(obj);
    if (nowActive) {
        // Sleeping behaviours need awake() before onEnable(), so their objects are set aside for
        // awakeAndEnable(). The ones already woken only get onEnable(), and get it first.
        std::vector<GameObject*> toWake;
        for (GameObject* o : affected) {
            for (Behaviour* b : o->behaviours()) {
                if (!b->awoken_) {
                    toWake.push_back(o);
                    break;
                }
            }
        }
        for (GameObject* o : affected)
            for (Behaviour* b : o->behaviours())
                if (b->awoken_ && b->enabled && !b->enabledCalled_) {
                    b->enabledCalled_ = true;
                    b->onEnable();
                }
        if (!toWake.empty()) awakeAndEnable(toWake);
    } else {
        for (GameObject* o : affected)
            for (Behaviour* b : o->behaviours()) {
                scheduler_.stopAll(b);  // deactivating an object ends its routines
                if (b->awoken_ && b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    b->onDisable();
                }
            }
    }
    if (--dispatchDepth_ == 0 && !inFrame_) flushDestroyed();
}

void Runtime::setBehaviourEnabled(Behaviour& b, bool on) {
    if (b.enabled == on) return;
    b.enabled = on;
    // Before awake(), or on an inactive object, only the flag is stored; the activation passes
    // read it later. enabledCalled_ keeps onEnable() and onDisable() strictly alternating.
    if (!b.gameObject().activeInHierarchy() || !b.awoken_) return;
    if (on && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.onEnable();
    } else if (!on && b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.onDisable();
    }
}

void Runtime::reportActive(GameObject& obj) {
    if (events_.enabled()) events_.emit("active", {{"name", obj.name()}, {"shown", obj.activeSelf()}});
}

// ---------------------------------------------------------------------------
// Objects

GameObject* Runtime::find(const std::string& name) const {
    // When both scenes have an object of this name, the active scene's one wins.
    if (active_)
        if (GameObject* o = active_->find(name)) return o;
    return persistent_->find(name);
}

GameObject* Runtime::findAny(const std::string& name) const {
    if (active_)
        if (GameObject* o = active_->findAny(name)) return o;
    return persistent_->findAny(name);
}

GameObject& Runtime::createObject(const std::string& name, GameObject* parent) {
    Scene& s = parent && parent->scene() ? *parent->scene() : (active_ ? *active_ : *persistent_);
    return s.create(name, parent);
}

void Runtime::cloneInto(GameObject& src, GameObject& dst, Scene& scene) {
    dst.tag = src.tag;
    dst.transform().localPosition = src.transform().localPosition;
    dst.transform().localRotation = src.transform().localRotation;
    dst.transform().localScale = src.transform().localScale;
    // Written directly, so that copying the flag sets off no activation hooks.
    dst.active_ = src.active_;
    for (auto& slot : src.components_) {
        if (!slot.clone) continue;  // components that cannot be copied are left out
        // The clone function goes along with the component, so that a copy can itself be copied.
        dst.attach(slot.clone(*slot.comp), slot.clone);
    }
    for (Transform* c : std::vector<Transform*>(src.transform().children())) {
        GameObject& child = scene.create(c->gameObject().name(), &dst);
        cloneInto(c->gameObject(), child, scene);
    }
}

GameObject& Runtime::instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    Scene& s = parent && parent->scene() ? *parent->scene() : (active_ ? *active_ : *persistent_);
    // Build the copy detached from the runtime so that nothing wakes half-made.
    Runtime* live = s.runtime_;
    s.runtime_ = nullptr;
    GameObject& copy = s.create(original.name() + "(Clone)", parent);
    cloneInto(original, copy, s);
    s.runtime_ = live;
    // The arguments replace the position and rotation copied from the original, while the scale
    // stays. This comes before awakeAndEnable(), so that awake() already sees the object in its
    // final place.
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    std::vector<GameObject*> all;
    collectSubtree(copy, all);
    if (live) awakeAndEnable(all);
    return copy;
}

void Runtime::destroy(GameObject& obj, double delay) {
    if (obj.isDestroyed()) return;
    if (delay > 0) {
        // The object is not marked yet: it lives on normally until time_.time reaches the stored
        // moment, and the weak reference allows for it being destroyed earlier.
        timedDestroy_.push_back({obj.weak(), time_.time + delay});
        return;
    }
    std::vector<GameObject*> all;
    collectSubtree(obj, all);
    // The whole subtree counts as destroyed from here on, though its onDisable() and onDestroy()
    // hooks wait for the flush. Queuing the root is enough, because destroyNow() collects the
    // descendants again.
    for (GameObject* o : all) o->destroyed_ = true;
    pendingDestroy_.push_back(obj.weak());
    if (!inFrame_ && dispatchDepth_ == 0) flushDestroyed();
}

void Runtime::flushDestroyed() {
    // The list is moved out because the hooks run below may call destroy() and add to
    // pendingDestroy_. During a frame such late entries wait for the flush of the next frame.
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& w : pending)
        if (auto o = w.lock()) destroyNow(*o);
}

// Takes a subtree apart in stages: hooks and removal from the scheduler and the lists, then
// unlinking from the scene, and the components last. onDisable() comes before onDestroy(), and a
// behaviour that never woke gets neither.
void Runtime::destroyNow(GameObject& root) {
    ++dispatchDepth_;
    std::vector<GameObject*> all;
    collectSubtree(root, all);
    for (GameObject* o : all) {
        for (Behaviour* b : o->behaviours()) {
            if (b->awoken_) {
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    b->onDisable();
                }
                b->onDestroy();
            }
            scheduler_.stopAll(b);
            scheduler_.cancelAllInvokes(b);
            if (b->awoken_ && b->liveIndex_ < live_.size() && live_[b->liveIndex_] == b) {
                live_[b->liveIndex_] = nullptr;
                ++liveHoles_;
            }
            // Nulled rather than erased, because startPending() or runUpdates() may be walking
            // these lists by index further up the call stack.
            if (!b->started_) std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
            if (b->started_ && !b->noUpdate_) std::replace(updaters_.begin(), updaters_.end(), b, static_cast<Behaviour*>(nullptr));
        }
        ui_.forget(*o);
        o->detachAll();
    }
    root.transform().setParent(nullptr, false);
    Scene* scene = root.scene();
    // Keep the objects alive until every one is unlinked from its scene.
    std::vector<std::shared_ptr<GameObject>> keep;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (scene) keep.push_back(scene->release(**it));
    for (GameObject* o : all) o->components_.clear();
    if (--dispatchDepth_ == 0 && !inFrame_) flushDestroyed();
}

void Runtime::dontDestroyOnLoad(GameObject& obj) {
    // The whole tree moves, even when a child was passed in: a parent and its children have to
    // stay in one scene. A tree that is persistent already is left alone.
    GameObject* root = &obj;
    while (root->parent()) root = root->parent();
    if (root->scene() == persistent_.get()) return;
    Scene* from = root->scene();
    std::vector<GameObject*> all;
    collectSubtree(*root, all);
    for (GameObject* o : all) {
        auto owned = from->release(*o);
        // Trigger volumes and canvases follow their object to the persistent scene.
        for (auto& slot : o->components_) slot.comp->onDetach();
        persistent_->adopt(std::move(owned));
        for (auto& slot : o->components_) slot.comp->onAttach();
    }
}

// ---------------------------------------------------------------------------
// Scenes

std::unique_ptr<Scene> Runtime::build(const std::string& name) {
    auto real = scenes_.resolve(name);
    if (!real) return nullptr;
    auto scene = std::make_unique<Scene>(*real, this);
    // entries_ is keyed in lower case, so a scene resolved as "Menu" is looked up as "menu", while
    // the scene itself keeps the name that resolve() gave.
    scenes_.entries_.at([&] {
        std::string l = *real;
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return l;
    }()).builder(*scene);
    return scene;
}

void Runtime::switchTo(std::unique_ptr<Scene> scene) {
    // The new scene is built before the old one is touched, so a name that cannot be built leaves
    // the current scene running.
    if (!scene) return;
    if (active_) {
        // Every object of the old scene goes; the persistent ones stay.
        // Held weakly: a hook of one object may take another one with it.
        std::vector<std::weak_ptr<GameObject>> roots;
        for (GameObject* r : active_->roots()) roots.push_back(r->weak());
        for (auto& w : roots)
            if (auto r = w.lock()) destroyNow(*r);
        active_.reset();
    }
    // Closes the gaps left by the old scene's behaviours before the new ones are appended to
    // live_.
    compactLive();
    active_ = std::move(scene);
    ui_.invalidate();
    activateScene(*active_);
}

void Runtime::activateScene(Scene& scene) {
    // The runtime, the active name and the "scene" event come before the wake pass, so that hooks
    // find the scene in place and their own events follow its line in the log.
    scene.runtime_ = this;
    scenes_.activeName_ = scene.name();
    events_.emit("scene", {{"name", scene.name()}});
    if (onSceneActivated) onSceneActivated(scene);
    // Copied to a separate list, because a hook may create or remove objects in the scene while
    // the pass is running.
    std::vector<GameObject*> all;
    for (auto& o : scene.objects()) all.push_back(o.get());
    awakeAndEnable(all);
}

// Switches during the call instead of waiting for the end of the frame, so the teardown hooks of
// the old scene have already run when it returns true.
bool Runtime::loadSceneNow(const std::string& name) {
    auto scene = build(name);
    if (!scene) {
        log_.info("Scene '" + name + "' is not registered");
        return false;
    }
    switchTo(std::move(scene));
    return true;
}

}  // namespace ml
