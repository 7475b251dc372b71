/*
 * Folds a result into an exit status: 0x80070002 gives 2, 0x80070100 gives 1.
 */
#include "ConverterExitStatus.h"

int ExitStatusForResult(int result)
{
    if (result == 0)
        return 0;
    const int low = result & 0xFF;
    return low != 0 ? low : 1;
}
