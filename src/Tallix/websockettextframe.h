// Tallix::WebSocketTextFrame: a text turned once into the frame a server
// sends (final, unmasked, one frame), so that an event pushed to many
// connections is converted and framed once rather than once per connection.
#pragma once

#include "stringbuffer.h"

#include <cstddef>
#include <string>

namespace Tallix {

class WebSocketTextFrame
{
public:
    explicit WebSocketTextFrame(const StringBuffer& text);

    // The whole frame: head and payload.
    const std::string& Bytes() const { return bytes_; }
    // The text in UTF-8.
    const unsigned char* Payload() const;
    size_t PayloadLength() const { return bytes_.size() - head_; }

private:
    std::string bytes_;
    size_t head_;
};

} // namespace Tallix
