#pragma once
// Every sound of the game, synthesised by name (docs/sounds.md lists them).
// Pure computation, so tests can listen without a sound device.
#include <cstdint>
#include <string>
#include <vector>

namespace ml::sound {

inline constexpr int kSampleRate = 22050;

struct Samples {
    std::vector<std::int16_t> data;  // mono
    float seconds() const { return static_cast<float>(data.size()) / kSampleRate; }
};

// The clip names synthesised, in the order of docs/sounds.md.
const std::vector<std::string>& clipNames();
// The synthesised clip a game name plays: the name itself when it is one of clipNames(),
// otherwise the closest match by keyword ("Horn_2" → "horn"), or "blip" for unknown names.
std::string resolve(const std::string& name);
// The length of the clip a game name plays, without synthesising it.
float clipSeconds(const std::string& name);
// The samples of a clip (any name; unknown names give the soft generic blip).
Samples synthesise(const std::string& name);

}  // namespace ml::sound
