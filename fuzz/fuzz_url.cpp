// URLs as request lines, server start-up and the gallery's site addresses
// bring them: the bytes (UTF-8, or else UTF-16 units) are parsed as one URL
// or two joined, and percent-encoded and decoded. A port is never outside
// 0..65535, a parsed path starts with '/', and decoding undoes encoding.
#include "FuzzSupport.h"

#include "bytebuffer.h"
#include "url.h"

#include <cstring>
#include <vector>

using namespace Tallix;

namespace {

// The text as UTF-8 when it is that, else as little-endian UTF-16 units.
StringBuffer TextOf(const uint8_t* data, size_t size)
{
    const StringBuffer utf8 = UTF8to16(ByteBuffer(data, 0, static_cast<int>(size)));
    if (utf8.length() > 0 || size == 0)
        return utf8;
    std::vector<unsigned short> units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<unsigned short>(data[i] | (data[i + 1] << 8)));
    units.push_back(0);
    return StringBuffer(units.data());
}

void CheckParts(const Url& url)
{
    FuzzSupport::Check(url.Port >= 0 && url.Port <= 65535, "a port outside 0..65535");
    if (url.Scheme != Schemes::Urn) {
        // Empty only when its escapes decode to no UTF-8 at all.
        FuzzSupport::Check(url.Path.length() == 0 || url.Path.charAt(0) == u'/', "a parsed path without its '/'");
        FuzzSupport::Check(url.Resource.length() > 0, "an empty request target");
    }
    FuzzSupport::Check(url.HasScheme || url.Scheme == Schemes::Http, "a scheme that was not written");
}

void CheckCoding(const StringBuffer& text)
{
    const StringBuffer encoded = Url::Encode(text);
    for (int i = 0; i < encoded.length(); ++i)
        FuzzSupport::Check(encoded.charAt(i) > 0x20 && encoded.charAt(i) < 0x7F, "an encoded text that is not plain ASCII");
    if (encoded.length() > 0 || text.length() == 0) {
        const StringBuffer decoded = Url::Decode(encoded);
        FuzzSupport::Check(decoded == text, "decoding does not undo encoding");
    }
    const StringBuffer decoded = Url::Decode(text);
    FuzzSupport::Check(decoded.length() <= text.length(), "decoding made the text longer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const StringBuffer text = TextOf(data, size);
    const Url url(text);
    CheckParts(url);
    const Url copy(url);
    FuzzSupport::Check(copy.Text == url.Text && copy.Path == url.Path && copy.Port == url.Port &&
                           copy.Parameters.Count == url.Parameters.Count,
                       "a copy differs from its URL");

    // Two URLs, split at the first line break, joined both ways.
    const int newline = text.indexOf(u'\n');
    if (newline >= 0) {
        const Url left(StringBuffer(text.tempSubString(0, newline)));
        const Url right(StringBuffer(text.tempSubString(newline + 1)));
        const Url joined = left + right;
        const Url back = right + left;
        FuzzSupport::Check(joined.Port >= 0 && joined.Port <= 65535 && back.Port >= 0 && back.Port <= 65535,
                           "a joined port outside 0..65535");
        FuzzSupport::Check(joined.Resource.startsWith(joined.Path), "a joined request target without its path");
    }
    CheckCoding(text);
    if (url.Scheme == Schemes::File)
        Url::PathFromFileUrl(text);
    return 0;
}
