#pragma once
// Swaps the country pictures of the home scene (India or Pakistan) and the tick marks of
// the two country buttons.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"

namespace ml {

class Country_change : public Behaviour {
public:
    static Ref<Country_change> instance;  // the first one created

    std::vector<Ref<Image>> imgs;   // pictures to restyle
    std::vector<std::string> ind;   // India set, same order as imgs
    std::vector<std::string> pak;   // Pakistan set
    Ref<GameObject> indTickMark, pakTickMark;

    void awake() override;
    void start() override;
    // 1 India, 2 Pakistan; any other value changes nothing.
    void Country_Change(int no);
};

}  // namespace ml
