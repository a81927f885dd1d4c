/*
 * Adds language buttons to an already built scene and keeps their captions and colours in step
 * with the current language. Taps only change the language through Language; a per-frame poll
 * notices the difference and repaints, so a change made elsewhere shows here too.
 */
#include "scenes/LanguageKeys.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "audio/Sound_Manager.h"
#include "scenes/SceneWiring.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "state/Language.h"

namespace ml {

namespace {

using namespace style;

struct Choice {
    const char* key;
    const char* code;
};
const Choice kChoices[] = {{"langEnBtn", "en"}, {"langHiBtn", "hi"}, {"langUrBtn", "ur"}};

using wiring::comp;
using wiring::onClick;
using wiring::click;

}  // namespace

void LanguageKeys::update() {
    const std::string now = Language::current();
    // Repaints only when the language differs from the last one painted; other frames end here.
    if (now == shown_) return;
    shown_ = now;
    Scene* s = gameObject().scene();
    if (!s) return;
    if (Label* l = comp<Label>(*s, "languageBtn_Text")) l->setText(Language::keyName(now, now));
    for (const Choice& c : kChoices) {
        // Compares text, not pointers, because `now` is a std::string.
        if (Image* i = comp<Image>(*s, c.key)) i->color = now == c.code ? kGo : kQuiet;
        if (Label* l = comp<Label>(*s, std::string(c.key) + "_Text")) l->setText(Language::keyName(c.code, now));
    }
}

// Call after "settingBox" and "trainSelect" exist, since a missing parent gets no buttons. The
// three choices centre at x = -220, 0 and 220; being 200 wide, they leave gaps of 20.
LanguageKeys& LanguageKeys::build(Scene& s) {
    if (GameObject* box = s.findAny("settingBox"))
        buildUi(s, *box, button("languageBtn", at(kBottomRight, {-16, -24}, {176, 90}), "English", kBlue, 28));
    // Above the banner strip that the first visit's country choice shows.
    if (GameObject* page = s.findAny("trainSelect"))
        for (int i = 0; i < 3; ++i)
            buildUi(s, *page,
                    button(kChoices[i].key, at(kBottom, {-220.0f + 220.0f * static_cast<float>(i), -66}, {200, 90}),
                           Language::keyName(kChoices[i].code, Language::current()), kQuiet, 30));
    auto& keys = s.create("LanguageKeys").addComponent<LanguageKeys>();
    Scene* S = &s;
    onClick(s, "languageBtn", [S] {
        click(*S);
        // Reads the language at tap time, so repeated taps keep cycling.
        Language::choose(Language::next(Language::current()));
    });
    for (const Choice& c : kChoices)
        onClick(s, c.key, [S, code = std::string(c.code)] {
            click(*S);
            Language::choose(code);
        });
    return keys;
}

}  // namespace ml
