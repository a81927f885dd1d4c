/*
 * Checks the clip synthesiser on its own, then the OpenAL backend that plays its clips. The first
 * group works on sample data and names alone; the second opens a real device and skips where there
 * is none. The backend tests lean on one counter, preparedCount, to show when a clip is made:
 * asking for a length makes none, and each successful prepareNext makes one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "audio/ClipNames.h"
#include "backends/openal/ClipSynth.h"
#include "backends/openal/OpenAlAudio.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "support/TestRuntime.h"

using namespace ml;

namespace {

float peak(const sound::Samples& s) {
    int m = 0;
    // Widening to int matters for -32768, whose positive value does not fit in 16 bits. An empty
    // clip gives 0.
    for (auto v : s.data) m = std::max(m, std::abs(static_cast<int>(v)));
    return m / 32767.0f;
}

}  // namespace

TEST(ClipSynth, EveryClipIsAudibleAndNeverClips) {
    for (const std::string& name : sound::clipNames()) {
        sound::Samples s = sound::synthesise(name);
        EXPECT_GT(s.seconds(), 0.03f) << name;
        // Lengths are known before a clip is made: they must be the made clip's.
        EXPECT_EQ(sound::clipSeconds(name), s.seconds()) << name;
        float p = peak(s);
        EXPECT_GT(p, 0.2f) << name;
        EXPECT_LT(p, 0.95f) << name;  // headroom: pleasant rather than harsh
    }
}

TEST(ClipSynth, LoopsAreSeamlessAndMusicIsLong) {
    for (const char* name : {"train_run", "rain", "home_music", "journey_music", "loading_music"}) {
        sound::Samples s = sound::synthesise(name);
        // front() and back() need samples, hence the hard stop here. The limit of 6000 is about
        // 18% of full scale.
        ASSERT_GT(s.data.size(), 100u);
        // The jump from the last sample to the first is no bigger than ordinary steps.
        int jump = std::abs(s.data.front() - s.data.back());
        EXPECT_LT(jump, 6000) << name;
    }
    EXPECT_GT(sound::synthesise("home_music").seconds(), 15);
    EXPECT_GT(sound::synthesise("journey_music").seconds(), 15);
}

TEST(ClipSynth, GameNamesResolve) {
    // Every name the game's audio code uses is synthesised as itself.
    for (const char* n : {clips::kClick, clips::kAlert, clips::kPurchase, clips::kUnlock, clips::kLoading, clips::kReward,
                          clips::kNotEnoughXp, clips::kLevelComplete, clips::kRain, clips::kJourneyMusic, clips::kHomeMusic,
                          clips::kLoadingMusic})
        EXPECT_EQ(sound::resolve(n), n);
    struct Case {
        const char* name;
        const char* clip;
    };
    // Names outside the clip list go to a related clip, and one with no match falls back to the
    // blip.
    for (Case c : {Case{"Horn_2", "horn"}, {"TrainSound", "train_run"}, {"BG_Music_Home", "home_music"}, {"crash", "explosion"},
                   {"mystery", "blip"}})
        EXPECT_EQ(sound::resolve(c.name), c.clip) << c.name;
}

TEST(OpenAlAudio, ReportsClipLengthsWhenADeviceOpens) {
    auto audio = OpenAlAudio::open();
    if (!audio) GTEST_SKIP() << "no sound device here";
    EXPECT_NEAR(audio->clipLength("horn"), sound::synthesise("horn").seconds(), 1e-3f);
    EXPECT_GT(audio->clipLength("anything_else"), 0);  // the generic blip
    EXPECT_EQ(audio->preparedCount(), 0u) << "nothing is synthesised before it is needed";
}

TEST(OpenAlAudio, WarmsShortClipsOneAtATimeAndMakesTheRestOnFirstPlay) {
    auto audio = OpenAlAudio::open();
    if (!audio) GTEST_SKIP() << "no sound device here";
    // Counts with the same 5 s limit that is passed to prepareNext below, so the two agree on
    // which clips are short.
    std::size_t shortClips = 0;
    for (const std::string& name : sound::clipNames())
        if (sound::clipSeconds(name) <= 5) ++shortClips;
    ASSERT_LT(shortClips, sound::clipNames().size());
    for (std::size_t i = 1; i <= shortClips; ++i) {
        ASSERT_TRUE(audio->prepareNext(5));
        EXPECT_EQ(audio->preparedCount(), i);
    }
    EXPECT_FALSE(audio->prepareNext(5)) << "the music beds wait for their first play";
    EXPECT_EQ(audio->preparedCount(), shortClips);
    // A higher limit lets one long clip through.
    EXPECT_TRUE(audio->prepareNext(60));
    EXPECT_EQ(audio->preparedCount(), shortClips + 1);
}

TEST(OpenAlAudio, DeferredPlaysWaitForTheirClipThenStartAsTheGameSourceStands) {
    auto audio = OpenAlAudio::open();  // outlives the runtime, whose sources report to it
    if (!audio) GTEST_SKIP() << "no sound device here";
    // Has to be on before the first play, or play could make the clip at once.
    audio->deferSynthesis(true);
    test::TestRuntime t;
    t->audio().setBackend(audio.get());
    AudioSource *playing = nullptr, *stopped = nullptr, *paused = nullptr;
    t.scene("Sounds", [&](Scene& s) {
        auto source = [&](const char* name, const char* clip) {
            auto& a = s.create(name).addComponent<AudioSource>();
            a.clip = t->audio().clip(clip);
            // Looping keeps a started sound going until it is checked.
            a.loop = true;
            return &a;
        };
        playing = source("music", "home_music");
        stopped = source("stopped", "loading_music");
        paused = source("paused", "journey_music");
    });
    for (AudioSource* a : {playing, stopped, paused}) a->play();
    EXPECT_EQ(audio->preparedCount(), 0u) << "nothing synthesised in the frame that asked";
    EXPECT_FALSE(audio->sounding(*playing));
    stopped->stop();
    paused->pause();

    // A limit of 0 lets no clip in by length, so these calls make only what sources are waiting
    // for: one for playing, one for paused.
    EXPECT_TRUE(audio->prepareNext(0));
    EXPECT_TRUE(audio->prepareNext(0));
    EXPECT_FALSE(audio->prepareNext(0)) << "a source stopped while it waited needs no clip";
    EXPECT_EQ(audio->preparedCount(), 2u);
    EXPECT_TRUE(audio->sounding(*playing));
    EXPECT_FALSE(audio->sounding(*stopped));
    EXPECT_FALSE(audio->sounding(*paused));
    // The clip is ready by now, so no further prepareNext is needed.
    paused->unPause();
    EXPECT_TRUE(audio->sounding(*paused)) << "a source paused while it waited resumes with its clip";
}
