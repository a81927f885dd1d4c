/*
 * Reads the optional "places" part of a level, which gives the route ends and stations their names
 * per country and language, and answers lookups on the result. Reading goes from country to name
 * to single language, and each text must pass a check of its length and script before it is
 * stored. Faults are reported through the Reader and the rest is still read, so one pass can
 * collect several messages. Lookups never fail: they fall back to English, then to a caller's text
 * or an empty string.
 */
#include "world/levels/PlaceNames.h"

#include <optional>

#include "platform/NamedInputFile.h"

namespace ml {

namespace {

using levels::Json;
using levels::Reader;

// The code points of UTF-8 text (the parser has checked the encoding).
std::vector<char32_t> codePoints(const std::string& s) {
    // The lead byte gives the length n, and 0x7F >> n masks off its length bits; each following
    // byte adds six bits. E0 A4 B2 has n = 3 and builds 0, 0x24, then 0x932, the letter ल.
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        char32_t c = n == 1 ? b : static_cast<char32_t>(b & (0x7F >> n));
        // The size test keeps a sequence cut short at the end from reading past the string.
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

bool latinLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool devanagari(char32_t c) {
    return c >= 0x0900 && c <= 0x097F;
}
// The last two ranges are presentation forms, so text stored as ready-shaped letters counts as
// well.
bool arabicScript(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

// Counted in code points, not bytes, so a Devanagari vowel sign counts as one: "लाहौर" is 5,
// though it takes 15 bytes.
constexpr std::size_t kMaxLetters = 32;

// One name in one language: what is wrong with it, or "".
std::string faultOf(const std::string& language, const std::string& text, std::string& fix) {
    const std::vector<char32_t> cps = codePoints(text);
    if (cps.empty() || text.find_first_not_of(' ') == std::string::npos) {
        fix = "write the name, or leave this language out";
        return "empty";
    }
    for (char32_t c : cps)
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            fix = "write the name on one line, without control characters";
            return "holds a line break or a control character";
        }
    if (cps.size() > kMaxLetters) {
        fix = "shorten it to at most " + std::to_string(kMaxLetters) + " letters (it goes on a station board)";
        return "too long (" + std::to_string(cps.size()) + " letters)";
    }
    // Digits, spaces and punctuation belong to none of the three groups. They may stand beside
    // letters, but not alone: "LAHORE 2" passes as English, while "2" fails in every language.
    bool latin = false, deva = false, arab = false;
    for (char32_t c : cps) {
        latin = latin || latinLetter(c);
        deva = deva || devanagari(c);
        arab = arab || arabicScript(c);
    }
    if (language == "en" && (deva || arab || !latin)) {
        fix = "write the English name in Latin letters, e.g. \"LAHORE\"";
        return "\"" + text + "\" is not in Latin letters";
    }
    if (language == "hi" && (!deva || arab || latin)) {
        fix = "write the Hindi name in Devanagari only, e.g. \"लाहौर\"";
        return "\"" + text + "\" is not written in Devanagari";
    }
    if (language == "ur" && (!arab || deva || latin)) {
        fix = "write the Urdu name in the Urdu script only, e.g. \"لاہور\"";
        return "\"" + text + "\" is not written in the Urdu script";
    }
    return "";
}

// A faulty language is reported and left out, while the good ones beside it are still stored. So
// `out` may be partly filled after an error, and the caller must look at the errors to know
// whether to use it.
void readName(Reader& r, const Json& j, const std::string& at, PlaceName& out) {
    if (!r.isObject(j, at)) return;
    r.onlyKeys(j, at, {"en", "hi", "ur"});
    if (!j.contains("en"))
        r.error(Reader::member(at, "en"), "missing", "every name needs its English form: add \"en\": \"<name>\"");
    for (const char* lang : {"en", "hi", "ur"}) {
        // The const operator[] below must not be given an absent key, so this test has to come
        // first.
        if (!j.contains(lang)) continue;
        const std::string where = Reader::member(at, lang);
        const Json& v = j[lang];
        if (!v.is_string()) {
            r.error(where, "expected a string, found " + Reader::kindOf(v), "write the name in quotes");
            continue;
        }
        const std::string text = v.get<std::string>();
        std::string fix;
        const std::string fault = faultOf(lang, text, fix);
        if (!fault.empty()) {
            r.error(where, fault, fix);
            continue;
        }
        out.byLanguage[lang] = text;
    }
}

}  // namespace

// An empty result is possible only when both the language and English are absent and the fallback
// is empty.
std::string PlaceName::in(const std::string& language, const std::string& fallback) const {
    if (auto it = byLanguage.find(language); it != byLanguage.end()) return it->second;
    if (auto it = byLanguage.find("en"); it != byLanguage.end()) return it->second;
    return fallback;
}

const CountryPlaces* LevelPlaces::country(bool india) const {
    auto it = byCountry.find(india ? "IN" : "PK");
    return it == byCountry.end() ? nullptr : &it->second;
}

// Gives an empty string unless the country has both ends, so half a route is never shown.
std::string LevelPlaces::route(bool india, const std::string& language) const {
    const CountryPlaces* c = country(india);
    if (!c || !c->from || !c->to) return "";
    return c->from->in(language) + " - " + c->to->in(language);
}

// `name` is the station's own name in the level file. It is both the key and the last resort, so a
// station without an entry keeps the name it has.
std::string LevelPlaces::station(bool india, const std::string& language, const std::string& name) const {
    const CountryPlaces* c = country(india);
    if (!c) return name;
    auto it = c->stations.find(name);
    return it == c->stations.end() ? name : it->second.in(language, name);
}

// A level without "places" is valid and leaves `out` as it was. `stationNames` must hold the names
// from the level's own "stations", since the keys here are checked against them.
void LevelPlaces::read(Reader& r, const Json& root, const std::vector<std::string>& stationNames, LevelPlaces& out) {
    if (!root.is_object() || !root.contains("places")) return;
    const Json& places = root["places"];
    if (!r.isObject(places, "$.places")) return;
    for (auto it = places.begin(); it != places.end(); ++it) {
        const std::string at = Reader::member("$.places", it.key());
        if (it.key() != "IN" && it.key() != "PK") {
            r.error(at, "unknown country \"" + it.key() + "\"", "use \"IN\" (India) or \"PK\" (Pakistan)");
            continue;
        }
        const Json& c = it.value();
        if (!r.isObject(c, at)) continue;
        r.onlyKeys(c, at, {"from", "to", "stations"});
        CountryPlaces& cp = out.byCountry[it.key()];
        for (const char* end : {"from", "to"}) {
            if (!c.contains(end)) continue;
            PlaceName n;
            readName(r, c[end], Reader::member(at, end), n);
            (std::string(end) == "from" ? cp.from : cp.to) = n;
        }
        if ((cp.from.has_value()) != (cp.to.has_value()))
            r.error(Reader::member(at, cp.from ? "to" : "from"), "missing",
                    "a route names both its ends: give \"from\" and \"to\"");
        if (!c.contains("stations")) continue;
        const std::string sat = Reader::member(at, "stations");
        if (!r.isObject(c["stations"], sat)) continue;
        for (auto s = c["stations"].begin(); s != c["stations"].end(); ++s) {
            const std::string where = Reader::member(sat, s.key());
            bool known = false;
            // Lookups go by exact name, so a misspelt key would otherwise sit unused without a
            // word. The message lists the valid names, as in "A", "B".
            for (const std::string& n : stationNames) known = known || n == s.key();
            if (!known) {
                std::string list;
                for (const std::string& n : stationNames) list += (list.empty() ? "\"" : ", \"") + n + "\"";
                r.error(where, "no station of this file is named \"" + s.key() + "\"",
                        "name it by its \"name\" in \"stations\"" + (list.empty() ? std::string() : ": " + list));
                continue;
            }
            readName(r, s.value(), where, cp.stations[s.key()]);
        }
    }
}

// All or nothing: an unreadable file, broken JSON or a single fault in the names gives empty
// places, and the messages are dropped. Callers then see the fallback names.
LevelPlaces LevelPlaces::ofFile(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = NamedInputFile::read(path, 64 * 1024 * 1024, why);
    if (!text) return {};
    // With exceptions off, a syntax error yields a discarded value, which is not an object and so
    // leaves by the next line.
    Json root = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return {};
    std::vector<std::string> stations;
    // Entries of the wrong shape are skipped here, because get<std::string>() would throw on a
    // value that is not a string.
    if (root.contains("stations") && root["stations"].is_array())
        for (const Json& s : root["stations"])
            if (s.is_object() && s.contains("name") && s["name"].is_string())
                stations.push_back(s["name"].get<std::string>());
    std::vector<std::string> errors;
    Reader r(path, errors);
    LevelPlaces out;
    read(r, root, stations, out);
    return errors.empty() ? out : LevelPlaces{};
}

}  // namespace ml
