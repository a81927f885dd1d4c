/*
 * Checks which sounds play, and how loudly, under the stored states of the sound and music
 * switches. The tests build a scene with soundObject or buildSwitchScene, write the switch keys to
 * the test store or leave them out, call an operation, then read the outcome from the AudioSource,
 * the store or the button pictures. The first sound object outlives scene loads, so its volumes
 * and playing state carry over into later scenes, and tests that load several scenes go on using
 * that first object. The bonus countdown and the XP entry are tested here too, because they are
 * also operations of Sound_Manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/ClipNames.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundSwitches.h"
#include "audio/Sound_Manager.h"
#include "platform/ui/Image.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Gives each sound a child object with an AudioSource and clip of its own, so that one can be
// started, stopped or muted without touching the others. The component belongs to that child, so
// the reference is good only while the child lives.
AudioSource& source(Scene& s, GameObject& parent, const std::string& name, const std::string& clip) {
    auto& src = s.create(name, &parent).addComponent<AudioSource>();
    src.clip = std::make_shared<AudioClip>(AudioClip{clip, 100.0f});
    return src;
}

// A "SOUND" object with every source, as the scenes build it.
Sound_Manager& soundObject(Scene& s) {
    // The name matters: the scene-load test searches the active scene for "SOUND" to see that the
    // later copy has gone.
    GameObject& o = s.create("SOUND");
    auto& m = o.addComponent<Sound_Manager>();
    m.BT_Sound = source(s, o, "BT_Sound", clips::kClick);
    m.BT_Sound_2 = source(s, o, "BT_Sound_2", clips::kAlert);
    m.BT_Buy_Sound = source(s, o, "BT_Buy_Sound", clips::kPurchase);
    m.Unlock_LVL_Sound = source(s, o, "Unlock_LVL_Sound", clips::kUnlock);
    m.Loading_Sound = source(s, o, "Loading_Sound", clips::kLoading);
    m.Reward_Sound = source(s, o, "Reward_Sound", clips::kReward);
    m.Not_Enough_XP_Sound = source(s, o, "Not_Enough_XP_Sound", clips::kNotEnoughXp);
    m.LVL_Complete = source(s, o, "LVL_Complete", clips::kLevelComplete);
    m.Rain_Sound = source(s, o, "Rain_Sound", clips::kRain);
    m.Playarea_BG = source(s, o, "Playarea_BG", clips::kJourneyMusic);
    return m;
}

// One row of the table below: an operation and the one source it must act on. Both are held as
// pointers to members, so a row can be applied to the new Sound_Manager that each run builds.
struct Gate {
    const char* op;
    void (Sound_Manager::*call)();
    Ref<AudioSource> Sound_Manager::*src;
    bool starts;      // play (true) or stop (false)
    bool musicGated;  // gated by music rather than sound effects
};

// Runs 13 operations against 4 switch states, 52 combinations in all. An operation whose switch is
// off must leave its source as it was, and that holds for stopping as well as for starting.
TEST(SoundManager, EachOperationActsOnlyWhileItsSwitchIsOn) {
    const Gate gates[] = {
        {"Game_PlaySound_Start", &Sound_Manager::Game_PlaySound_Start, &Sound_Manager::Playarea_BG, true, true},
        {"Game_PlaySound_Stop", &Sound_Manager::Game_PlaySound_Stop, &Sound_Manager::Playarea_BG, false, true},
        {"BT_CLICK_Sound", &Sound_Manager::BT_CLICK_Sound, &Sound_Manager::BT_Sound, true, false},
        {"Alert_Open_Sound", &Sound_Manager::Alert_Open_Sound, &Sound_Manager::BT_Sound_2, true, false},
        {"BT_BUY_CLICK_Sound", &Sound_Manager::BT_BUY_CLICK_Sound, &Sound_Manager::BT_Buy_Sound, true, false},
        {"BT_Unlock_LVL_Sound", &Sound_Manager::BT_Unlock_LVL_Sound, &Sound_Manager::Unlock_LVL_Sound, true, false},
        {"Loading_SC_Sound", &Sound_Manager::Loading_SC_Sound, &Sound_Manager::Loading_Sound, true, false},
        {"Loading_SC_Sound_Stop", &Sound_Manager::Loading_SC_Sound_Stop, &Sound_Manager::Loading_Sound, false, false},
        {"Rain_Sound_Start", &Sound_Manager::Rain_Sound_Start, &Sound_Manager::Rain_Sound, true, false},
        {"Rain_Sound_Stop", &Sound_Manager::Rain_Sound_Stop, &Sound_Manager::Rain_Sound, false, false},
        {"BT_GetReward_Sound", &Sound_Manager::BT_GetReward_Sound, &Sound_Manager::Reward_Sound, true, false},
        {"BT_XP_NOT_Sound", &Sound_Manager::BT_XP_NOT_Sound, &Sound_Manager::Not_Enough_XP_Sound, true, false},
        {"LVL_Complete_Sound", &Sound_Manager::LVL_Complete_Sound, &Sound_Manager::LVL_Complete, true, false},
    };
    // Absent key = on; 1 = off; 2 (never written by the game) also off.
    const struct {
        // When true, the key is not written at all and value is ignored.
        bool absent;
        int value;
        bool on;
    } states[] = {{true, 0, true}, {false, 0, true}, {false, 1, false}, {false, 2, false}};

    for (const Gate& g : gates) {
        for (const auto& st : states) {
            // A new runtime for each combination keeps a stored switch or a playing source from
            // leaking into the next one.
            test::TestRuntime t;
            Sound_Manager* m = nullptr;
            t.scene("S", [&](Scene& s) { m = &soundObject(s); });
            const std::string& key = g.musicGated ? SaveKeys::kMusicOnOff : SaveKeys::kSoundOnOff;
            if (!st.absent) t.store.setInt(key, st.value);
            AudioSource& src = *(m->*g.src);
            // A stop can only be seen on a source that is playing, so it is started directly here,
            // past the switch.
            if (!g.starts) src.play();
            (m->*g.call)();
            // Acted means the source ended up in the state the operation aims for. With the sound
            // key at 1, Rain_Sound_Stop leaves the rain playing, so acted is false, which matches
            // on = false.
            bool acted = g.starts ? src.isPlaying() : !src.isPlaying();
            EXPECT_EQ(acted, st.on) << g.op << " with " << key << (st.absent ? " absent" : "=" + std::to_string(st.value));
        }
    }
}

TEST(SoundManager, JourneyMusicStartsAtVolume0_3) {
    test::TestRuntime t;
    Sound_Manager* m = nullptr;
    t.scene("S", [&](Scene& s) { m = &soundObject(s); });
    m->Game_PlaySound_Start();
    EXPECT_TRUE(m->Playarea_BG->isPlaying());
    EXPECT_FLOAT_EQ(m->Playarea_BG->volume(), 0.3f);
}

// Both scenes build a sound object of their own. After scene B loads, the instance must still be
// the one from A, with its loading sound uninterrupted.
TEST(SoundManager, FirstSoundObjectSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    test::TestRuntime t;
    Sound_Manager* first = nullptr;
    Sound_Manager* second = nullptr;
    t->scenes().add("A", [&](Scene& s) { first = &soundObject(s); });
    t->scenes().add("B", [&](Scene& s) { second = &soundObject(s); });
    t->loadSceneNow("A");
    t.frames(1);
    ASSERT_EQ(Sound_Manager::instance.get(), first);
    first->Loading_SC_Sound();
    // The load is only requested here; the frames that follow carry it out and let the copy in B
    // remove itself. By then second points to a removed object, so it must not be dereferenced.
    ASSERT_TRUE(t->scenes().load("B"));
    t.frames(2);
    EXPECT_EQ(t->scenes().activeName(), "B");
    EXPECT_EQ(Sound_Manager::instance.get(), first);
    EXPECT_TRUE(first->Loading_Sound->isPlaying());
    EXPECT_EQ(Sound_Manager::find(*t.runtime), first);
    EXPECT_EQ(t->activeScene()->findAny("SOUND"), nullptr) << "the copy in scene B is gone";
    (void)second;
}

// The countdown starts at 180 and loses 1 each second, so 10 seconds leave 170. The extra 0.05 s
// puts the check clearly past the tenth step, so rounding in the summed frame times cannot decide
// the result. The value must read the same as an int and as a float.
TEST(SoundManager, IntegerFreeBonusCountdownRunsOncePerSecond) {
    test::TestRuntime t;
    Sound_Manager* m = nullptr;
    t.scene("S", [&](Scene& s) { m = &soundObject(s); });
    m->FreeCoin_Disable();
    EXPECT_EQ(t.store.getInt(SaveKeys::kFreecoinEnableTime), 180);
    t.seconds(10.05);
    EXPECT_EQ(t.store.getInt(SaveKeys::kFreecoinEnableTime), 170);
    EXPECT_FLOAT_EQ(t.store.getFloat(SaveKeys::kFreecoinEnableTime), 170.0f);
}

// Follows the entry fee on both sides of the price. With 99 XP the request opens the "not enough"
// panel and a claim takes nothing; with 250 XP it opens the offer, and the claim leaves 250 - 100
// = 150 and moves on to the loading scene.
TEST(SoundManager, XpEntryChargesOnEveryUseAndLoadsTheLoadingScene) {
    test::TestRuntime t;
    Sound_Manager* m = nullptr;
    GameObject* offer = nullptr;
    GameObject* notEnough = nullptr;
    // The claim loads a scene by this name, so it has to be registered before the claim is made.
    t->scenes().add("Loading", [](Scene& s) { s.create("loadingRoot"); });
    t.scene("S", [&](Scene& s) {
        m = &soundObject(s);
        offer = &s.create("LVL_Require_XP_Canvas");
        notEnough = &s.create("Not_Enough_Can");
        // Both panels start hidden, so one found active later was opened by the call under test.
        offer->setActive(false);
        notEnough->setActive(false);
        m->LVL_Require_XP_Canvas = offer;
        m->Not_Enough_Can = notEnough;
    });
    t.store.setInt(SaveKeys::kTotalXp, 99);
    m->BT_XP_Require_For_LVL_OPEN();
    EXPECT_TRUE(notEnough->activeSelf());
    EXPECT_FALSE(offer->activeSelf());
    m->BT_FreeXP();
    EXPECT_FALSE(notEnough->activeSelf());
    m->BT_XP_Require_Claim();
    EXPECT_EQ(t.store.getInt(SaveKeys::kTotalXp), 99) << "too little XP: nothing charged";

    t.store.setInt(SaveKeys::kTotalXp, 250);
    m->BT_XP_Require_For_LVL_OPEN();
    EXPECT_TRUE(offer->activeSelf());
    m->BT_XP_Require_Claim();
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_EQ(t.store.getInt(SaveKeys::kTotalXp), 150);
    // The scene change takes effect during later frames, not inside the claim.
    t.frames(2);
    EXPECT_EQ(t->scenes().activeName(), "Loading");
    EXPECT_TRUE(t->activeScene()->findAny("loadingRoot"));
}

// ---- switches and the music player -------------------------------------------------

struct SwitchScene {
    // These pointers lead into the scene just built. If an earlier sound object is still serving,
    // sound points to a copy that removes itself, so callers must keep the pointer from their
    // first scene. music stays null unless a music player was asked for.
    Sound_Manager* sound = nullptr;
    MusicPlayer* music = nullptr;
    GameObject* soundBtn = nullptr;
    GameObject* musicBtn = nullptr;
    SoundSwitches sw;
};

// Builds a scene whose name decides how the switches behave: the tests expect different effects in
// "Level1", "Level4" and "HomeScene". The switches object is held by the test rather than by the
// scene, and is wired up once the scene exists.
SwitchScene buildSwitchScene(test::TestRuntime& t, const std::string& name, bool withMusicPlayer) {
    SwitchScene out;
    t.scene(name, [&](Scene& s) {
        out.sound = &soundObject(s);
        out.soundBtn = &s.create("soundButton");
        out.soundBtn->addComponent<Image>("sound_on");
        out.musicBtn = &s.create("musicButton");
        out.musicBtn->addComponent<Image>("music_on");
        if (withMusicPlayer) {
            GameObject& mp = s.create("MusicPlayer");
            auto& src = mp.addComponent<AudioSource>();
            src.clip = std::make_shared<AudioClip>(AudioClip{clips::kHomeMusic, 100});
            out.music = &mp.addComponent<MusicPlayer>();
            // The order counts: the home tune comes first and the loading tune second, and the
            // tests expect each to be played in its own situation.
            out.music->totalMusic = {src.clip, std::make_shared<AudioClip>(AudioClip{clips::kLoadingMusic, 100})};
        }
    });
    out.sw.soundButton = out.soundBtn;
    out.sw.musicButton = out.musicBtn;
    // The pictures go in pairs, on before off, with the sound pair ahead of the music pair.
    out.sw.changeSoundButtons = {"sound_on", "sound_off", "music_on", "music_off"};
    // One frame lets the components start, which is when the music player begins its tune and a
    // surplus sound object goes away.
    t.frames(1);
    return out;
}

// Needs an object with an Image, as both switch buttons have; there is no check for a missing one.
std::string sprite(GameObject* o) { return o->getComponent<Image>()->sprite; }

// The first press finds no stored key, which counts as on, so it stores 1 and mutes the rain while
// it keeps playing.
TEST(SoundSwitch, InRainyJourneySilencesRainWithoutStoppingAndRestartsItAtFullVolume) {
    test::TestRuntime t;
    SwitchScene sc = buildSwitchScene(t, "Level1", false);
    sc.sound->Rain_Sound_Start();
    sc.sw.soundOnOff(*t.runtime);
    EXPECT_EQ(t.store.getInt(SaveKeys::kSoundOnOff), 1);
    EXPECT_EQ(sprite(sc.soundBtn), "sound_off");
    EXPECT_TRUE(sc.sound->Rain_Sound->isPlaying());
    EXPECT_FLOAT_EQ(sc.sound->Rain_Sound->volume(), 0.0f);
    // Stopped by hand, so the next press has to start the rain again and not merely raise its
    // volume.
    sc.sound->Rain_Sound->stop();
    sc.sw.soundOnOff(*t.runtime);
    EXPECT_EQ(t.store.getInt(SaveKeys::kSoundOnOff), 0);
    EXPECT_EQ(sprite(sc.soundBtn), "sound_on");
    EXPECT_TRUE(sc.sound->Rain_Sound->isPlaying());
    EXPECT_FLOAT_EQ(sc.sound->Rain_Sound->volume(), 1.0f);
}

// The mute from Level1 stays on the surviving sound object as volume 0. Turning sound on at home,
// where it does not rain, must not leave that 0 behind for the rain in Level7.
TEST(SoundSwitch, RainIsHeardInALaterRainyJourneyAfterSoundWentOffThereAndOnAtHome) {
    test::TestRuntime t;
    SwitchScene sc = buildSwitchScene(t, "Level1", false);
    sc.sound->Rain_Sound_Start();
    sc.sw.soundOnOff(*t.runtime);                                       // off while it rains: muted, still playing
    buildSwitchScene(t, "HomeScene", false).sw.soundOnOff(*t.runtime);  // on again at home
    ASSERT_EQ(Sound_Manager::instance.get(), sc.sound) << "the first sound object serves on";
    buildSwitchScene(t, "Level7", false);
    sc.sound->Rain_Sound_Start();
    EXPECT_TRUE(sc.sound->Rain_Sound->isPlaying());
    EXPECT_FLOAT_EQ(sc.sound->Rain_Sound->volume(), 1.0f);
}

// The press must store 0, not count on from 2 or flip to 1: whatever reads as off turns on.
TEST(SoundSwitch, StoredTwoCountsAsOffAndTheNextPressTurnsSoundOn) {
    test::TestRuntime t;
    SwitchScene sc = buildSwitchScene(t, "Level3", false);
    t.store.setInt(SaveKeys::kSoundOnOff, 2);
    sc.sound->Rain_Sound->play();
    sc.sw.soundOnOff(*t.runtime);
    EXPECT_EQ(t.store.getInt(SaveKeys::kSoundOnOff), 0);
    EXPECT_FLOAT_EQ(sc.sound->Rain_Sound->volume(), 1.0f) << "not a rainy journey: rain untouched";
}

// Muting leaves the journey music running at volume 0, and the second press brings it back to its
// usual 0.3 rather than to full volume.
TEST(MusicSwitch, DuringAJourneyMutesAndRestartsTheJourneyMusic) {
    test::TestRuntime t;
    SwitchScene sc = buildSwitchScene(t, "Level4", false);
    sc.sound->Game_PlaySound_Start();
    sc.sw.musicOnOff(*t.runtime);
    EXPECT_EQ(t.store.getInt(SaveKeys::kMusicOnOff), 1);
    EXPECT_EQ(sprite(sc.musicBtn), "music_off");
    EXPECT_TRUE(sc.sound->Playarea_BG->isPlaying());
    EXPECT_FLOAT_EQ(sc.sound->Playarea_BG->volume(), 0.0f);
    sc.sw.musicOnOff(*t.runtime);
    EXPECT_EQ(sprite(sc.musicBtn), "music_on");
    EXPECT_FLOAT_EQ(sc.sound->Playarea_BG->volume(), 0.3f);
}

TEST(MusicSwitch, InTheHomeSceneChangesOnlyTheHomeMusic) {
    test::TestRuntime t;
    SwitchScene sc = buildSwitchScene(t, "HomeScene", true);
    ASSERT_EQ(MusicPlayer::instance.get(), sc.music);
    EXPECT_TRUE(sc.music->audio->isPlaying()) << "the player starts its tune at scene start";
    // The switch sets music to 0 or 0.3, so a journey volume still at 0.7 at the end shows that
    // neither press touched it.
    sc.sound->Playarea_BG->setVolume(0.7f);
    sc.sw.musicOnOff(*t.runtime);
    EXPECT_FLOAT_EQ(sc.music->audio->volume(), 0.0f);
    EXPECT_TRUE(sc.music->audio->isPlaying()) << "muted, still playing";
    sc.sw.musicOnOff(*t.runtime);
    EXPECT_FLOAT_EQ(sc.music->audio->volume(), 0.3f);
    EXPECT_EQ(sc.music->audio->clip->name, clips::kHomeMusic);
    EXPECT_FLOAT_EQ(sc.sound->Playarea_BG->volume(), 0.7f);
}

// With music off the player pauses its source, unlike the switch, which mutes a source that plays
// on.
TEST(MusicPlayer, LoadingMusicOrPauseWhenMusicIsOff) {
    test::TestRuntime t;
    SwitchScene sc = buildSwitchScene(t, "HomeScene", true);
    sc.music->loadingSceneMusic();
    EXPECT_EQ(sc.music->audio->clip->name, clips::kLoadingMusic);
    EXPECT_TRUE(sc.music->audio->isPlaying());
    t.store.setInt(SaveKeys::kMusicOnOff, 1);
    sc.music->loadingSceneMusic();
    EXPECT_TRUE(sc.music->audio->isPaused());
}

// onOffMusicSound redraws the pictures from the store. The first call sees sound at 1 and no music
// key, hence sound_off and music_on. Sound is then stored as on with the music button gone, so a
// picture still showing sound_off proves that nothing was redrawn.
TEST(SoundSwitch, PicturesShowTheStoredStatesOnlyWhenBothSwitchesExist) {
    test::TestRuntime t;
    SwitchScene sc = buildSwitchScene(t, "HomeScene", false);
    t.store.setInt(SaveKeys::kSoundOnOff, 1);
    sc.sw.onOffMusicSound();
    EXPECT_EQ(sprite(sc.soundBtn), "sound_off");
    EXPECT_EQ(sprite(sc.musicBtn), "music_on");
    t.store.setInt(SaveKeys::kSoundOnOff, 0);
    sc.sw.musicButton.reset();
    sc.sw.onOffMusicSound();
    EXPECT_EQ(sprite(sc.soundBtn), "sound_off") << "one switch missing: pictures untouched";
}

}  // namespace
}  // namespace ml
