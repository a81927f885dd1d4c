#pragma once
// What the player reads, in the language they chose. The game keeps its own texts (the ones its
// rules and event logs use, "Time Over") and the labels hold them; the display asks `display()`
// for the words to draw. A text is looked up whole; failing that with its numbers taken out
// ("Level 3" is the message "Level {0}"); failing that line by line; else it is shown as it is.
// Numbers stay in Western digits in every language, as phones in India and Pakistan show them.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lang/PoCatalog.h"

namespace ml {

class Translator {
public:
    // The one the display reads.
    static Translator& current();

    // Where "<code>.po" files are found.
    void setMessagesDir(std::string dir) { dir_ = std::move(dir); }
    const std::string& messagesDir() const { return dir_; }
    // "en", "hi" or "ur"; anything else is English. A language's messages are read when it is
    // first chosen.
    void setLanguage(const std::string& code);
    // Gives a language its messages directly (tests, or a front end that fetched them).
    void setCatalog(const std::string& code, PoCatalog catalog);
    // Where the messages are not at hand yet (the phone build fetches a language's file the first
    // time it is chosen), `fetch` is asked once to bring the file to `path` and hand its messages
    // over with setCatalog; the game's own words show meanwhile.
    using Fetch = std::function<void(const std::string& code, const std::string& path)>;
    void setFetcher(Fetch fetch) { fetch_ = std::move(fetch); }
    const std::string& language() const { return language_; }
    bool rightToLeft() const { return language_ == "ur"; }
    // Counts language changes, for whatever caches a laid-out text.
    int generation() const { return generation_; }

    std::string display(const std::string& text) const;  // remembered: the display asks every frame
    // Whether `text` has a translation in the current language (English always has).
    bool knows(const std::string& text) const;

    // The message a text is filed under once its numbers are taken out, and the numbers.
    static std::string withoutNumbers(const std::string& text, std::vector<std::string>* numbers = nullptr);
    // The placeholders ("{0}", "{1}", ...) of a message, sorted.
    static std::vector<std::string> placeholders(const std::string& message);
    static const std::vector<std::string>& languages();

private:
    const PoCatalog* catalog() const;
    bool lookup(const std::string& text, std::string& out) const;
    bool fillBlanks(const std::string& text, std::string& out) const;
    std::string translate(const std::string& text) const;

    std::string dir_;
    std::string language_ = "en";
    std::map<std::string, PoCatalog> catalogs_;
    int generation_ = 0;
    mutable std::unordered_map<std::string, std::string> shown_;
    Fetch fetch_;
    std::set<std::string> fetching_;
};

}  // namespace ml
