// What a script is told when the page refuses a change it asked for: a Ruby
// RuntimeError, which the script may rescue, saying why. The page has told
// the teacher already.
#pragma once

#include "WinTypes.h"

namespace Scripting {

// Any failure of the change raises: "the page has no room for the change",
// "a pen stroke can hold at most 100000 points", "the page is kept as its
// file holds it", or "the page refused the change".
void raiseIfRefused(HRESULT answer);
// Only the page's own refusals raise; any other failure stays the script's
// to ignore, as it always was.
void raiseIfPageRefused(HRESULT answer);

} // namespace Scripting
