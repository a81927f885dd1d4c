#pragma once
// Finds the way back to the home menu as a player would who wants out: the
// close, no and home buttons first, otherwise the back key; waits while a
// journey loads. Gives up after a bounded number of taps and presses.
#include <string>
#include <vector>

namespace ml {

class Runtime;

class WayHome {
public:
    static constexpr int kMaxSteps = 14;
    explicit WayHome(bool appPaused) : appPaused_(appPaused) {}
    // The next script action (without its time), or empty to wait.
    std::string next(Runtime& rt, double now);
    bool gaveUp(double now) const { return steps_.size() >= kMaxSteps && now >= nextAt_; }
    const std::vector<std::string>& steps() const { return steps_; }

private:
    bool appPaused_;
    bool backDown_ = false;
    double nextAt_ = 0;
    std::vector<std::string> steps_;
};

}  // namespace ml
