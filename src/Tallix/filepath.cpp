#include "filepath.h"

#include "bytebuffer.h"

namespace Tallix {

namespace {

const char* Utf8OrEmpty(const ByteBuffer& bytes)
{
    const char* text = bytes;
    return text ? text : "";
}

} // namespace

FilePath::FilePath(const unsigned short* text)
    : boost::filesystem::path(Utf8OrEmpty(UTF16to8(text)))
{
}

FilePath::FilePath(const StringBuffer& text)
    : FilePath(static_cast<const unsigned short*>(text))
{
}

FilePath::operator StringBuffer() const
{
    return UTF8to16(string().c_str(), 0, -1);
}

} // namespace Tallix
