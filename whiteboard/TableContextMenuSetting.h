// What the table layer tells the view about the selected cells when it asks
// for the table context menu: which entries the cells allow.
#pragma once

#include <cstdint>

struct stTABLE_CONTEXTMENUSETTING {
    bool bCanMerge = false;
    bool bCanDeleteRow = false;
    bool bCanDeleteColumn = false;
    bool bCanInsertRow = false;
    bool bCanInsertColumn = false;
    bool bCanSplit = false;
    bool bCanRemoveCells = false;
    // The selected cells: 1 all shown, 2 all shaded, 3 mixed, 0 otherwise.
    int32_t nShowState = 0;
    // The state of the Flash content of the selected cells.
    bool bFlashContent1 = false;
    bool bFlashContent2 = false;
    bool bFlashContent3 = false;
    bool bCanSameHeight = false;
    bool bCanSameWidth = false;
};
