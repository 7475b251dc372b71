// The exit status by which a converter reports a conversion's result to the
// program that started it.
#pragma once

// The process exit status for a result: the low eight bits, which the
// system keeps, or 1 for a failure whose low eight bits are all zero, so
// that no failure reaches the caller as success.
int ExitStatusForResult(int result);
