/*
 * Prepares a message part for sending. Each content is sealed under its "Content-Type", and when
 * child parts exist they are joined into one new content. The joining takes two passes: the first
 * seals the parts, renders their headers and adds up the exact size, and the second copies
 * everything into a buffer of that size.
 */
#include "body.h"

#include "tags.h"

#include <vector>

namespace Tallix {

Body::Body()
    : Parts(parts_), Cookies(cookies_)
{
}

Body::~Body() = default;

void SealWithContentType(Part& part)
{
    if (!part.Content)
        return;
    if (!part.Headers.Contains(Header::ContentType))
        part.Headers[Header::ContentType] = StringBuffer(part.Content->GuessType());
    const StringBuffer type = part.Headers[Header::ContentType];
    part.Content->Sealed(type);
    part.Type.SetTo(type);
}

void Body::FormatMultipartMessage()
{
    if (parts_.Count == 0) {
        SealWithContentType(*this);
        return;
    }
    const StringBuffer boundary = NewId(nullptr);
    // This replaces any "Content-Type" already set, since the receiver can split the parts only by
    // the boundary used here.
    Headers[Header::ContentType] = StringBuffer("multipart/mixed; boundary=") + boundary;
    const ByteBuffer b = UTF16to8(boundary);

    std::vector<ByteBuffer> blocks;
    // The 8 covers the closing line, 4 bytes before the boundary and 4 after; the 6 added per part
    // covers its opening line. With a 10-byte boundary and one part of 50 header and 100 content
    // bytes, the total is 18 + 166 = 184.
    long long total = b.Length + 8;
    for (int i = 0; i < parts_.Count; ++i) {
        Part& part = *parts_[i];
        // The second pass dereferences every part's content, so a part without one gets an empty
        // one.
        if (!part.Content)
            part.Content.reset(new Tallix::Content());
        // Sealing comes before the headers are written, so that a defaulted "Content-Type" is in
        // the block.
        SealWithContentType(part);
        ByteBuffer block;
        part.Headers.Write(block, 0, true);
        total += block.Length + b.Length + (part.Content->Bytes.Length > 0 ? part.Content->Bytes.Length : 0) + 6;
        blocks.push_back(block);
    }

    ByteBuffer assembled(static_cast<int>(total));
    int at = 0;
    static const unsigned char kOpen[] = {'\r', '\n', '-', '-'};
    static const unsigned char kLineEnd[] = {'\r', '\n'};
    static const unsigned char kClose[] = {'-', '-', '\r', '\n'};
    for (int i = 0; i < parts_.Count; ++i) {
        const Tallix::Content& content = *parts_[i]->Content;
        at += assembled.Write(at, kOpen, 0, 4, false);
        at += assembled.Write(at, b, 0, b.Length, false);
        at += assembled.Write(at, kLineEnd, 0, 2, false);
        at += assembled.Write(at, blocks[i], 0, blocks[i].Length, false);
        if (content.Bytes.Length > 0)
            at += assembled.Write(at, content.Bytes, 0, content.Bytes.Length, false);
    }
    at += assembled.Write(at, kOpen, 0, 4, false);
    at += assembled.Write(at, b, 0, b.Length, false);
    assembled.Write(at, kClose, 0, 4, false);

    Content.reset(new Tallix::Content(static_cast<const unsigned char*>(assembled), assembled.Length));
    Content->Sealed(Tallix::Content::Types::ApplicationOctetStream);
    Type.SetTo(Headers[Header::ContentType]);
}

} // namespace Tallix
