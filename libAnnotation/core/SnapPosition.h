// Where a snap rectangle sits beside its owner: 0 not placed, 1 left,
// 2 right, 3 below; only the left and right sides take part in snapping.
#pragma once

enum E_POSITION : int {
    E_POSITION_NONE = 0,
    E_POSITION_LEFT = 1,
    E_POSITION_RIGHT = 2,
    E_POSITION_BELOW = 3
};
