#include "websockettextframe.h"

#include "bytebuffer.h"

namespace Tallix {

namespace {

const unsigned char kFinalText = 0x81;

// The head of an unmasked frame of `length` payload bytes (RFC 6455 5.2).
std::string HeadFor(size_t length)
{
    std::string head(1, static_cast<char>(kFinalText));
    if (length < 126) {
        head += static_cast<char>(length);
        return head;
    }
    const int bytes = length <= 0xffff ? 2 : 8;
    head += static_cast<char>(bytes == 2 ? 126 : 127);
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        head += static_cast<char>((static_cast<unsigned long long>(length) >> shift) & 0xff);
    return head;
}

} // namespace

WebSocketTextFrame::WebSocketTextFrame(const StringBuffer& text)
{
    const ByteBuffer utf8 = UTF16to8(text);
    const size_t length = utf8.Length > 0 ? static_cast<size_t>(utf8.Length) : 0;
    bytes_ = HeadFor(length);
    head_ = bytes_.size();
    if (length > 0)
        bytes_.append(reinterpret_cast<const char*>(static_cast<const unsigned char*>(utf8)), length);
}

const unsigned char* WebSocketTextFrame::Payload() const
{
    return reinterpret_cast<const unsigned char*>(bytes_.data()) + head_;
}

} // namespace Tallix
