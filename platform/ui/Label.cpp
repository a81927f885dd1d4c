/*
 * Stores a label's text and derives from it, at each request, what is drawn and on which side.
 */
#include "platform/ui/Label.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/lang/Translator.h"
#include "platform/ui/TextMetrics.h"

namespace ml {

// Setting the same text again emits nothing; without a scene and runtime the text is only stored.
void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Scene* s = gameObject().scene();
    if (s && s->runtime()) s->runtime()->events().emit("label", {{"name", gameObject().name()}, {"text", text_}});
}

std::string Label::shownText() const { return Translator::current().display(text_); }

TextAlign Label::shownAlign() const {
    // The shown text decides, not the stored one, so a translation can swap the sides.
    if (align == TextAlign::Center || !TextMetrics::readsFromRight(shownText())) return align;
    return align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

}  // namespace ml
