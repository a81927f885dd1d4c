#pragma once
// The language the game speaks: "LANGUAGE" of the settings store ("en", "hi" or "ur"); absent
// (or anything else), the first of the device's languages that the game has, else English.
// Nothing is written until the player chooses, so an untouched profile plays as before.
#include <string>
#include <vector>

namespace ml {

class Language {
public:
    // The language in force for the running game.
    static std::string current();
    // Stores the player's choice and shows it at once.
    static void choose(const std::string& code);
    // Makes the display speak the current language (at start and on every scene).
    static void apply();
    // The game's language for a list of device tags ("ur-PK", "hi_IN.UTF-8", "en"); "" for none.
    static std::string fromDevice(const std::vector<std::string>& tags);
    // The language after `code` in the cycle en -> hi -> ur -> en.
    static std::string next(const std::string& code);
    // Its own name, as its readers write it ("English", "हिन्दी", "اردو").
    static std::string nativeName(const std::string& code);
    // Its name on a key while the game speaks `current`: in its own script, but in Latin letters
    // while the game speaks English ("Hindi", "Urdu"), so that an English screen needs no other
    // script's font (the phone build would fetch it).
    static std::string keyName(const std::string& code, const std::string& current);
};

}  // namespace ml
