// Tallix::Content: the body of one HTTP message or message part, held as
// bytes, as UTF-16 text and, for XML, as a parsed document; and the media
// type constants of the stack.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

namespace Tallix {

class XmlDocument;

class Content
{
public:
    struct Types {
        static const StringBuffer ApplicationOctetStream;
        static const StringBuffer TextXml;
        static const StringBuffer TextPlain;
        static const StringBuffer ApplicationRdfXml;
    };

    Content();
    // A negative length is kept as given: the size is not known yet.
    Content(const unsigned char* bytes, int length);
    explicit Content(const unsigned short* text);
    // Shares the document; the pointer may be empty.
    explicit Content(const boost::shared_ptr<XmlDocument>& document);
    Content(const Content& other);
    Content& operator=(const Content&) = delete;
    ~Content();

    // One of the Types constants, chosen from what the content holds.
    const unsigned short* GuessType() const;
    // Makes the bytes, the text and the document agree, once: the first
    // call converts, later ones do nothing. `mediaType` (the body's
    // Content-Type) decides whether text that is not marked as XML by its
    // first characters is parsed.
    void Sealed(const unsigned short* mediaType);

private:
    ByteBuffer bytes_;
    int length_;
    StringBuffer text_;
    boost::shared_ptr<XmlDocument> xml_;
    bool sealed_;

public:
    ByteBuffer& Bytes;
    int& Length;
    StringBuffer& Text;
    boost::shared_ptr<XmlDocument>& Xml;
};

} // namespace Tallix
