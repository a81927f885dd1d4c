/*
 * Chooses one of two sprite lists by country number and writes it over the images, first from the
 * stored train type.
 */
#include "menus/Country_change.h"

#include "platform/Runtime.h"
#include "state/SaveKeys.h"

namespace ml {

Ref<Country_change> Country_change::instance;

void Country_change::awake() {
    if (!instance) instance = this;
}

void Country_change::start() { Country_Change(runtime().store().getInt(SaveKeys::kTrainType)); }

void Country_change::Country_Change(int no) {
    if (no != 1 && no != 2) return;
    const std::vector<std::string>& set = no == 1 ? ind : pak;
    // An image beyond the end of the chosen list keeps its sprite.
    for (std::size_t i = 0; i < imgs.size() && i < set.size(); ++i)
        if (imgs[i]) imgs[i]->sprite = set[i];
    // The other mark is hidden only if this country's mark exists to replace it.
    if (no == 1 && indTickMark) {
        indTickMark->setActive(true);
        if (pakTickMark) pakTickMark->setActive(false);
    }
    if (no == 2 && pakTickMark) {
        pakTickMark->setActive(true);
        if (indTickMark) indTickMark->setActive(false);
    }
}

}  // namespace ml
