// What the file and persistence routes read of a request besides their
// parameters: the body as text and the host id of a caller that named none.
#pragma once

#include "content.h"
#include "message.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace v1_0_0 {

// The host of a request without a host key; it owns no folder of its own.
inline const char kUnnamedHost[] = "annotation.0";

// The request body's bytes up to the first zero byte (its text when it has
// no bytes); empty without a body.
inline std::string RequestText(const boost::shared_ptr<Tallix::Message>& message)
{
    if (!message || !message->Request || !message->Request->Content)
        return std::string();
    const Tallix::Content& content = *message->Request->Content;
    int length = content.Bytes.Length;
    if (content.Length >= 0 && content.Length < length)
        length = content.Length;
    if (length <= 0) {
        std::string text;
        content.Text.toUTF8String(text);
        return text;
    }
    const char* bytes = content.Bytes;
    const std::string body(bytes, static_cast<size_t>(length));
    return body.substr(0, body.find('\0'));
}

} // namespace v1_0_0
