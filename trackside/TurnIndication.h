#pragma once
// Animates a turn sign: cycles its arrow pictures, or flashes its border green
// and black, every 0.5 s from 5 s after the scene starts.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/render/MeshRenderer.h"

namespace ml {

class TurnIndication : public Behaviour {
public:
    enum class MyEnum { Border = 0, Arrow = 1 };

    std::vector<std::string> tIndicators;  // texture names
    MyEnum indicator = MyEnum::Border;

    void start() override;
    void IndicateTurn();

    int getCounter() const { return counter; }
    const Material& getMat() const { return mat; }

private:
    Material mat;
    int counter = 0;
};

}  // namespace ml
