/*
 * Holds a label's text and emits a "label" event when the text really changes and a runtime can be
 * reached.
 */
#include "platform/ui/Label.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace ml {

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Scene* s = gameObject().scene();
    if (s && s->runtime()) s->runtime()->events().emit("label", {{"name", gameObject().name()}, {"text", text_}});
}

}  // namespace ml
