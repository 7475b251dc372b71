// The ways the drag tests cut one pointer's way into moves, from many small
// steps to a single large one: an object dragged must keep the whole way
// however the moves come.
#pragma once

#include <string>

struct DragSteps
{
    int steps;
    float step;
    std::string name() const { return std::to_string(steps) + " steps of " + std::to_string(step); }
};

inline constexpr DragSteps kDragStepCases[] = {{40, 5}, {10, 20}, {2, 100}, {1, 200}};
