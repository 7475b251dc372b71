// The exit status the converter ends with: the result's low eight bits,
// except that no failure may reach the program that started it as 0.
#include "ConverterExitStatus.h"

#include <gtest/gtest.h>

TEST(InterchangeExitStatus, AFailureWhoseLowByteIsZeroEndsWithOne)
{
    struct Row { const char* label; unsigned result; int status; };
    const Row rows[] = {
        {"success", 0u, 0},
        {"S_FALSE", 1u, 1},
        {"E_FAIL", 0x80004005u, 5},
        {"E_INVALIDARG", 0x80070057u, 87},
        {"a failure ending in 0x00", 0x80040100u, 1},
        {"a failure of only high bits", 0x80000000u, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ExitStatusForResult(static_cast<int>(row.result)), row.status) << row.label;
}
