// Tallix::MediaType: a media-type text taken apart (type, '/', subtype,
// then parameters after ';'), and the choice of the file in which a
// received body part is stored.
#pragma once

#include "stringbuffer.h"
#include "xmllists.h"

namespace Tallix {

class MediaType
{
public:
    // application/octet-stream.
    MediaType();
    explicit MediaType(const unsigned short* text);

    // Replaces every part but the parameters, which it appends to.
    void SetTo(const unsigned short* text);

    // The path, in `folder`, of the file for a part with this disposition
    // and media type: the disposition's file name made safe, or "download"
    // with an extension for the type. An existing file is never chosen:
    // a number in parentheses goes before the extension instead. Nothing
    // is created.
    static StringBuffer SuggestFileName(const unsigned short* disposition, const unsigned short* mediaType,
                                        const unsigned short* folder);

    StringBuffer Value;
    StringBuffer Essence;
    StringBuffer Type;
    StringBuffer Subtype;
    bool IsXml;
    StringList Parameters;
};

} // namespace Tallix
