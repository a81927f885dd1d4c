#pragma once
// Applies the player's comfort choices to the UI of one canvas, at once and while it lives:
//   - text size: the cards, keys and dialogs of the canvas grow with their texts to 125 or 150
//     percent, each as one around its anchor and as far as the screen and its neighbours
//     allow; then every label grows the rest of the way as far as its box holds the text (a
//     label whose text changes is fitted again);
//   - left hand (`mirrorForLeftHand`, the driving HUD): the elements are mirrored left to right
//     when the scene starts, so the throttle and brake sit under the left thumb; groups
//     without a picture of their own (the HUD root) are mirrored element by element;
//   - calmer motion: panels open and close with a fade only;
//   - right to left (`mirrorForRightToLeft`, the menus and dialogs): in a language read from the
//     right every element is mirrored within its parent, so rows and lists run from the right;
//     at once when the language changes (the driving HUD keeps its place).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ml {

class ComfortCanvas : public Behaviour {
public:
    bool mirrorForLeftHand = false;
    // Pairs of elements that trade places after the mirroring, so that they keep their left and
    // right meaning (the LEFT turn key stays the left one of the two).
    std::vector<std::pair<std::string, std::string>> keepOrder;
    bool mirrorForRightToLeft = false;
    // Elements (with all they hold) that keep their left-to-right order.
    std::vector<std::string> keepLeftToRight;

    void start() override;
    void update() override;

    // Mirrors a placed element left to right within its parent.
    static void mirror(RectTransform& rt);
    // Mirrors the elements under `root` (see above).
    static void mirrorChildren(GameObject& root);
    // Mirrors every element under `root`, each within its parent, but those named in `keep`.
    static void mirrorAll(GameObject& root, const std::vector<std::string>& keep);
    // Where a label's text is drawn in its box, near enough: lines 1.18 times the size, centred
    // in the box's height; glyphs 0.56 of the size wide, wrapped at the box's width.
    static Rect inkRect(const std::string& text, float size, TextAlign align, const Rect& box);
    // The factor, from 1 up to `wanted` in steps of 0.05, by which a label of `text` at `size`
    // may grow while its ink stays as tall as its box (or as it was, if taller) and `clear`
    // accepts the ink's new rectangle.
    static float fitScale(const std::string& text, float size, TextAlign align, const Rect& box, float wanted,
                          const std::function<bool(const Rect&)>& clear);

private:
    struct Tracked {
        Ref<Label> label;
        float baseSize = 0;
        std::string fittedText;
        bool fittedActive = false;
    };
    void scan();
    void followLanguage();
    void fit(Tracked& t) const;
    void growGroups();
    void growWithin(GameObject& o, float wanted);
    bool mayGrow(GameObject& o);
    bool fitsAt(GameObject& o, float f);
    Rect designRect(GameObject& o, float& zoom);
    std::vector<Tracked> labels_;
    std::vector<Ref<RectTransform>> grown_;
    Vec2 canvas_{};
    int scale_ = 100;
    bool mirrored_ = false;
    bool rtlMirrored_ = false;
    int generation_ = -1;
};

}  // namespace ml
