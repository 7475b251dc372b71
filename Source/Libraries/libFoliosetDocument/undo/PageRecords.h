// The records of multiple-page deletes and moves, shared between their
// maker, the page list controller and the undo history.
#pragma once

#include <cstdint>

#include "DocumentTypes.h"

struct PageDeleteRecord {
    // The group the page is in.
    tagGROUPID group;
    PAGE_ID page;
    // The page's place in its group (in the whole document for an empty
    // group), written just before the page leaves the group.
    uint32_t index = 0;
};

struct MoveMultiplePageRecord {
    tagGROUPID sourceGroup;
    tagGROUPID destinationGroup;
    PAGE_ID page;
    // The page's place in its source group; -1 when it was not there.
    int32_t sourceIndex = 0;
    // Negative puts the page at the last place of the page order.
    int32_t destinationIndex = 0;
};
