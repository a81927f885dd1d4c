#pragma once
// A run of a journey as it was driven, compact enough to keep one per journey and
// country: the speed the train had and the turns it had taken, each with the game
// time (from the level's start) at which it changed. The game's own motion law turns
// that back into the run: the ghost train follows it, a replay drives the real train
// with it. Its bytes are the replay file (docs/runs.md); the store keeps them as base64.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motion/RouteTable.h"

namespace ml {

struct RunRecord {
    // Version 2 added the difficulty; a version 1 file was driven on standard. Version 3
    // adds the content key of a journey that is not one of the game's own; runs of the
    // game's journeys are still written as version 2.
    static constexpr std::uint8_t kVersion = 3;
    // The encoded bytes never exceed this, so that the stored text (base64) stays under 16 KB.
    static constexpr std::size_t kMaxBytes = 12000;

    struct SpeedStep {
        std::uint32_t atMs = 0;  // game milliseconds since the level started
        int speed = 0;
        friend bool operator==(const SpeedStep&, const SpeedStep&) = default;
    };
    struct TurnStep {
        std::uint32_t atMs = 0;
        std::uint8_t flags = 0;  // bits: R1 R2 R3 R4 L1 L2 L3 L4 from the lowest
        friend bool operator==(const TurnStep&, const TurnStep&) = default;
    };

    int level = 0;      // journey index from 0
    int trainType = 1;  // "TRAIN_TYPE": 1 India, 2 Pakistan
    int train = 1;      // 1 to 6
    int difficulty = 1;  // "DIFFICULTY" it was driven on: 0 relaxed, 1 standard, 2 expert
    // The content key of the level file it was driven on (world/levels/LevelContentKey.h);
    // empty for the game's own journeys, which `level` names.
    std::string journeyKey;
    bool completed = false;
    int accuracy = 100;
    std::uint32_t endMs = 0;  // game milliseconds from the level's start to the journey's end
    std::vector<SpeedStep> speeds;
    std::vector<TurnStep> turns;

    // The speed and the turn flags at game time `ms` (the last step at or before it).
    int speedAt(std::uint32_t ms) const;
    std::uint8_t flagsAt(std::uint32_t ms) const;
    static std::uint8_t packFlags(const TurnFlags& f);
    static TurnFlags unpackFlags(std::uint8_t bits);

    // Empty when the run does not fit in kMaxBytes.
    std::vector<std::uint8_t> encode() const;
    // The bytes checked field by field; on failure nullopt and a one-line `error`.
    static std::optional<RunRecord> decode(const std::vector<std::uint8_t>& bytes, std::string& error);

    // The store's form.
    std::string toText() const;  // empty when it does not fit
    static std::optional<RunRecord> fromText(const std::string& text, std::string& error);

    friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

}  // namespace ml
