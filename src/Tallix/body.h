// Tallix::Body: the part that a message carries as its request or its
// response, holding the parts of a multipart body besides its own headers
// and content.
#pragma once

#include "part.h"

namespace Tallix {

class Body : public Part
{
public:
    Body();
    ~Body() override;

private:
    Part::Collection parts_;

public:
    Part::Collection& Parts;
};

} // namespace Tallix
