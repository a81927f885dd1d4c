#pragma once
// The star pictures of the level map: each journey shows the picture of its star count.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"

namespace ml {

class EarnStarScript : public Behaviour {
public:
    std::vector<Ref<Image>> starLevel;   // one per journey
    std::vector<std::string> totalStar;  // pictures for 0, 1, 2 and 3 stars

    void onEnable() override { starCalculate(); }
    void starCalculate();
};

}  // namespace ml
