#include "part.h"

#include "xmlschema.h"

namespace Tallix {

int seekcrlf(const ByteBuffer& buffer, int start, int end)
{
    const unsigned char* bytes = buffer;
    if (end > buffer.Length)
        end = buffer.Length;
    for (int i = start < 0 ? 0 : start; i + 1 < end; ++i) {
        if (bytes[i] == '\r' && bytes[i + 1] == '\n')
            return i;
    }
    return -1;
}

Part::Part()
    : Content(content_), Headers(headers_), Type(type_)
{
}

Part::Part(const ByteBuffer& buffer, int& position, int end)
    : Part()
{
    const unsigned char* bytes = buffer;
    while (position < end) {
        const int cr = seekcrlf(buffer, position, end);
        if (cr < 0)
            return;
        if (cr == position) {
            position += 2;
            return;
        }
        int colon = position;
        while (colon < cr && bytes[colon] != ':')
            ++colon;
        if (colon == cr)
            return;
        Header header;
        header.Name = UTF8to16(bytes, position, colon - position);
        header.Value = UTF8to16(bytes, colon + 1, cr - colon - 1);
        header.Value.trim();
        Headers.AddAnother(header);
        position = cr + 2;
    }
}

Part::~Part() = default;

bool Part::IsXml() const
{
    return content_ && content_->Xml && XmlSchema::DocumentElement(content_->Xml) != nullptr;
}

Part::Collection::Collection()
    : Count(count_), count_(0)
{
}

Part::Collection::~Collection() = default;

int Part::Collection::Add(boost::shared_ptr<Part>& part)
{
    push_back(part);
    count_ = static_cast<int>(size());
    return count_ - 1;
}

boost::shared_ptr<Part> Part::Collection::operator[](int index) const
{
    if (index < 0 || index >= count_)
        return boost::shared_ptr<Part>();
    return at(index);
}

int Part::Collection::RemoveAt(int index)
{
    if (index >= 0 && index < count_) {
        erase(begin() + index);
        count_ = static_cast<int>(size());
    }
    return count_;
}

void Part::Collection::Clear()
{
    clear();
    count_ = 0;
}

} // namespace Tallix
