/*
 * Turns PO text into a list of entries and a table of usable translations. parse goes line by line
 * and remembers which field is open and whether the entry has its msgid and msgstr yet. A complete
 * entry is stored only when the next msgid, a comment or the end of the text closes it, so a
 * string may run over several quoted lines. load puts the path before each fault that parse
 * reports.
 */
#include "platform/lang/PoCatalog.h"

#include <optional>

#include "platform/NamedInputFile.h"

namespace ml {

namespace {

// The text between the quotes of `s` (which starts at its opening quote), unescaped.
bool unquote(const std::string& s, std::string& out) {
    // The size check keeps a lone quote from serving as both ends. Text is appended to `out`
    // without clearing it, so continuation lines join up, and what was read before a fault stays
    // there.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '"') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash right before the closing quote has nothing to escape: in the four characters
        // "a\" the index moves to 3, and 3 + 1 > 3 rejects the text.
        if (++i + 1 > s.size() - 1) return false;
        switch (s[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    return true;
}

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

PoCatalog PoCatalog::parse(const std::string& text, std::vector<std::string>* errors) {
    PoCatalog c;
    Entry cur;
    std::string* field = nullptr;
    bool haveId = false, haveStr = false;
    std::vector<std::string> flags;
    auto fault = [&](int line, const std::string& what) {
        if (errors) errors->push_back(std::to_string(line) + ": " + what);
    };
    // Stores the entry only when it has both parts, and resets the state either way. A repeated
    // msgid replaces the earlier translation in the map, while the list keeps both.
    auto finish = [&] {
        if (haveId && haveStr) {
            cur.flags = flags;
            // The header has an empty msgid, so it stays out of the map and looking up an empty
            // text finds nothing.
            if (!cur.msgid.empty() && !cur.msgstr.empty()) c.map_[cur.msgid] = cur.msgstr;
            c.entries_.push_back(cur);
        }
        cur = Entry{};
        flags.clear();
        field = nullptr;
        haveId = haveStr = false;
    };
    int n = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = trim(text.substr(at, end - at));
        at = end + 1;
        ++n;
        if (line.empty()) continue;
        if (line.rfind("#,", 0) == 0) {
            // Flags stand above their msgid, so a finished entry must be closed first or it would
            // take the next one's flags.
            if (haveStr) finish();
            const std::string list = line.substr(2);
            for (std::size_t from = 0; from < list.size();) {
                std::size_t comma = list.find(',', from);
                if (comma == std::string::npos) comma = list.size();
                flags.push_back(trim(list.substr(from, comma - from)));
                from = comma + 1;
            }
            continue;
        }
        if (line[0] == '#') {
            if (haveStr) finish();
            continue;
        }
        std::string part;
        if (line.rfind("msgid ", 0) == 0) {
            if (haveStr) finish();
            if (haveId) fault(n, "msgid without a msgstr before it; give every msgid its msgstr");
            cur = Entry{};
            cur.line = n;
            haveId = true;
            field = &cur.msgid;
            part = trim(line.substr(6));
        } else if (line.rfind("msgstr ", 0) == 0) {
            if (!haveId || haveStr) {
                fault(n, "msgstr without its msgid; put the msgid line first");
                // With no field open, quoted lines that follow are reported instead of joining the
                // previous string.
                field = nullptr;
                continue;
            }
            haveStr = true;
            field = &cur.msgstr;
            part = trim(line.substr(7));
        } else if (line[0] == '"') {
            if (!field) {
                fault(n, "a quoted line outside any msgid or msgstr");
                continue;
            }
            part = line;
        } else {
            fault(n, "not a PO line (msgctxt and plural forms are not used here): " + line);
            continue;
        }
        if (!unquote(part, *field)) fault(n, "badly quoted text; write it as \"...\" with \\n, \\t, \\\" or \\\\");
    }
    if (haveId && !haveStr) fault(n, "the last msgid has no msgstr");
    // No further line closes the last entry, so it is stored here; one without a msgstr is
    // dropped.
    finish();
    return c;
}

PoCatalog PoCatalog::load(const std::string& path, std::vector<std::string>* errors) {
    std::string why;
    const std::optional<std::string> text = NamedInputFile::read(path, 4 * 1024 * 1024, why);
    if (!text) {
        if (errors) errors->push_back(path + ": not a readable message file");
        return {};
    }
    std::vector<std::string> local;
    PoCatalog c = parse(*text, errors ? &local : nullptr);
    if (errors)
        for (auto& e : local) errors->push_back(path + ":" + e);
    return c;
}

const std::string* PoCatalog::find(const std::string& msgid) const {
    auto it = map_.find(msgid);
    return it == map_.end() ? nullptr : &it->second;
}

}  // namespace ml
