// The state of a contact as the board service reports it: 32 bits passed
// through as received; the suite's consumers read 1, 2 and 3 as down, move
// and up.
#pragma once

#include <cstdint>

enum OBSDK_CONTACT_STATE : int32_t
{
    OBSDK_CONTACT_NONE = 0,
    OBSDK_CONTACT_DOWN = 1,
    OBSDK_CONTACT_MOVE = 2,
    OBSDK_CONTACT_UP = 3
};
