// The state of a contact as the board service reports it.
#pragma once

enum OBSDK_CONTACT_STATE
{
    OBSDK_CONTACT_NONE = 0,
    OBSDK_CONTACT_DOWN = 1,
    OBSDK_CONTACT_MOVE = 2,
    OBSDK_CONTACT_UP = 3
};
