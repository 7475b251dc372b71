// The process keeps every save problem it is told of until a caller takes
// them. An input's are its own: left there, they would grow from input to
// input, and libFuzzer answers an input that leaves more allocations than
// it frees by running it again and searching the whole heap for leaks.
#pragma once

#include "GlobalFileSaveErrorInfo.h"

namespace FuzzSupport {

// Drops the save problems an input met when it ends.
struct ForgetSaveProblems {
    ForgetSaveProblems() = default;
    ForgetSaveProblems(const ForgetSaveProblems&) = delete;
    ForgetSaveProblems& operator=(const ForgetSaveProblems&) = delete;
    ~ForgetSaveProblems() { CGlobalFileSaveErrorInfo::Clear(); }
};

} // namespace FuzzSupport
