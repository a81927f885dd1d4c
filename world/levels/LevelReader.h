#pragma once
// Reading JSON with the place of every value in mind: each fault becomes one
// message "FILE: $.path: what is wrong; how to mend it" and reading goes on.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace ml::levels {

using Json = nlohmann::json;

class Reader {
public:
    Reader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    void error(const std::string& where, const std::string& what, const std::string& fix);
    std::size_t errorCount() const { return errors_.size() - start_; }
    const std::string& file() const { return file_; }

    // Each reader below reports a wrong type and leaves `out` as it was.
    bool isObject(const Json& j, const std::string& where);
    bool isArray(const Json& j, const std::string& where);
    // Reports members other than `known` (typos would otherwise be silently ignored).
    void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> known);

    void number(const Json& obj, const char* key, const std::string& where, float& out, bool required = false);
    void integer(const Json& obj, const char* key, const std::string& where, int& out, bool required = false);
    void boolean(const Json& obj, const char* key, const std::string& where, bool& out);
    void text(const Json& obj, const char* key, const std::string& where, std::string& out, bool required = false);
    void vec3(const Json& obj, const char* key, const std::string& where, Vec3& out, bool required = false);
    bool vec3Value(const Json& j, const std::string& where, Vec3& out);
    void side(const Json& obj, const char* key, const std::string& where, int& out);
    void color(const Json& obj, const char* key, const std::string& where, std::optional<Color>& out);

    static std::string member(const std::string& where, const std::string& key) { return where + "." + key; }
    static std::string item(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }
    static std::string kindOf(const Json& j);

private:
    std::string file_;
    std::vector<std::string>& errors_;
    std::size_t start_ = errors_.size();
};

}  // namespace ml::levels
