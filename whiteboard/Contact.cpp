#include "Contact.h"

namespace WhiteboardPage {

// Constant-initialised, so it is ready before any list of any unit exists.
constexpr Contact BAD_CONTACT(-1.0f, -1.0f, -1, 0, 0, ContactHover);

} // namespace WhiteboardPage
