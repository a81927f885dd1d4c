/*
 * Reads single values out of parsed JSON and turns each wrong one into a message that names its
 * place. The readers of named members share one course: look the key up, check the type, then the
 * range where there is one, and assign `out` last. A fault goes through error() into the caller's
 * list and the reader returns, so the next value can still be checked. A default already held in
 * `out` therefore survives a missing or faulty member. The path strings come from the caller and
 * grow by member() and item() on the way down.
 */
#include "world/levels/LevelReader.h"

#include <cmath>

namespace ml::levels {

void Reader::error(const std::string& where, const std::string& what, const std::string& fix) {
    // Only appends, so messages from an earlier stage stay in the list; errorCount() subtracts the
    // size the list had when this Reader was made.
    errors_.push_back(file_ + ": " + where + ": " + what + "; " + fix);
}

std::string Reader::kindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "true/false";
        // The parser keeps signed and unsigned integers apart, but to an author they are one kind.
        // A value written 5.0 is stored as a float and is called just a number.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

bool Reader::isObject(const Json& j, const std::string& where) {
    if (j.is_object()) return true;
    error(where, "expected an object { ... }, found " + kindOf(j), "write the members inside braces");
    return false;
}

bool Reader::isArray(const Json& j, const std::string& where) {
    if (j.is_array()) return true;
    error(where, "expected a list [ ... ], found " + kindOf(j), "write the entries inside square brackets");
    return false;
}

void Reader::onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> known) {
    // Anything but an object passes without a message here, since reporting that is the work of
    // isObject().
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            if (it.key() == k) ok = true;
        if (ok) continue;
        // The known names are joined only once a stranger is found, and the walk goes on, so two
        // typos give two messages.
        std::string list;
        for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string("\"") + k + "\"";
        error(member(where, it.key()), "unknown member \"" + it.key() + "\"",
              "check the spelling; known here: " + list);
    }
}

namespace {
// A member written as null counts as present, so it is reported as a wrong type and not as
// missing. The readers call this before obj[key], because that operator on a const object needs an
// existing key.
bool present(const Json& obj, const char* key) {
    return obj.is_object() && obj.contains(key);
}
}  // namespace

void Reader::number(const Json& obj, const char* key, const std::string& where, float& out, bool required) {
    if (!present(obj, key)) {
        if (required) error(member(where, key), "missing", std::string("add \"") + key + "\": <number>");
        return;
    }
    const Json& v = obj[key];
    if (!v.is_number()) {
        error(member(where, key), "expected a number, found " + kindOf(v), "write a number without quotes, e.g. 120");
        return;
    }
    double d = v.get<double>();
    // Tested as a double before the cast, so nothing beyond 1e7 in size reaches the float;
    // 10000000 itself is still accepted.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) {
        error(member(where, key), "number out of range", "use a value between -10000000 and 10000000");
        return;
    }
    out = static_cast<float>(d);
}

void Reader::integer(const Json& obj, const char* key, const std::string& where, int& out, bool required) {
    if (!present(obj, key)) {
        if (required) error(member(where, key), "missing", std::string("add \"") + key + "\": <whole number>");
        return;
    }
    const Json& v = obj[key];
    if (!v.is_number_integer() && !v.is_number_unsigned()) {
        // A float without a fraction is accepted: 240.0 equals its floor and becomes 240, while
        // 240.5 is reported.
        bool whole = v.is_number_float() && std::floor(v.get<double>()) == v.get<double>();
        if (!whole) {
            error(member(where, key), "expected a whole number, found " + kindOf(v),
                  "write a whole number without quotes, e.g. 240");
            return;
        }
    }
    double d = v.get<double>();
    // Doubles hold both limits exactly. The test must come before the cast, as converting a double
    // outside the int range is undefined behaviour.
    if (d < -2147483648.0 || d > 2147483647.0) {
        error(member(where, key), "number out of range", "use a value that fits a 32-bit integer");
        return;
    }
    out = static_cast<int>(d);
}

void Reader::boolean(const Json& obj, const char* key, const std::string& where, bool& out) {
    if (!present(obj, key)) return;
    const Json& v = obj[key];
    if (!v.is_boolean()) {
        error(member(where, key), "expected true or false, found " + kindOf(v), "write true or false without quotes");
        return;
    }
    out = v.get<bool>();
}

void Reader::text(const Json& obj, const char* key, const std::string& where, std::string& out, bool required) {
    if (!present(obj, key)) {
        if (required) error(member(where, key), "missing", std::string("add \"") + key + "\": \"...\"");
        return;
    }
    const Json& v = obj[key];
    if (!v.is_string()) {
        error(member(where, key), "expected a string, found " + kindOf(v), "write the text in double quotes");
        return;
    }
    out = v.get<std::string>();
}

bool Reader::vec3Value(const Json& v, const std::string& where, Vec3& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 2)) {
        error(where, "expected a point [x, y, z] (or [x, z]), found " + kindOf(v),
              "write three numbers, e.g. [0, 0, 120]");
        return false;
    }
    float c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) || std::fabs(v[i].get<double>()) > 1e7) {
            error(item(where, i), "expected a number, found " + kindOf(v[i]),
                  "write plain numbers inside the brackets");
            return false;
        }
        c[i] = v[i].get<float>();
    }
    // Two numbers are taken as x and z: [5, 120] becomes x 5, y 0, z 120. `out` is set only here,
    // so a fault in a later number leaves no half-written point.
    out = v.size() == 3 ? Vec3{c[0], c[1], c[2]} : Vec3{c[0], 0, c[1]};
    return true;
}

void Reader::vec3(const Json& obj, const char* key, const std::string& where, Vec3& out, bool required) {
    if (!present(obj, key)) {
        if (required) error(member(where, key), "missing", std::string("add \"") + key + "\": [x, y, z]");
        return;
    }
    Vec3 v;
    if (vec3Value(obj[key], member(where, key), v)) out = v;
}

void Reader::side(const Json& obj, const char* key, const std::string& where, int& out) {
    std::string s;
    if (!present(obj, key)) return;
    // text() reports a wrong type itself and leaves s empty; the is_string() test at the end keeps
    // that fault from being reported twice.
    text(obj, key, where, s);
    if (s == "left")
        out = -1;
    else if (s == "right")
        out = 1;
    else if (obj[key].is_string())
        error(member(where, key), "\"" + s + "\" is not a side", "write \"left\" or \"right\"");
}

void Reader::color(const Json& obj, const char* key, const std::string& where, std::optional<Color>& out) {
    if (!present(obj, key)) return;
    const Json& v = obj[key];
    std::string at = member(where, key);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        error(at, "expected a colour [r, g, b] with values 0..1, found " + kindOf(v), "write e.g. [0.2, 0.6, 0.2]");
        return;
    }
    // The fourth part starts at 1, so [0.2, 0.6, 0.2] becomes 0.2, 0.6, 0.2, 1.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || v[i].get<double>() < 0 || v[i].get<double>() > 1) {
            error(item(at, i), "colour parts must be numbers from 0 to 1", "write e.g. 0.5");
            return;
        }
        c[i] = v[i].get<float>();
    }
    out = Color{c[0], c[1], c[2], c[3]};
}

}  // namespace ml::levels
