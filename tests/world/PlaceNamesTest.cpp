// A level file names its route and stations per country and language ("places"); a malformed
// name is refused with the place and the mend, and missing names fall back to English and to
// the station's own name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/levels/LevelFile.h"

namespace ml {
namespace {

// The bare word PLACES stands where a JSON value belongs, so this text is no valid level until a
// test fills it in or cuts the member out. RAMPUR is its one station, and the "stations" names in
// the cases are looked up against it.
const std::string kNamesLevel = R"({
  "route": "1L", "timer": 200,
  "lines": [{"id": "main", "start": [0, 0, 0], "segments": [{"straight": 900}]}],
  "junctions": [{"at": 300, "branch": [{"straight": 300}]}],
  "stations": [{"name": "RAMPUR", "at": 500, "view": {"offset": [-20, 8, -40]}}],
  "places": PLACES
})";

// Works on a copy, so the shared template keeps its marker for the next case. The search is
// case-sensitive: it passes over the key "places" and finds the six capitals after it.
std::string withPlaces(const std::string& places) {
    std::string s = kNamesLevel;
    s.replace(s.find("PLACES"), 6, places);
    return s;
}

// The gaps are deliberate test data: PK has no Hindi for "to" or for its station, which make the
// English fallbacks below happen. PK also shows the station RAMPUR as OKARA, so a displayed name
// can be told from the file's own key.
const std::string kGoodPlaces = R"({
    "IN": {"from": {"en": "DELHI", "hi": "दिल्ली", "ur": "دہلی"}, "to": {"en": "RAMPUR", "hi": "रामपुर"},
           "stations": {"RAMPUR": {"en": "RAMPUR", "hi": "रामपुर", "ur": "رامپور"}}},
    "PK": {"from": {"en": "LAHORE", "hi": "लाहौर", "ur": "لاہور"}, "to": {"en": "MULTAN", "ur": "ملتان"},
           "stations": {"RAMPUR": {"en": "OKARA", "ur": "اوکاڑہ"}}}
  })";

TEST(PlaceNames, ReadPerCountryAndLanguageWithFallbacks) {
    std::vector<std::string> errors;
    auto level = parseLevelText(withPlaces(kGoodPlaces), "names.json", errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
    const LevelPlaces& p = level->places;
    // The first argument picks the country: false reads the PK names, true the IN names.
    EXPECT_EQ(p.route(false, "ur"), "لاہور - ملتان");
    EXPECT_EQ(p.route(false, "hi"), "लाहौर - MULTAN");  // no Hindi name: the English one
    EXPECT_EQ(p.route(true, "en"), "DELHI - RAMPUR");
    EXPECT_EQ(p.station(false, "ur", "RAMPUR"), "اوکاڑہ");
    // PK has no Hindi name here, so its own English one is used, neither India's Hindi name nor
    // the key RAMPUR.
    EXPECT_EQ(p.station(false, "hi", "RAMPUR"), "OKARA");
    EXPECT_EQ(p.station(true, "hi", "RAMPUR"), "रामपुर");
    EXPECT_EQ(p.station(true, "hi", "NOWHERE"), "NOWHERE");  // unnamed: its own name

    // Without "places" a file is as it was: the stations' own names, no route.
    std::string plain = kNamesLevel;
    // The cut starts at the comma before the member, since a comma left behind would make the JSON
    // itself invalid.
    plain.replace(plain.find(",\n  \"places\": PLACES"), std::string(",\n  \"places\": PLACES").size(), "");
    auto old = parseLevelText(plain, "plain.json", errors);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->places.route(false, "ur"), "");
    EXPECT_EQ(old->places.station(false, "ur", "RAMPUR"), "RAMPUR");
}

TEST(PlaceNames, MalformedNamesAreRefusedSayingWhereAndHow) {
    // `places` is the JSON put in for PLACES, `where` the path the error must name, and `says` a
    // part of its wording.
    struct Case {
        const char* places;
        const char* where;
        const char* says;
    };
    // The line break case holds a JSON escape, as a raw string leaves the backslash for the parser
    // to decode. The long name has 33 characters with its spaces, one over the limit of 32.
    const Case cases[] = {
        {R"({"BD": {}})", "$.places.BD", "use \"IN\" (India) or \"PK\" (Pakistan)"},
        {R"({"PK": {"from": {"hi": "लाहौर"}, "to": {"en": "MULTAN"}}})", "$.places.PK.from.en",
         "every name needs its English form"},
        {R"({"PK": {"from": {"en": "LAHORE", "ur": "Lahore"}, "to": {"en": "MULTAN"}}})", "$.places.PK.from.ur",
         "not written in the Urdu script"},
        {R"({"PK": {"from": {"en": "LAHORE", "hi": "لاہور"}, "to": {"en": "MULTAN"}}})", "$.places.PK.from.hi",
         "not written in Devanagari"},
        {R"({"PK": {"from": {"en": "لاہور"}, "to": {"en": "MULTAN"}}})", "$.places.PK.from.en", "not in Latin letters"},
        {R"({"PK": {"from": {"en": "LAHORE", "pa": "ਲਾਹੌਰ"}, "to": {"en": "MULTAN"}}})", "$.places.PK.from.pa",
         "unknown member"},
        {R"({"PK": {"from": {"en": "LAHORE"}}})", "$.places.PK.to", "give \"from\" and \"to\""},
        {R"({"PK": {"stations": {"OKARA": {"en": "OKARA"}}}})", "$.places.PK.stations.OKARA",
         "no station of this file is named \"OKARA\""},
        {R"({"PK": {"stations": {"RAMPUR": {"en": ""}}}})", "$.places.PK.stations.RAMPUR.en", "empty"},
        {R"({"PK": {"stations": {"RAMPUR": {"en": "OKA\nRA"}}}})", "$.places.PK.stations.RAMPUR.en",
         "write the name on one line"},
        {R"({"PK": {"stations": {"RAMPUR": {"en": "A VERY LONG NAME FOR A SMALL HALT"}}}})",
         "$.places.PK.stations.RAMPUR.en", "at most 32 letters"},
        {R"({"PK": {"stations": {"RAMPUR": {"en": 7}}}})", "$.places.PK.stations.RAMPUR.en", "expected a string"},
        {R"(["IN"])", "$.places", "expected an object"},
    };
    for (const Case& c : cases) {
        // A new list for each case, so an error left from an earlier one cannot satisfy this one.
        std::vector<std::string> errors;
        const std::string json = withPlaces(c.places);
        auto level = parseLevelText(json, "names.json", errors);
        EXPECT_FALSE(level) << c.places;
        bool found = false;
        // One matching error among several is enough. It must begin with the file name and the
        // exact path; the colon after the path keeps an error at $.places.PK from passing for one
        // at $.places.
        for (const std::string& e : errors)
            found = found || (e.rfind(std::string("names.json: ") + c.where + ":", 0) == 0 &&
                              e.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.places << " gave: " << (errors.empty() ? "nothing" : errors[0]);
    }
}

}  // namespace
}  // namespace ml
