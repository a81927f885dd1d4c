/*
 * Builds one JSON line per event and hands it to the sink; without a sink nothing is built.
 */
#include "platform/EventLog.h"

#include <cmath>

namespace ml {

void EventLog::emit(const std::string& kind, const Json& fields) {
    if (!sink_) return;
    Json line = Json::object();
    double t = time_ ? *time_ : 0.0;
    line["t"] = std::round(t * 10000.0) / 10000.0;  // tenths of a millisecond: stable text
    line["frame"] = frame_ ? *frame_ : 0;
    line["event"] = kind;
    // Assigned by key, so a field named "t" would replace the stamp.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    sink_(line.dump());
}

}  // namespace ml
