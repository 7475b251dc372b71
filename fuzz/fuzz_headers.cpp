// Header lists as the request reader fills them and handlers add to them:
// each CR LF-separated record of the input is a header (name before the
// first ':'), added, set, looked up and removed by name, then written as a
// header block. A lone CR or LF from the input must never reach the block,
// where it would start a line of its own.
#include "FuzzSupport.h"

#include "bytebuffer.h"
#include "headers.h"

#include <string>
#include <vector>

using namespace Tallix;

namespace {

bool BreaksLine(const StringBuffer& text)
{
    return text.indexOf(u'\r') >= 0 || text.indexOf(u'\n') >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const std::string input(reinterpret_cast<const char*>(data), size);
    Header::Collection headers;
    size_t start = 0;
    int record = 0;
    while (start <= input.size()) {
        size_t end = input.find("\r\n", start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        const size_t colon = line.find(':');
        const StringBuffer name(line.substr(0, colon).c_str());
        const StringBuffer value(colon == std::string::npos ? "" : line.substr(colon + 1).c_str());
        switch (record++ % 4) {
        case 0:
            headers.AddAnother(Header(name, value));
            break;
        case 1:
            headers[name] = value;
            break;
        case 2:
            if (headers.Contains(name))
                FuzzSupport::Check(static_cast<const Header::Collection&>(headers)[name] == headers[name],
                                   "the two lookups disagree");
            headers.AddAnother(Header(name, value));
            break;
        default:
            if (line.size() % 2)
                headers.Remove(name);
            else
                headers.AddAnother(Header(name, value));
        }
        start = end + 2;
    }

    int kept = 0;
    for (int i = 0; i < headers.Count; ++i)
        kept += !BreaksLine(headers(i).Name) && !BreaksLine(headers(i).Value);
    ByteBuffer block;
    const int written = headers.Write(block, 0, true);
    FuzzSupport::Check(written == block.Length, "the count written differs from the block");
    const std::string bytes(static_cast<const char*>(block), static_cast<size_t>(block.Length));
    // Lines end in CR LF, nothing else: no CR or LF stands on its own.
    int lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            FuzzSupport::Check(i + 1 < bytes.size() && bytes[i + 1] == '\n', "a CR that ends no line");
            ++lines;
            ++i;
        } else {
            FuzzSupport::Check(bytes[i] != '\n', "an LF that ends no line");
        }
    }
    FuzzSupport::Check(lines == kept + 1, "a header block with lines that are no headers");

    // Into a buffer too small: a prefix of the same block.
    ByteBuffer small(7);
    const int cut = headers.Write(small, 0, false);
    FuzzSupport::Check(cut <= 7 && bytes.compare(0, static_cast<size_t>(cut),
                                                 std::string(static_cast<const char*>(small), cut)) == 0,
                       "a cut block is not a prefix of the whole");
    return 0;
}
