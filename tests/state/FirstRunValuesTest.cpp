/*
 * Checks the first seeding of a save store: which keys are written, in what order, with which
 * values and types. One test listens to the writes through the store's observer and its
 * transaction record, the other reads the results back. The marker FIRST_TIME_VALUES has to come
 * last, as part of the same transaction as the values it vouches for. The store is passed in
 * directly, so no runtime is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/FirstRunValues.h"
#include "state/SaveKeys.h"

namespace ml {
namespace {

std::vector<std::string> seedOrder(MemoryStore& store) {
    std::vector<std::string> keys;
    store.setObserver([&](const std::string& key, const StoredValue&) { keys.push_back(key); });
    seedFirstRun(store);
    // The observer holds a reference to the local list, so it is detached before the function
    // returns; a later write to the store would otherwise reach a dead object.
    store.setObserver(nullptr);
    return keys;
}

TEST(FirstRunSeeding, WritesEveryKeyInOrderWithTheMarkerLast) {
    MemoryStore store;
    std::vector<std::string> want;
    // Seeding goes train by train, ten keys each, then the six _BUY keys, then five general ones
    // with the marker at the end: 71 in total.
    for (int n = 1; n <= 6; ++n)
        for (const char* suffix : {"_SPEED", "_SPEED_MAX", "_SPEED_SLOT", "_BRAKE", "_BRAKE_MAX", "_BRAKE_SLOT",
                                   "_CONTROL", "_CONTROL_MAX", "_CONTROL_SLOT", "_ACCURACY_SLOT"})
            want.push_back("TRAIN_" + std::to_string(n) + suffix);
    for (int n = 1; n <= 6; ++n) want.push_back("TRAIN_" + std::to_string(n) + "_BUY");
    for (const char* k : {"SELECTED_TRAIN", "UnlockedLevel", "UnlockedLevel_PAK", "TOTAL_XP", "FIRST_TIME_VALUES"})
        want.push_back(k);
    // Recording is switched on before seeding, or there would be no transaction to compare.
    store.recordTransactions = true;
    EXPECT_EQ(seedOrder(store), want);
    ASSERT_EQ(store.transactions.size(), 1u) << "seeding lands whole or not at all";
    EXPECT_EQ(store.transactions[0], want);
}

TEST(FirstRunSeeding, ValuesAndTypes) {
    MemoryStore store;
    // An existing TOTAL_XP does not make the store count as seeded, and its 9999 gives way to 500.
    store.setInt("TOTAL_XP", 9999);  // overwritten
    ASSERT_TRUE(needsFirstRunSeeding(store));
    seedFirstRun(store);
    EXPECT_FALSE(needsFirstRunSeeding(store));
    EXPECT_EQ(store.getInt("FIRST_TIME_VALUES"), 100);
    EXPECT_EQ(store.getInt("TOTAL_XP"), 500);
    EXPECT_EQ(store.getInt("SELECTED_TRAIN"), 1);
    EXPECT_EQ(store.getInt("UnlockedLevel"), 0);
    EXPECT_TRUE(store.has("UnlockedLevel_PAK"));

    // Spot rows of the table, including the differing control of train 4.
    EXPECT_EQ(store.getInt("TRAIN_1_SPEED"), 70);
    EXPECT_EQ(store.getInt("TRAIN_3_SPEED_MAX"), 220);
    EXPECT_EQ(store.getInt("TRAIN_2_BRAKE_MAX"), 17);
    EXPECT_EQ(store.getInt("TRAIN_1_CONTROL"), 4);
    EXPECT_EQ(store.getInt("TRAIN_1_CONTROL_MAX"), 8);
    EXPECT_EQ(store.getInt("TRAIN_4_CONTROL"), 7);
    EXPECT_EQ(store.getInt("TRAIN_4_CONTROL_MAX"), 15);
    EXPECT_EQ(store.getInt("TRAIN_5_CONTROL"), 7);
    EXPECT_FLOAT_EQ(store.getFloat("TRAIN_6_ACCURACY_SLOT"), 5.0f);
    EXPECT_FLOAT_EQ(store.getFloat("TRAIN_4_CONTROL_SLOT"), 3.0f);

    // A sum of 2, with trains 1 and 4 at 1 each, leaves nothing over for the other four.
    int owned = 0;
    for (int n = 1; n <= 6; ++n) owned += store.getInt(SaveKeys::trainBuy(n));
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(store.getInt("TRAIN_1_BUY"), 1);
    EXPECT_EQ(store.getInt("TRAIN_4_BUY"), 1);

    // Slot counters are floats, the rest integers.
    EXPECT_EQ(store.find("TRAIN_2_SPEED_SLOT")->type, StoredValue::Type::Float);
    EXPECT_EQ(store.find("TRAIN_2_ACCURACY_SLOT")->type, StoredValue::Type::Float);
    EXPECT_EQ(store.find("TRAIN_2_BRAKE")->type, StoredValue::Type::Int);
    // The TOTAL_XP stored beforehand is replaced, not added, so the count stays at 71.
    EXPECT_EQ(store.entries().size(), 60u + 6u + 5u);
}

}  // namespace
}  // namespace ml
