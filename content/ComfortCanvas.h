#pragma once
// Applies the player's comfort choices to the UI of one canvas, at once and while it lives:
//   - text size: every label of the canvas grows to 125 or 150 percent, as far as its box
//     holds the text (a label whose text changes is fitted again);
//   - left hand (`mirrorForLeftHand`, the driving HUD): the elements are mirrored left to right
//     when the scene starts, so the throttle and brake sit under the left thumb; groups
//     without a picture of their own (the HUD root) are mirrored element by element;
//   - calmer motion: panels open and close with a fade only.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ml {

class ComfortCanvas : public Behaviour {
public:
    bool mirrorForLeftHand = false;

    void start() override;
    void update() override;

    // Mirrors a placed element left to right within its parent.
    static void mirror(RectTransform& rt);
    // Mirrors the elements under `root` (see above).
    static void mirrorChildren(GameObject& root);
    // The factor, from 1 up to `wanted`, by which a label of `text` at `size` may grow and
    // still fit `box` (lines 1.18 times the size, glyphs 0.56 of it wide, wrapped at the box's
    // width); a text already taller than its box may grow no taller.
    static float fitScale(const std::string& text, float size, const Rect& box, float wanted);

private:
    struct Tracked {
        Ref<Label> label;
        float baseSize = 0;
        std::string fittedText;
        bool fittedActive = false;
    };
    void scan();
    void fit(Tracked& t) const;
    std::vector<Tracked> labels_;
    int scale_ = 100;
    bool mirrored_ = false;
};

}  // namespace ml
