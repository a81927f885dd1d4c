#pragma once
// The event log: one JSON object per line, {"t", "frame", "event", ...}, for
// watching a run from outside (the headless runner's --events) and for tests.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ml {

class EventLog {
public:
    using Json = nlohmann::ordered_json;
    using Sink = std::function<void(const std::string& line)>;

    void setSink(Sink sink) { sink_ = std::move(sink); }
    bool enabled() const { return static_cast<bool>(sink_); }
    // Seconds of unscaled time and the frame number stamped on every event.
    void setClock(const double* unscaledTime, const std::uint64_t* frame) {
        time_ = unscaledTime;
        frame_ = frame;
    }
    // `fields` is an object whose members follow "t", "frame" and "event".
    void emit(const std::string& kind, const Json& fields = Json::object());

private:
    Sink sink_;
    const double* time_ = nullptr;
    const std::uint64_t* frame_ = nullptr;
};

}  // namespace ml
