// Request bodies, the "ids" parameter and stored add-on data reach the JSON
// parser as they come. Any bytes give a value without reading past them;
// what the formatter writes parses back to text that formats the same, and
// every string it writes is free of raw control characters.
#include "FuzzSupport.h"

#include "json.h"

#include <string>

namespace {

bool HasRawControl(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not NUL-terminated: the parser must keep to the given length.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const json::jobject value = json::parse(bytes, 0, static_cast<int>(size));
    const std::string written = value.toString();
    FuzzSupport::Check(!HasRawControl(written), "a control character written raw");
    const std::string again = json::parse(written, 0, -1).toString();
    FuzzSupport::Check(json::parse(again, 0, -1).toString() == again, "formatting is not stable");

    // Reading every kind, and changing a copy, must not fail either. (A
    // container pushed into itself would hold itself: not done here.)
    json::jobject copy = value.slice(0, -1);
    (void)value.boolValue();
    (void)value.intValue();
    (void)value.doubleValue();
    (void)value.stringValue();
    copy.push(json::parse(written, 0, -1));
    copy.splice(0, 1, value);
    (void)copy.join(",");
    return 0;
}
