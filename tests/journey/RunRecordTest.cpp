// Recorded runs: their bytes and text, the checks on reading, which run is the best,
// and that the best run lands with the completion's other writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "JourneyFixture.h"
#include "journey/BestRun.h"
#include "journey/RunRecord.h"
#include "journey/RunRecorder.h"

namespace ml::test {

namespace {

// Checks a recorded run from its making to its place as the best. A record is encoded to bytes
// ending in a checksum, stored as base64 text, and on reading has to pass the checks on form and
// then on values. The tests on records alter one valid sample, so that a refusal comes from the
// one thing changed. BestRun then compares end times and keeps one run for each journey and
// country. The last tests drive a level with a RunRecorder in the scene and look at what its
// completion wrote to the store.
RunRecord sampleRun(std::uint32_t endMs = 90000) {
    RunRecord r;
    r.level = 3;
    r.trainType = 2;
    r.train = 5;
    r.completed = true;
    r.accuracy = 93;
    r.endMs = endMs;
    r.speeds = {{0, 0}, {4150, 1}, {4400, 2}, {4650, 3}, {9000, 0}, {12000, 40}, {30000, 39}};
    r.turns = {{20000, 0x10}, {50000, 0x11}};
    return r;
}

// For bytes that must be refused: a record that does read fails the test here, and the reason is
// handed back for the caller to check.
std::string decodeError(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto r = RunRecord::decode(bytes, error);
    EXPECT_FALSE(r.has_value());
    return error;
}

}  // namespace

TEST(RunRecord, BytesAndTextGiveTheRunBack) {
    const RunRecord run = sampleRun();
    std::string error;
    auto fromBytes = RunRecord::decode(run.encode(), error);
    ASSERT_TRUE(fromBytes) << error;
    EXPECT_EQ(*fromBytes, run);
    auto fromText = RunRecord::fromText(run.toText(), error);
    ASSERT_TRUE(fromText) << error;
    EXPECT_EQ(*fromText, run);
    // Every length of base64 padding reads back.
    for (int extra = 0; extra < 3; ++extra) {
        RunRecord r = run;
        // 60000 and 60001 keep the added turns in order after the one at 50000 and before the
        // run's end at 90000.
        for (int k = 0; k < extra; ++k) r.turns.push_back({60000u + static_cast<std::uint32_t>(k), 0x01});
        auto back = RunRecord::fromText(r.toText(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, r);
    }
}

TEST(RunRecord, SpeedAndTurnsAtAMoment) {
    const RunRecord run = sampleRun();
    EXPECT_EQ(run.speedAt(0), 0);
    // A speed holds from its own millisecond until the next change: still 0 at 4149, 1 from 4150.
    EXPECT_EQ(run.speedAt(4149), 0);
    EXPECT_EQ(run.speedAt(4150), 1);
    EXPECT_EQ(run.speedAt(29999), 40);
    // Far past the end at 90000, the last speed is still given.
    EXPECT_EQ(run.speedAt(1000000), 39);
    EXPECT_EQ(run.flagsAt(19999), 0);
    EXPECT_EQ(run.flagsAt(20000), 0x10);
    // Bits 0 and 4 are the first turn of each side; packing the flags again must give the same
    // byte.
    TurnFlags f = RunRecord::unpackFlags(0x11);
    EXPECT_TRUE(f.R1 && f.L1);
    EXPECT_FALSE(f.R2 || f.L2 || f.R4 || f.L4);
    EXPECT_EQ(RunRecord::packFlags(f), 0x11);
}

TEST(RunRecord, EveryDamagedCopyIsRefusedWithAReason) {
    const std::vector<std::uint8_t> good = sampleRun().encode();
    // Cut short anywhere, or any byte changed: never read, never a crash.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decodeError({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)}).empty()) << n;
    for (std::size_t i = 0; i < good.size(); ++i)
        for (std::uint8_t flip : {0x01, 0x80, 0xff}) {
            // A fresh copy each time, so that one byte alone is wrong: by its lowest bit, its
            // highest bit or all eight.
            auto bad = good;
            bad[i] ^= flip;
            EXPECT_FALSE(decodeError(bad).empty()) << "byte " << i;
        }
    auto longer = good;
    // Bytes after the end are refused too, even a single zero.
    longer.push_back(0);
    EXPECT_FALSE(decodeError(longer).empty());
    // The reason must name the missing mark, not merely say that the record is damaged.
    EXPECT_NE(decodeError({'P', 'K', 3, 4, 0, 0, 0, 0, 0}).find("MLRN"), std::string::npos);
    auto future = good;
    // Byte 4, after the four letters of the mark, is the version. The checksum is not renewed
    // here, so the version has to be looked at first for the message to name it; otherwise a newer
    // file would be reported as a damaged one.
    future[4] = 4;
    EXPECT_NE(decodeError(future).find("version 4"), std::string::npos);
    EXPECT_FALSE(decodeError(std::vector<std::uint8_t>(RunRecord::kMaxBytes + 1, 'M')).empty());
}

TEST(RunRecord, WellFormedButImpossibleRunsAreRefused) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(RunRecord&);
        const char* says;
    };
    const Case cases[] = {
        {"country 3", [](RunRecord& r) { r.trainType = 3; }, "country 3"},
        {"an Indian train in Pakistan", [](RunRecord& r) { r.train = 2; }, "train 2"},
        {"train 0", [](RunRecord& r) { r.trainType = 1, r.train = 0; }, "train 0"},
        {"journey 300", [](RunRecord& r) { r.level = 300; }, "journey 300"},
        {"difficulty 3", [](RunRecord& r) { r.difficulty = 3; }, "difficulty 3"},
        {"accuracy 101", [](RunRecord& r) { r.accuracy = 101; }, "accuracy"},
        {"a speed after the end",
         [](RunRecord& r) {
             // One millisecond past the end is enough to be refused.
             r.speeds.push_back({r.endMs + 1, 3});
         },
         "after the run's end"},
        {"a turn after the end",
         [](RunRecord& r) {
             r.turns.push_back({r.endMs + 1, 1});
         },
         "after the run's end"},
        {"speed 5000", [](RunRecord& r) { r.speeds.back().speed = 5000; }, "speed"},
        {"a run of two days", [](RunRecord& r) { r.endMs = 2u * 24 * 3600 * 1000; }, "a day"},
    };
    for (const Case& c : cases) {
        RunRecord r = sampleRun();
        c.spoil(r);
        // encode writes the impossible value with a matching checksum, so the refusal has to come
        // from the check on the values themselves.
        std::string error = decodeError(r.encode());
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(RunRecord::fromText("not base64!", error));
    // Every character is allowed in base64, but the padding sign stands in the middle.
    EXPECT_FALSE(RunRecord::fromText("TUxS=k4B", error));
}

// A file of the first version has no difficulty: it was driven on standard, and still reads.
TEST(RunRecord, AFirstVersionFileReadsAsStandard) {
    RunRecord run = sampleRun();
    // Not standard, so that the 1 expected below can only come from reading the old form and not
    // from the byte removed.
    run.difficulty = 2;
    std::vector<std::uint8_t> bytes = run.encode();
    // Version 2 puts the difficulty right after the train (journey 3, country 2, train 5: one
    // byte each); version 1 is the same without it.
    ASSERT_EQ(bytes[8], 2);
    bytes[4] = 1;
    bytes.erase(bytes.begin() + 8);
    // Drops the old checksum, the last four bytes, which covered the version and the byte just
    // changed.
    bytes.resize(bytes.size() - 4);
    // CRC-32, worked out here bit by bit and apart from the record's own code. It starts from all
    // ones and is inverted at the end.
    std::uint32_t c = 0xffffffffu;
    for (std::uint8_t b : bytes) {
        c ^= b;
        // The bracket with the minus is all ones when the lowest bit is set and 0 otherwise, so
        // the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) c = c >> 1 ^ (0xedb88320u & (0u - (c & 1u)));
    }
    c = ~c;
    // Stored with the lowest byte first.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    std::string error;
    auto back = RunRecord::decode(bytes, error);
    ASSERT_TRUE(back) << error;
    run.difficulty = 1;
    EXPECT_EQ(*back, run);
}

// The longest journey (15:35) driven with the speed changing as often as the throttle's
// ramp allows, all the way: it still fits, and its stored text stays under 16 KB.
TEST(RunRecord, TheLongestJourneyFitsItsBound) {
    // 940 s, slightly longer than the journey's 935 s.
    RunRecord r = sampleRun(940000);
    r.speeds.clear();
    int s = 0;
    for (std::uint32_t t = 0; t <= r.endMs; t += 250) {
        // Up by one for 100 steps, then down by one for 100, so the speed swings between 0 and 100
        // every 50 s. One change each 250 ms makes 3761 of them.
        s += (t / 250) % 200 < 100 ? 1 : -1;
        r.speeds.push_back({t, std::max(0, s)});
        s = std::max(0, s);
    }
    // Five turns, from 1000 to 321000 ms. The flags are just varied bytes: 321 does not fit in one
    // and becomes 321 - 256 = 65.
    for (std::uint32_t t = 1000; t < 400000; t += 80000) r.turns.push_back({t, static_cast<std::uint8_t>(t / 1000)});
    auto bytes = r.encode();
    ASSERT_FALSE(bytes.empty());
    EXPECT_LE(bytes.size(), RunRecord::kMaxBytes);
    // Base64 makes four characters out of three bytes, so the text is about a third longer than
    // the bytes and needs its own bound.
    EXPECT_LT(r.toText().size(), 16u * 1024);
    // Past the bound nothing is made at all (the caller keeps the old best).
    for (std::uint32_t t = 0; t < 300000; t += 40) r.speeds.push_back({r.endMs, t % 2 ? 5 : 900});
    // Empty stands for "no record"; callers have to test for it before storing anything.
    EXPECT_TRUE(r.encode().empty());
    EXPECT_TRUE(r.toText().empty());
}

TEST(BestRun, OnlyAFasterCompletedRunBeatsTheStoredOne) {
    RunRecord stored = sampleRun(90000);
    struct Case {
        std::uint32_t endMs;
        bool completed;
        bool storedToo;
        bool beats;
    };
    const Case cases[] = {
        {95000, true, false, true},   // nothing stored yet
        {89999, true, true, true},    // faster
        {90000, true, true, false},   // as fast
        {95000, true, true, false},   // slower
        {10000, false, true, false},  // a failed run is never a best
        {10000, false, false, false},
    };
    for (const Case& c : cases) {
        RunRecord run = sampleRun(c.endMs);
        run.completed = c.completed;
        // A null pointer stands for a journey with no best run yet.
        EXPECT_EQ(BestRun::beats(run, c.storedToo ? &stored : nullptr), c.beats) << c.endMs << " " << c.completed;
    }
}

TEST(BestRun, KeptPerJourneyAndCountryAndReadBackOnlyWhenSound) {
    MemoryStore store;
    RunRecord pak = sampleRun(90000);
    ASSERT_TRUE(BestRun::offer(store, pak));
    // Country 2 has PAK in its key; country 1 has none, as in "BEST_RUN_0" below.
    EXPECT_TRUE(store.has("BEST_RUN_PAK_3"));
    EXPECT_FALSE(BestRun::load(store, 3, 1)) << "India's journey 3 has no best yet";
    EXPECT_FALSE(BestRun::load(store, 2, 2));
    ASSERT_TRUE(BestRun::load(store, 3, 2));
    EXPECT_EQ(*BestRun::load(store, 3, 2), pak);

    // 91000 is slower than the stored 90000, so the offer is refused and the store keeps the old
    // run.
    EXPECT_FALSE(BestRun::offer(store, sampleRun(91000)));
    EXPECT_EQ(BestRun::load(store, 3, 2)->endMs, 90000u);
    ASSERT_TRUE(BestRun::offer(store, sampleRun(80000)));
    EXPECT_EQ(BestRun::load(store, 3, 2)->endMs, 80000u);

    // A damaged text, or the record of another journey under the key, is no best run;
    // the next completion replaces it.
    store.setString("BEST_RUN_PAK_3", "TUxSTgEAAgQB");
    EXPECT_FALSE(BestRun::load(store, 3, 2));
    RunRecord other = sampleRun(1000);
    // The text is sound but says journey 4, so load has to compare the record with the journey
    // asked for and not trust the key.
    other.level = 4;
    store.setString("BEST_RUN_PAK_3", other.toText());
    EXPECT_FALSE(BestRun::load(store, 3, 2));
    // 99000 is taken although the text under the key says 1000: a record that load refuses does
    // not count as a rival.
    EXPECT_TRUE(BestRun::offer(store, sampleRun(99000)));
}

// Puts a recorder into the level. The scene's name matters: a completion under "Level0" is kept as
// journey 0's run, while one under the test level's own name is not.
class RecordedJourney : public JourneyTest {
protected:
    // Under journey 0's scene name, unless `scene` names another.
    void loadRecorded(const std::string& scene = "Level0") {
        t.scene(scene, [](Scene& s) {
            s.create("RunRecorder").addComponent<RunRecorder>();
            buildTestLevel(s);
        });
        t.frames(1, kFps);
    }
    void complete() {
        // Set just before completing, so that the stars and the best run go under journey 0's
        // keys.
        GameManager::levelNo = 0;
        hud().levelCompleted();
    }
};

TEST_F(RecordedJourney, TheBestRunLandsInTheCompletionsTransaction) {
    t.store.setInt(SaveKeys::kSelectedTrain, 2);
    loadRecorded();
    run(4.0);
    // setValue tells its listeners, which starts the speed ramp that is to be recorded;
    // setValueWithoutNotify would leave the train standing.
    throttle().setValue(10);
    run(6.0);
    ASSERT_GT(GameManager::speed, 0);
    // Switched on only now, so that the first transaction kept is the completion's.
    t.store.recordTransactions = true;
    complete();
    ASSERT_FALSE(t.store.transactions.empty());
    auto first = t.store.transactions.front();
    EXPECT_NE(std::find(first.begin(), first.end(), "BEST_RUN_0"), first.end())
        << "the best run lands with the stars or not at all";
    EXPECT_NE(std::find(first.begin(), first.end(), "levelNo0totalStar"), first.end());
    auto best = BestRun::load(t.store, 0, 1);
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->completed);
    EXPECT_EQ(best->train, 2);
    // The 4 s of start lights count as well: 4 + 6 s make 10000 ms. The margin of 50 covers the 10
    // ms frame run on loading.
    EXPECT_NEAR(best->endMs, 10000, 50);
    // The speed ramp as it happened: one step at a time, in order.
    ASSERT_GT(best->speeds.size(), 5u);
    for (std::size_t i = 1; i < best->speeds.size(); ++i) {
        EXPECT_GE(best->speeds[i].atMs, best->speeds[i - 1].atMs);
        EXPECT_EQ(std::abs(best->speeds[i].speed - best->speeds[i - 1].speed), 1);
    }
    EXPECT_EQ(best->speeds.back().speed, GameManager::speed);
}

TEST_F(RecordedJourney, ASlowerRunLeavesTheBestAndAFailedRunOffersNothing) {
    RunRecord fast = sampleRun(3000);
    // These have to match journey 0 of country 1, or load would not take the record as this
    // journey's best.
    fast.level = 0, fast.trainType = 1, fast.train = 1;
    fast.speeds = {{0, 0}, {2000, 1}};
    // The sample's turns at 20000 and 50000 lie after this run's end at 3000, and the record would
    // be refused with them.
    fast.turns.clear();
    t.store.setString("BEST_RUN_0", fast.toText());
    loadRecorded();
    run(5.0);
    complete();
    EXPECT_EQ(BestRun::load(t.store, 0, 1)->endMs, 3000u);

    t.store.setString("BEST_RUN_0", "");
    loadRecorded();
    run(5.0);
    hud().gameOver("Time Over");
    run(0.1);
    // Nothing is stored by now, so any run offered here would become the best and show in the
    // check below.
    complete();  // too late: the journey has ended
    EXPECT_EQ(t.store.getString("BEST_RUN_0"), "");
}

TEST_F(RecordedJourney, ALevelFileDrivenByHandIsNoJourneysBestRun) {
    loadRecorded(kTestLevelScene);
    run(5.0);
    complete();
    // The journey does end as completed, so it is the scene's name that keeps its run out of the
    // store.
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(t.store.getString("BEST_RUN_0"), "") << "journey 0's best run stays journey 0's";
}

}  // namespace ml::test
