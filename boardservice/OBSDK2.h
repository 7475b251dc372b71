// The board service client as the contact consumers see it: for now only
// the mapping from pointer ids to board numbers.
#pragma once

class COBSDK2
{
public:
    // The board a pointer belongs to: the low 8 bits of its id.
    int OBSDKGetBoardNumberFromPointerID(int pointerId) const { return pointerId & 0xFF; }
};
