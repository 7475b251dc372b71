// The start shared by the harnesses that make page objects: a Qt
// application, every object kind registered, and a temporary folder of the
// harness's own that is the program's temporary folder too (objects that
// unpack media use it, and only it).
#pragma once

#include "AnnotationKinds.h"
#include "FuzzSupport.h"
#include "orvelfileutils.h"

#include <cstdlib>
#include <string>

namespace FuzzSupport {

inline std::string StartObjectHarness(const char* stem)
{
    EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    const std::string temporary = MakeTempFolder(stem);
    setenv("TMPDIR", temporary.c_str(), 1);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temporary.c_str())));
    return temporary;
}

} // namespace FuzzSupport
