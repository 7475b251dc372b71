// Runtime helpers of the Tallix runtime that reach outside the process.
#pragma once

#include "stringbuffer.h"

namespace Tallix {
namespace Helpers {

// Starting programs is not done on this platform: returns -1.
int Launch(const unsigned short* path, int option);
// No application folder is known on this platform: returns the empty text.
StringBuffer GetApplicationDirectory();

} // namespace Helpers
} // namespace Tallix
