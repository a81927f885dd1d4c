#pragma once
// The names a level file gives its route and stations in each country and language:
//   "places": {"IN": {"from": NAME, "to": NAME, "stations": {"<station name>": NAME, ...}},
//              "PK": {...}}
//   NAME = {"en": "LAHORE", "hi": "लाहौर", "ur": "لاہور"}  ("en" required, Latin letters; "hi" in
//   Devanagari; "ur" in the Urdu script; one line, at most 32 letters each)
// A station keeps its own "name" as the object the game finds it by; these are what the player
// reads. Where a name or a language is missing, English, then the station's own name, stand in.
#include <map>
#include <optional>
#include <string>

#include "world/levels/LevelReader.h"

namespace ml {

struct PlaceName {
    std::map<std::string, std::string> byLanguage;  // "en", "hi", "ur"
    // In `language`, else in English, else `fallback`.
    std::string in(const std::string& language, const std::string& fallback = "") const;
};

struct CountryPlaces {
    std::optional<PlaceName> from, to;
    std::map<std::string, PlaceName> stations;  // by the station's own name
};

struct LevelPlaces {
    std::map<std::string, CountryPlaces> byCountry;  // "IN", "PK"

    const CountryPlaces* country(bool india) const;
    // "FROM - TO" in `language`, or "" when the file names no route for that country.
    std::string route(bool india, const std::string& language) const;
    // A station as the player of that country and language reads it (its own name if unnamed).
    std::string station(bool india, const std::string& language, const std::string& name) const;

    // Reads "$.places" of a level file, reporting every fault; `stationNames` are the stations of
    // the file, which the station names must name.
    static void read(levels::Reader& r, const levels::Json& root, const std::vector<std::string>& stationNames,
                     LevelPlaces& out);
    // Just the place names of a level file, for menus that show a route without building its
    // scene; empty when the file cannot be read or its names are faulty.
    static LevelPlaces ofFile(const std::string& path);
};

}  // namespace ml
