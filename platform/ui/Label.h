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

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    Color color{1, 1, 1, 1};
    float fontSize = 28;  // reference units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;

private:
    std::string text_;
};

}  // namespace ml
