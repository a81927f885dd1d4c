/*
 * Lists, reads and changes stored settings from the command line, returning 0 on success and 2
 * with a message on err otherwise. Each command checks its argument count before it uses its
 * operands, and set parses a number in full before it touches the store. A write counts as done
 * only when the store reports itself durable, which is why that question follows the setter call.
 * Listing escapes keys and values to keep one entry per line, while get prints the value as it is.
 */
#include "app/SettingsCommand.h"

#include <locale.h>

#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ml {

namespace {

constexpr int kOk = 0;
constexpr int kBad = 2;
constexpr const char* kSettingsUsage = "usage: settings list | settings get KEY | settings set KEY int|float|string VALUE";

// from_chars takes no leading space or plus sign and reports a value out of range, so "+5", " 5"
// and "2147483648" fail. "12abc" parses as 12 but ends early, which the last test refuses.
bool parseInt(const std::string& text, std::int32_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, out, 10);
    return !text.empty() && ec == std::errc() && end == last;
}

// strtod on the C locale, whatever locale the process runs in.
bool parseFloat(const std::string& text, float& out) {
    // strtod would skip leading space, so it is refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // uselocale switches this thread only. The previous locale has to be restored before c is
    // freed, since a locale still in use must not be freed.
    locale_t previous = c ? uselocale(c) : static_cast<locale_t>(0);
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    if (c) {
        uselocale(previous);
        freelocale(c);
    }
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return false;
    // 1e39 is a finite double but above the float maximum of about 3.4e38, so it is refused before
    // the conversion. A text such as 1e999 has already become infinity and failed the test above.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

std::string oneLine(const std::string& s) {
    std::string o;
    o.reserve(s.size());
    for (char ch : s) {
        switch (ch) {
            // The backslash itself is doubled so that a stored backslash followed by n prints
            // differently from a real line break.
            case '\\':
                o += "\\\\";
                break;
            case '\t':
                o += "\\t";
                break;
            case '\n':
                o += "\\n";
                break;
            case '\r':
                o += "\\r";
                break;
            default:
                o += ch;
        }
    }
    return o;
}

}  // namespace

int runSettingsCommand(const std::vector<std::string>& argsIn, SettingsStore& store, std::ostream& out,
                       std::ostream& err) {
    std::vector<std::string> args = argsIn;
    // The leading word is optional: "settings list" and "list" do the same.
    if (!args.empty() && args[0] == "settings") args.erase(args.begin());
    if (args.empty()) {
        err << "settings: a command is missing; " << kSettingsUsage << "\n";
        return kBad;
    }
    const std::string& cmd = args[0];
    if (cmd == "list") {
        if (args.size() != 1) {
            err << "settings list: unexpected argument '" << args[1] << "'; " << kSettingsUsage << "\n";
            return kBad;
        }
        for (const auto& [key, value] : store.entries())
            out << oneLine(key) << '\t' << value.typeName() << '\t' << oneLine(value.text()) << '\n';
        return kOk;
    }
    if (cmd == "get") {
        if (args.size() != 2) {
            err << "settings get: " << (args.size() < 2 ? "KEY is missing" : "unexpected argument '" + args[2] + "'")
                << "; " << kSettingsUsage << "\n";
            return kBad;
        }
        const StoredValue* v = store.find(args[1]);
        if (!v) {
            err << "settings get: no key '" << args[1] << "' is stored (keys are case-sensitive; see settings list)\n";
            return kBad;
        }
        out << v->text() << '\n';
        return kOk;
    }
    if (cmd == "set") {
        if (args.size() < 4) {
            static const char* names[] = {"KEY", "TYPE", "VALUE"};
            // One to three words are present here, so the index runs from 0 to 2: "set volume" has
            // two, and names[1] reports TYPE as missing.
            err << "settings set: " << names[args.size() - 1] << " is missing; " << kSettingsUsage << "\n";
            return kBad;
        }
        if (args.size() > 4) {
            err << "settings set: unexpected argument '" << args[4] << "' (quote a VALUE that has spaces); " << kSettingsUsage
                << "\n";
            return kBad;
        }
        const std::string& key = args[1];
        const std::string& type = args[2];
        const std::string& text = args[3];
        if (key.empty()) {
            err << "settings set: KEY is empty; name the key (see settings list)\n";
            return kBad;
        }
        if (type == "int") {
            std::int32_t v = 0;
            if (!parseInt(text, v)) {
                err << "settings set: VALUE '" << text
                    << "' is not a decimal 32-bit integer (-2147483648 to 2147483647)\n";
                return kBad;
            }
            store.setInt(key, v);
        } else if (type == "float") {
            float v = 0;
            if (!parseFloat(text, v)) {
                err << "settings set: VALUE '" << text
                    << "' is not a finite 32-bit float (write it like 2.5 or -1e3)\n";
                return kBad;
            }
            store.setFloat(key, v);
        } else if (type == "string") {
            store.setString(key, text);
        } else {
            err << "settings set: TYPE '" << type << "' is not int, float or string\n";
            return kBad;
        }
        if (!store.durable()) {
            // A one-shot command has no "next change" to retry with: nothing was saved.
            const std::string why =
                store.problems().empty() ? "the store did not take the write" : store.problems().back().reason;
            err << "settings set: nothing was saved: " << why << "\n";
            return kBad;
        }
        return kOk;
    }
    err << "settings: unknown command '" << cmd << "'; " << kSettingsUsage << "\n";
    return kBad;
}

}  // namespace ml
