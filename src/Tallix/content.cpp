#include "content.h"

#include "xmlschema.h"

#include <cstring>

namespace Tallix {

const StringBuffer Content::Types::ApplicationOctetStream("application/octet-stream");
const StringBuffer Content::Types::TextXml("text/xml");
const StringBuffer Content::Types::TextPlain("text/plain");
const StringBuffer Content::Types::ApplicationRdfXml("application/rdf+xml");

Content::Content()
    : length_(0), sealed_(false), Bytes(bytes_), Length(length_), Text(text_), Xml(xml_)
{
}

Content::Content(const unsigned char* bytes, int length)
    : Content()
{
    length_ = length;
    if (length > 0 && bytes)
        bytes_ = ByteBuffer(bytes, 0, length);
}

Content::Content(const unsigned short* text)
    : Content()
{
    text_ = StringBuffer(text);
    length_ = -1;
}

Content::Content(const boost::shared_ptr<XmlDocument>& document)
    : Content()
{
    xml_ = document;
    length_ = -1;
}

Content::Content(const Content& other)
    : Content()
{
    bytes_ = other.bytes_;
    length_ = other.length_;
    text_ = other.text_;
    xml_ = other.xml_;
    sealed_ = other.sealed_;
}

Content::~Content() = default;

namespace {

const icu::UnicodeString kXmlStart(u"<?xml");

bool NamesXml(const StringBuffer& mediaType)
{
    return mediaType.endsWith(icu::UnicodeString(u"/xml")) || mediaType.endsWith(icu::UnicodeString(u"+xml"));
}

} // namespace

const unsigned short* Content::GuessType() const
{
    if (xml_)
        return Types::TextXml;
    if (text_.startsWith(kXmlStart))
        return Types::TextXml;
    if (bytes_.Length > 5 && std::memcmp(static_cast<const char*>(bytes_), "<?xml", 5) == 0)
        return Types::TextXml;
    if (text_.length() > 0)
        return Types::TextPlain;
    return Types::ApplicationOctetStream;
}

void Content::Sealed(const unsigned short* mediaType)
{
    if (sealed_)
        return;
    sealed_ = true;
    if (xml_) {
        bytes_ = XmlSchema::PrintDocUTF8(xml_, true);
        length_ = bytes_.Length;
        text_ = UTF8to16(bytes_);
        return;
    }
    if (text_.length() > 0) {
        bytes_ = UTF16to8(text_);
        length_ = bytes_.Length;
    } else if (bytes_.Length > 0) {
        if (length_ < 1)
            length_ = bytes_.Length;
        text_ = UTF8to16(bytes_);
    } else {
        return;
    }
    // Text that is not valid UTF-16 sealed to no bytes: nothing to parse.
    if (bytes_.Length > 0 && (text_.startsWith(kXmlStart) || NamesXml(StringBuffer(mediaType))))
        xml_ = XmlSchema::NewDoc(bytes_);
}

} // namespace Tallix
