// The board identity that goes with every pen and pen-tray event to a
// movie: an event code, the pointer id, the pointer id's low 8 bits and the
// tool code, written to the movie as the elements "id", "pid", "bid", "tid".
#pragma once

#include <cstdint>

class CBoardIDData {
public:
    CBoardIDData() = default;
    CBoardIDData(int32_t eventCode, int32_t pointer, int32_t board, int32_t tool)
        : id(eventCode), pid(pointer), bid(board), tid(tool) {}

    int32_t id = 0;
    int32_t pid = 0;
    int32_t bid = 0;
    int32_t tid = 0;
};
