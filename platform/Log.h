#pragma once
#include <functional>
#include <string>

namespace ml {

// The diagnostic log: informational lines never shown to the player.
class Log {
public:
    virtual ~Log() = default;
    virtual void info(const std::string& line) = 0;
};

// Keeps nothing; hands every line to an optional listener (the event log).
class ListenerLog final : public Log {
public:
    std::function<void(const std::string&)> listener;
    void info(const std::string& line) override {
        if (listener) listener(line);
    }
};

}  // namespace ml
