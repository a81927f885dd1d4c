/*
 * Checks that an audio backend attached after sounds have started is brought up to date. Three
 * sources are left playing, paused and stopped with no backend set, and the listener volume and
 * global pause are changed. Then a recording backend is attached, and the test compares the calls
 * it received and the clip length it supplied.
 */
#include <gtest/gtest.h>

#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Records what the game told it, as "action clip".
struct RecordingBackend : AudioBackend {
    std::vector<std::string> actions;
    float listener = -1;
    bool paused = false;
    void sourceAction(AudioSource&, AudioAction a, const ClipRef& c, float) override {
        // Indexed by the value of AudioAction, so the names must keep the order of that enum.
        const char* names[] = {"play", "stop", "pause", "resume", "once", "changed"};
        actions.push_back(std::string(names[static_cast<int>(a)]) + " " + (c ? c->name : ""));
    }
    void sourceGone(AudioSource&) override {}
    void playAtPoint(const ClipRef&, Vec3, float) override {}
    void setListenerVolume(float v) override { listener = v; }
    void setPaused(bool p) override { paused = p; }
    // Only "tune" has a length, which differs from the 1 that a clip holds before a backend is
    // set.
    float clipLength(const std::string& name) const override { return name == "tune" ? 42.0f : 0.0f; }
};

// The browser's sound opens after the first frame: whatever sounded before must still be heard.
TEST(AudioSystem, ABackendSetLateHearsTheSourcesThatAlreadySound) {
    test::TestRuntime t;
    AudioSource *playing = nullptr, *paused = nullptr, *stopped = nullptr;
    t.scene("Sounds", [&](Scene& s) {
        auto source = [&](const char* name, const char* clip) {
            auto& a = s.create(name).addComponent<AudioSource>();
            a.clip = t->audio().clip(clip);
            return &a;
        };
        playing = source("music", "tune");
        paused = source("paused", "horn");
        stopped = source("stopped", "bell");
    });
    for (AudioSource* a : {playing, paused, stopped}) a->play();
    paused->pause();
    stopped->stop();
    t->audio().setListenerVolume(0.5f);
    t->audio().setPaused(true);
    EXPECT_FLOAT_EQ(playing->clip->length, 1.0f) << "no backend yet: the clip's length is unknown";

    RecordingBackend late;
    t->audio().setBackend(&late);
    // A paused source is replayed as play and then pause, so the backend can resume it later. The
    // stopped one is not mentioned at all.
    EXPECT_EQ(late.actions, (std::vector<std::string>{"play tune", "play horn", "pause horn"}));
    EXPECT_FLOAT_EQ(late.listener, 0.5f);
    EXPECT_TRUE(late.paused);
    EXPECT_FLOAT_EQ(playing->clip->length, 42.0f) << "the clip made before it learns its length";
    // The backend is declared after the runtime and so is destroyed first; detaching it keeps the
    // audio system from holding a dead pointer.
    t->audio().setBackend(nullptr);
}

}  // namespace
}  // namespace ml
