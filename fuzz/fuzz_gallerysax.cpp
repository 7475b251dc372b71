// The gallery's SAX reader over a downloaded manifest, pack or language
// file: the bytes are read with a handler that decodes every name,
// attribute and text slice as the gallery's handlers do, and checks that
// each slice and position lies inside the input. No file may be opened.
#include "FuzzSupport.h"

#include "ORVELSax.h"

#include <cstdint>
#include <vector>

namespace {

class Decoder : public ORVELSaxContentHandler
{
public:
    Decoder(const char* data, uint32_t length) : m_data(data), m_length(length) {}

    int startElement(const ORVELSaxString& uri, const ORVELSaxString& local, const ORVELSaxString& name,
                     const ORVELSaxAttributes& attributes, const ORVELSaxString& text, uint32_t position,
                     uint32_t length) override
    {
        FuzzSupport::Check(!uri && local == name, "namespace and local name as the reader gives them");
        Inside(name);
        Inside(text);
        Positioned(position, length);
        FuzzSupport::Check(attributes.count < attributes.capacity, "attribute count within the list");
        for (uint32_t i = 0; i < attributes.count; ++i) {
            Inside(attributes.qNames[i]);
            Inside(attributes.values[i]);
            attributes.values[i].value();
            attributes.GetValue(attributes.qNames[i]);
        }
        name.text();
        text.value();
        return 0;
    }
    int endElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& name, uint32_t position,
                   uint32_t length) override
    {
        Inside(name);
        Positioned(position, length);
        name.value();
        return 0;
    }

private:
    void Inside(const ORVELSaxString& slice)
    {
        if (!slice)
            return;
        FuzzSupport::Check(slice.data >= m_data && slice.length <= m_length &&
                               static_cast<uint32_t>(slice.data - m_data) <= m_length - slice.length,
                           "slice inside the input");
    }
    void Positioned(uint32_t position, uint32_t length)
    {
        FuzzSupport::Check(length == m_length && position <= m_length, "position inside the input");
    }

    const char* m_data;
    uint32_t m_length;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    // A block of exactly the input's size: one byte read past it is caught.
    std::vector<char> bytes(data, data + size);
    const char* begin = bytes.empty() ? nullptr : bytes.data();
    Decoder decoder(begin, static_cast<uint32_t>(size));
    const HRESULT result = ORVELSax::ReadXml(begin, static_cast<uint32_t>(size), &decoder);
    FuzzSupport::Check(result == S_OK || result == E_FAIL, "the reader answers success or failure");
    return 0;
}
