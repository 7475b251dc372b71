#include "body.h"

namespace Tallix {

Body::Body()
    : Parts(parts_)
{
}

Body::~Body() = default;

} // namespace Tallix
