#pragma once
// The program's commands (`mainline settings ...`, `levels ...`, `record ...`) run in this
// process, as the command line would run them.
#include <sstream>
#include <string>
#include <vector>

#include "app/Tools.h"

namespace ml::test {

// The command's exit code; what it printed goes to `out` and `err` when given.
inline int tool(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    const int rc = runTool(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return rc;
}

// What `settings get KEY` prints for `profile`, without the line end ("" when it fails).
inline std::string setting(const std::string& profile, const std::string& key) {
    std::string s;
    tool({"settings", "get", key, "--profile", profile}, &s);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace ml::test
