/*
 * Settles on one of three language codes and passes it to the translator. current() tries the
 * stored code, then the device's tags in their order, then English. choose() must store before it
 * calls apply(), because apply() learns the language by reading the store again through current().
 */
#include "state/Language.h"

#include <cctype>

#include "platform/Device.h"
#include "platform/Runtime.h"
#include "platform/lang/Translator.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {
bool known(const std::string& code) {
    return code == "en" || code == "hi" || code == "ur";
}
}  // namespace

std::string Language::fromDevice(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        std::string primary;
        // Only the part before the first separator counts: "PT_br" gives "pt", which is not known,
        // so the next tag is tried. The cast to unsigned char is needed because tolower() is
        // undefined for negative values.
        for (char c : tag) {
            if (c == '-' || c == '_' || c == '.' || c == '@') break;
            primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (known(primary)) return primary;
    }
    return "";
}

std::string Language::current() {
    if (!Runtime::exists()) return "en";
    const std::string stored = rt().store().getString(SaveKeys::kLanguage);
    if (known(stored)) return stored;
    const std::string device = fromDevice(rt().device().preferredLanguages());
    return device.empty() ? "en" : device;
}

void Language::choose(const std::string& code) {
    if (!known(code) || !Runtime::exists()) return;
    rt().store().setString(SaveKeys::kLanguage, code);
    apply();
}

void Language::apply() {
    Translator& t = Translator::current();
    const std::string lang = current();
    // Stopping when nothing changed lets every scene call this without having its menus laid out
    // again.
    if (lang == t.language()) return;
    t.setLanguage(lang);
    if (Runtime::exists()) rt().ui().invalidate();  // a right-to-left language lays the menus out again
}

std::string Language::next(const std::string& code) {
    // Any code other than "en" and "hi", an unknown one included, leads to "en".
    return code == "en" ? "hi" : code == "hi" ? "ur" : "en";
}

std::string Language::nativeName(const std::string& code) {
    if (code == "hi") return "हिन्दी";
    if (code == "ur") return "اردو";
    return "English";
}

std::string Language::keyName(const std::string& code, const std::string& current) {
    if (current != "en") return nativeName(code);
    return code == "hi" ? "Hindi" : code == "ur" ? "Urdu" : "English";
}

}  // namespace ml
