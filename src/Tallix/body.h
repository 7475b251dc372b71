// Tallix::Body: the part that a message carries as its request or its
// response, holding the parts of a multipart body and the message's
// cookies besides its own headers and content.
#pragma once

#include "cookie.h"
#include "part.h"

namespace Tallix {

class Body : public Part
{
public:
    Body();
    ~Body() override;

    // Readies the content for sending. Without parts: the content is
    // sealed with its "Content-Type" (defaulted to the guessed type).
    // With parts: they are assembled into one "multipart/mixed" content
    // under a fresh boundary, replacing any content the body had.
    void FormatMultipartMessage();

private:
    Part::Collection parts_;
    Cookie::Collection cookies_;

public:
    Part::Collection& Parts;
    Cookie::Collection& Cookies;
};

// Seals the part's content with its "Content-Type", defaulted to the
// content's guessed type, and sets the part's media type to it.
void SealWithContentType(Part& part);

} // namespace Tallix
