/*
 * Turns a plan into runner options, command-line words or a script file, and reads such a file
 * back. In the script, options and saved progress travel in comment lines, which parse()
 * recognises before it treats the rest as timed actions. A plan is returned once its options are
 * present and the script player accepts the whole text.
 */
#include "app/monkey/RunPlan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/ScriptPlayer.h"

namespace ml {

RunOptions RunPlan::options(const std::string& profileDir) const {
    RunOptions o;
    o.headless = true;
    o.profile = profileDir;
    o.now = now;
    o.seed = seed;
    o.offline = offline;
    o.level = level;
    o.country = country;
    o.seconds = seconds;
    o.autopilot = autopilot;
    return o;
}

// Two decimals, so times that pass through a script are rounded to hundredths of a second.
std::string RunPlan::time(double seconds) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", seconds);
    return b;
}

// Reading stops at the first character that is not part of the number. A line that starts with no
// number counts as time 0.
double RunPlan::timeOf(const std::string& action) {
    return std::strtod(action.c_str(), nullptr);
}

std::string RunPlan::withTime(const std::string& action, double seconds) {
    auto space = action.find(' ');
    return time(seconds) + (space == std::string::npos ? std::string() : action.substr(space));
}

std::string RunPlan::args() const {
    std::string a = "--now " + now + " --seed " + std::to_string(seed) + " --seconds " + time(seconds);
    // Tests whether a level is set, not its value, so level 0 is written as well.
    if (level) a += " --level " + std::to_string(*level);
    if (country) a += " --country " + *country;
    if (offline) a += " --offline";
    if (autopilot) a += " --autopilot";
    return a;
}

std::string RunPlan::text(const std::vector<std::string>& header) const {
    std::ostringstream out;
    for (auto& h : header) out << "# " << h << "\n";
    out << "# args: " << args() << "\n";
    for (auto& [key, v] : profile) {
        std::string value = v.text();
        if (v.type == StoredValue::Type::Float) {
            char b[32];
            // Nine significant digits are enough to read the same float back: 0.1f is written as
            // 0.100000001.
            std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v.f));
            value = b;
        }
        out << "# set " << key << " " << v.typeName() << " " << value << "\n";
    }
    for (auto& a : actions) out << a << "\n";
    return out.str();
}

std::optional<RunPlan> RunPlan::parse(const std::string& text, const std::string& fileName, std::string& error) {
    RunPlan plan;
    plan.seconds = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveArgs = false;
    auto bad = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // This test and the next must come before the general branch, which cuts a line at its '#'
        // and would skip both kinds as empty.
        if (line.rfind("# args:", 0) == 0) {
            std::istringstream words(line.substr(7));
            std::vector<std::string> args;
            // Words are split at white space without quoting, so an option's value cannot contain
            // a space.
            for (std::string w; words >> w;) args.push_back(w);
            ParseResult r = parseRunOptions(args);
            if (!r.error.empty()) return bad(r.error);
            const RunOptions& o = r.options;
            if (!o.now || !o.seed || !o.seconds) return bad("the args need --now, --seed and --seconds");
            plan.now = *o.now;
            plan.seed = *o.seed;
            plan.seconds = *o.seconds;
            plan.offline = o.offline;
            plan.level = o.level;
            plan.country = o.country;
            plan.autopilot = o.autopilot;
            haveArgs = true;
        } else if (line.rfind("# set ", 0) == 0) {
            std::istringstream words(line.substr(6));
            std::string key, type, value;
            words >> key >> type;
            // The rest of the line is the value, so a string keeps its inner spaces. If nothing
            // follows the type, the value stays empty.
            std::getline(words >> std::ws, value);
            if (type == "int")
                plan.profile.push_back({key, StoredValue::ofInt(std::atoi(value.c_str()))});
            else if (type == "float")
                plan.profile.push_back({key, StoredValue::ofFloat(std::strtof(value.c_str(), nullptr))});
            else if (type == "string")
                plan.profile.push_back({key, StoredValue::ofString(value)});
            else
                return bad("'# set KEY int|float|string VALUE' expected");
        } else {
            // Strips a comment at the end of an action and the blanks before it, including the
            // '\r' of Windows line ends.
            std::string body = line.substr(0, line.find('#'));
            if (body.find_first_not_of(" \t\r") == std::string::npos) continue;
            plan.actions.push_back(body.substr(0, body.find_last_not_of(" \t\r") + 1));
        }
    }
    if (!haveArgs) {
        error = fileName + ": no '# args:' line (the options of the run)";
        return std::nullopt;
    }
    // The actions must be a script the runner takes.
    std::string scriptError;
    if (!ScriptPlayer::parse(text, fileName, scriptError)) {
        error = scriptError;
        return std::nullopt;
    }
    return plan;
}

}  // namespace ml
