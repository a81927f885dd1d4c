#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

enum class TextAlign { Left, Center, Right };

// A text label. Changing its text is reported to the event log.
class Label final : public Component {
public:
    Label() = default;
    explicit Label(std::string text, float size = 28) : fontSize(size), text_(std::move(text)) {}

    // The game's own text: what the rules and the event log see.
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // What the player reads: the text in the chosen language (platform/lang/Translator.h).
    std::string shownText() const;
    // The alignment as drawn: `align` means start and end, so a text that reads from the right
    // (its first letter is Urdu) and starts at the left of its box is drawn at the right.
    TextAlign shownAlign() const;
    Color color{1, 1, 1, 1};
    float fontSize = 28;  // reference units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;
    Color backing{0, 0, 0, 0};  // a plate drawn behind the text over its whole box (none when clear)

private:
    std::string text_;
};

}  // namespace ml
