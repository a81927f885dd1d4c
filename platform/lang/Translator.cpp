/*
 * Finds the words to show for one of the game's own texts. display answers from a cache and
 * otherwise calls translate, which tries lookup on the whole text and then on its separate lines.
 * lookup tries the exact message, then the message with its numbers taken out, then fillBlanks,
 * which fits the text to messages with named blanks and hands most values it cut out back to
 * display. The cache holds answers of the current language, so a change of language or catalogue
 * must clear it and raise the generation.
 */
#include "platform/lang/Translator.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#ifndef MAINLINE_PO_DIR
#define MAINLINE_PO_DIR "po"
#endif

namespace ml {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

struct Piece {
    bool blank;
    std::string text;  // the literal, or the blank's name
};

// A brace opens a blank only when it closes again around a non-empty name with no other opening
// brace in between; otherwise it is literal. "{{0}" gives the literal "{" and the blank "0".
std::vector<Piece> piecesOf(const std::string& message) {
    std::vector<Piece> out;
    std::string lit;
    for (std::size_t i = 0; i < message.size(); ++i) {
        std::size_t j = message[i] == '{' ? message.find('}', i) : std::string::npos;
        if (j != std::string::npos && j > i + 1 && message.find('{', i + 1) > j) {
            if (!lit.empty()) out.push_back({false, lit});
            lit.clear();
            out.push_back({true, message.substr(i + 1, j - i - 1)});
            i = j;
        } else {
            lit += message[i];
        }
    }
    if (!lit.empty()) out.push_back({false, lit});
    return out;
}

bool numeric(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), digit);
}

// Matches `text` from `at` against pieces[k...]; blanks take what lies between the literals
// (a number's blank only digits and their separators).
bool match(const std::vector<Piece>& pieces, std::size_t k, const std::string& text, std::size_t at,
           std::map<std::string, std::string>& got) {
    if (k == pieces.size()) return at == text.size();
    const Piece& p = pieces[k];
    if (!p.blank)
        return text.compare(at, p.text.size(), p.text) == 0 && match(pieces, k + 1, text, at + p.text.size(), got);
    // A blank takes at least one character and grows until the remaining pieces fit, so the
    // shortest value that works wins.
    for (std::size_t end = at + 1; end <= text.size(); ++end) {
        std::string v = text.substr(at, end - at);
        // A longer value would still hold the character that is neither digit nor separator, so
        // growing further cannot help.
        if (numeric(p.text) &&
            !std::all_of(v.begin(), v.end(), [](char c) { return digit(c) || c == '.' || c == ',' || c == ':'; }))
            break;
        if (match(pieces, k + 1, text, end, got)) {
            // Values are stored only on the way back from a full match, so failed attempts leave
            // nothing in `got`. For a name used twice, the first place is written last and wins.
            got[p.text] = v;
            return true;
        }
    }
    return false;
}

}  // namespace

Translator& Translator::current() {
    static Translator t = [] {
        Translator x;
        // Read once, when the translator is first asked for; a non-empty environment value goes
        // before the built-in directory.
        const char* env = std::getenv("MAINLINE_PO_DIR");
        x.setMessagesDir(env && *env ? env : MAINLINE_PO_DIR);
        return x;
    }();
    return t;
}

const std::vector<std::string>& Translator::languages() {
    static const std::vector<std::string> all = {"en", "hi", "ur"};
    return all;
}

void Translator::setLanguage(const std::string& code) {
    const std::string lang = std::find(languages().begin(), languages().end(), code) != languages().end() ? code : "en";
    if (lang != "en" && !catalogs_.count(lang) && !fetching_.count(lang)) {
        const std::string path = dir_ + "/" + lang + ".po";
        struct stat st {};
        if (fetch_ && !dir_.empty() && ::stat(path.c_str(), &st) != 0) {
            // Marked before the call, so a fetcher that answers at once through setCatalog clears
            // the mark, and choosing the language again while waiting does not ask twice.
            fetching_.insert(lang);
            fetch_(lang, path);
        } else {
            // A file that cannot be read leaves an empty catalogue, which also counts as loaded,
            // so it is not tried again.
            catalogs_[lang] = dir_.empty() ? PoCatalog{} : PoCatalog::load(path);
        }
    }
    if (lang == language_) return;
    language_ = lang;
    shown_.clear();
    ++generation_;
}

void Translator::setCatalog(const std::string& code, PoCatalog catalog) {
    fetching_.erase(code);
    catalogs_[code] = std::move(catalog);
    shown_.clear();
    ++generation_;
}

const PoCatalog* Translator::catalog() const {
    if (language_ == "en") return nullptr;
    auto it = catalogs_.find(language_);
    return it == catalogs_.end() ? nullptr : &it->second;
}

std::string Translator::withoutNumbers(const std::string& text, std::vector<std::string>* numbers) {
    std::string out;
    int n = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!digit(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        // A separator belongs to the number only with a digit after it: "12:30." becomes "{0}."
        // with the number "12:30".
        while (j < text.size() && (digit(text[j]) || ((text[j] == '.' || text[j] == ',' || text[j] == ':') &&
                                                      j + 1 < text.size() && digit(text[j + 1]) && j > i)))
            ++j;
        if (numbers) numbers->push_back(text.substr(i, j - i));
        out += "{" + std::to_string(n++) + "}";
        i = j;
    }
    return out;
}

std::vector<std::string> Translator::placeholders(const std::string& message) {
    std::vector<std::string> out;
    for (const Piece& p : piecesOf(message))
        if (p.blank) out.push_back("{" + p.text + "}");
    // Sorted, so the lists of two messages can be compared even where their blanks come in a
    // different order.
    std::sort(out.begin(), out.end());
    return out;
}

bool Translator::fillBlanks(const std::string& text, std::string& out) const {
    const PoCatalog* c = catalog();
    if (!c) return false;
    // The message that fits with the most words of its own ("Stopped {where}: precise" before
    // "Stopped {where}").
    const PoCatalog::Entry* best = nullptr;
    std::map<std::string, std::string> got;
    std::size_t bestWords = 0;
    for (const PoCatalog::Entry& e : c->entries()) {
        if (e.msgstr.empty() || e.msgid.find('{') == std::string::npos) continue;
        const std::vector<Piece> pieces = piecesOf(e.msgid);
        bool named = false;
        std::size_t words = 0;
        for (const Piece& p : pieces) {
            named = named || (p.blank && !numeric(p.text));
            if (!p.blank) words += p.text.size();
        }
        // Messages with only numbered blanks are left to lookup. The length of the literal text is
        // the score, and on a tie the earlier entry stays; checking this first saves a match that
        // could not win.
        if (!named || (best && words <= bestWords)) continue;
        std::map<std::string, std::string> blanks;
        if (!match(pieces, 0, text, 0, blanks)) continue;
        best = &e;
        bestWords = words;
        got = std::move(blanks);
    }
    if (!best) return false;
    {
        const PoCatalog::Entry& e = *best;
        out.clear();
        for (const Piece& p : piecesOf(e.msgstr)) {
            if (!p.blank) {
                out += p.text;
                continue;
            }
            auto it = got.find(p.text);
            if (it == got.end()) continue;
            // Links and numbers go in unchanged; other values may be messages themselves and are
            // translated on their own.
            out += p.text == "link" || numeric(p.text) ? it->second : display(it->second);
        }
    }
    return true;
}

bool Translator::lookup(const std::string& text, std::string& out) const {
    const PoCatalog* c = catalog();
    if (!c) return false;
    if (const std::string* s = c->find(text)) {
        out = *s;
        return true;
    }
    std::vector<std::string> numbers;
    const std::string key = withoutNumbers(text, &numbers);
    const std::string* s = numbers.empty() ? nullptr : c->find(key);
    if (!s) return fillBlanks(text, out);
    out.clear();
    for (std::size_t i = 0; i < s->size(); ++i) {
        if ((*s)[i] == '{') {
            std::size_t j = s->find('}', i);
            if (j != std::string::npos && j > i + 1) {
                std::string inner = s->substr(i + 1, j - i - 1);
                if (std::all_of(inner.begin(), inner.end(), digit)) {
                    std::size_t k = static_cast<std::size_t>(std::stoi(inner));
                    // The translation may reorder or repeat the numbers: for "Level 3", "{0}"
                    // becomes "3" wherever it stands. An index beyond the numbers found adds
                    // nothing.
                    if (k < numbers.size()) out += numbers[k];
                    i = j;
                    continue;
                }
            }
        }
        out += (*s)[i];
    }
    return true;
}

std::string Translator::display(const std::string& text) const {
    if (language_ == "en" || text.empty()) return text;
    auto it = shown_.find(text);
    if (it != shown_.end()) return it->second;
    if (shown_.size() > 4096) shown_.clear();  // texts with running numbers come and go
    // translate may come back into display and change the cache; since C++17 the right side runs
    // first, so the slot is made only afterwards. Texts without a translation are remembered too.
    return shown_[text] = translate(text);
}

std::string Translator::translate(const std::string& text) const {
    std::string out;
    if (lookup(text, out)) return out;
    if (text.find('\n') == std::string::npos) return text;
    // A text of several lines built from messages of one line each.
    out.clear();
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start), t;
        out += lookup(line, t) ? t : line;
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

bool Translator::knows(const std::string& text) const {
    if (language_ == "en") return true;
    std::string out;
    if (lookup(text, out)) return true;
    if (text.find('\n') == std::string::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Stricter than translate, which keeps an unknown line as it is: here one non-empty line
        // without a message is enough for false.
        if (!line.empty() && !lookup(line, out)) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace ml
