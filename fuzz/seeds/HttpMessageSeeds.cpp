// Seeds of the HTTP reader's and the WebSocket channel's harnesses:
// requests and answers with header blocks, cookies and multipart bodies as
// the stack writes them, and frames as a WebSocket client library masks
// them.
#include "SeedCorpus.h"

#include "body.h"
#include "bytebuffer.h"
#include "cookie.h"
#include "headers.h"

#include <wslay/wslay.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Tallix;

namespace {

using seeds::Bytes;
using seeds::Write;

// Builds byte streams for fuzz_httpreader and fuzz_websocket from header blocks, cookies and
// multipart bodies made by the stack's own classes, and from literal text where the framing must
// be wrong. Block turns a header collection into bytes, and ClientFrames has wslay produce masked
// client frames. WriteHttpMessageSeeds puts the leading control bytes in front and joins the
// pieces. The upgrade requests and frames are shared by both harnesses.
std::string Block(const Header::Collection& headers)
{
    ByteBuffer block;
    headers.Write(block, 0, true);
    return Bytes(block);
}

// Frames of a client context, masked, one after the other.
struct ClientFrames {
    // Make appends to this and does not clear it, so a second call on the same object would return
    // the earlier frames too.
    std::string out;

    // Static because wslay takes plain function pointers; self is the object given to client_init.
    // Returning the full length tells the library that nothing is left to send.
    static ssize_t Send(wslay_event_context_ptr, const uint8_t* data, size_t length, int, void* self)
    {
        static_cast<ClientFrames*>(self)->out.append(reinterpret_cast<const char*>(data), length);
        return static_cast<ssize_t>(length);
    }
    static int Mask(wslay_event_context_ptr, uint8_t* buffer, size_t length, void*)
    {
        // A fixed mask instead of a random one keeps the seeds the same on each run. A four-byte
        // key becomes 5a 5b 5c 5d.
        for (size_t i = 0; i < length; ++i)
            buffer[i] = static_cast<uint8_t>(0x5a + i);
        return 0;
    }

    std::string Make(const std::vector<std::pair<uint8_t, std::string>>& messages)
    {
        wslay_event_callbacks callbacks = {nullptr, &ClientFrames::Send, &ClientFrames::Mask, nullptr, nullptr,
                                           nullptr, nullptr};
        wslay_event_context_ptr context = nullptr;
        // On failure the frames are empty, and the seeds built from them hold only what comes
        // before the frames.
        if (wslay_event_context_client_init(&context, &callbacks, this) != 0)
            return std::string();
        // wslay accepts no message once a close has been queued, so a close must be the last in
        // the list.
        for (const auto& m : messages) {
            wslay_event_msg message = {m.first, reinterpret_cast<const uint8_t*>(m.second.data()), m.second.size()};
            wslay_event_queue_msg(context, &message);
        }
        // The library calls Send from within this call, so out is filled before the context is
        // freed.
        wslay_event_send(context);
        wslay_event_context_free(context);
        return out;
    }
};

void WriteHttpMessageSeeds()
{
    // Requests, each after a mode byte (even: requests) and a piece size.
    Header::Collection headers;
    headers[Header::Host] = StringBuffer("127.0.0.1:25899");
    headers[Header::ContentType] = StringBuffer("text/plain");
    // Must equal the length of hello, the body below, so that the GET after it starts exactly
    // where the body ends.
    headers[Header::ContentLength] = StringBuffer("5");
    Cookie::Collection cookies;
    cookies[U16(u"session")]->Value = StringBuffer("42");
    // The cookies are written into the headers before Block turns these into bytes, or they would
    // be missing from the request.
    cookies.Write(Header::Cookie, headers);
    // The leading zero byte survives only because the length 2 is given. Here the mode is 0 and
    // the piece size 5.
    Write("fuzz_httpreader", "post.txt",
          std::string("\x00\x05", 2) + "POST /addons/page?x=1 HTTP/1.1\r\n" + Block(headers) + "hello" +
              "GET / HTTP/1.1\r\n\r\n");

    Body form;
    for (const char16_t* text : {u"first part", u"<?xml version=\"1.0\"?><a/>"}) {
        boost::shared_ptr<Part> part(new Part);
        part->Content.reset(new Content(U16(text)));
        part->Headers[Header::ContentDisposition] = StringBuffer("form-data; name=\"f\"; filename=\"a.txt\"");
        form.Parts.Add(part);
    }
    // This has to run before the next line, which takes the length from form.Content, and before
    // Block writes the headers.
    form.FormatMultipartMessage();
    form.Headers[Header::ContentLength] = StringBuffer(std::to_string(form.Content->Bytes.Length).c_str());
    Write("fuzz_httpreader", "multipart.txt",
          std::string("\x00\x61", 2) + "PUT /upload HTTP/1.1\r\n" + Block(form.Headers) + Bytes(form.Content->Bytes));

    // Chunk sizes are hexadecimal: 5 covers Hello and A covers the ten digits. The first chunk
    // carries an extension, and a trailer follows the final chunk of size 0.
    Write("fuzz_httpreader", "chunked.txt",
          std::string("\x00\x00", 2) +
              "POST /c HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nHello\r\nA\r\n0123456789\r\n0\r\n"
              "X-Trailer: t\r\n\r\n");

    // Answers to the two requests the harness sends first (odd mode byte).
    Header::Collection answer;
    answer[Header::ContentType] = StringBuffer("text/xml");
    // The four bytes are the body <a/>, right after which the second answer starts.
    answer[Header::ContentLength] = StringBuffer("4");
    Cookie::Collection set;
    // The blank inside the value tries how the cookie writer and the reader treat it.
    set[U16(u"id")]->Value = StringBuffer("a b");
    set[U16(u"id")]->MaxAge = 60;
    set.Write(Header::SetCookie, answer);
    Write("fuzz_httpreader", "answers.txt",
          std::string("\x01\x03", 2) + "HTTP/1.1 200 OK\r\n" + Block(answer) + "<a/>" +
              "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");

    // Framing the reader refuses with a status before the close, and what
    // it must not read as a request of its own.
    const std::pair<const char*, std::string> refused[] = {
        {"nolength.txt", "POST /undomanager/undo/ HTTP/1.1\r\n\r\nGET /next HTTP/1.1\r\n\r\n"},
        {"twolengths.txt",
         "POST / HTTP/1.1\r\nContent-Length: 4\r\ncontent-length: 40\r\n\r\nabcdGET /smuggled HTTP/1.1\r\n\r\n"},
        {"lengthandchunks.txt",
         "POST / HTTP/1.1\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\nGET /s HTTP/1.1\r\n\r\n"},
        {"negativelength.txt", "PUT / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"},
        {"badchunk.txt", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2x\r\nab\r\n0\r\n\r\n"},
        {"http10.txt", "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"},
        {"close.txt", "GET /a HTTP/1.1\r\nConnection: keep-alive, Close\r\n\r\nGET /b HTTP/1.1\r\n\r\n"},
        {"zerobyte.txt", "GET /index.html%00.png HTTP/1.1\r\n\r\n"},
        {"longurl.txt", "GET /" + std::string(9000, 'u') + " HTTP/1.1\r\n\r\n"},
        {"longheader.txt", "GET / HTTP/1.1\r\nX-Long: " + std::string(9000, 'l') + "\r\n\r\n"},
        {"garbage.txt", "GARBAGE LINE\r\n\r\n"},
    };
    // Each of these runs as a request, mode 0, with a piece size of 17. In twolengths.txt, a
    // reader that takes the length 4 sees abcd as the body and GET /smuggled as a new request,
    // while one that takes 40 swallows all of it as body.
    for (const auto& seed : refused)
        Write("fuzz_httpreader", seed.first, std::string("\x00\x11", 2) + seed.second);

    // The blank line ends the request, so the frames appended below start directly after it.
    const std::string upgrade =
        "GET /events/ab12/ HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: http://127.0.0.1\r\n\r\n";
    // The text of 300 bytes is over the 125 that fit the short length field, so its frame needs
    // the 16-bit one. The close payload 03 e8 is status 1000, a normal closure.
    ClientFrames texts;
    const std::string frames =
        texts.Make({{WSLAY_TEXT_FRAME, "hello"}, {WSLAY_PING, "p"}, {WSLAY_TEXT_FRAME, std::string(300, 'x')},
                    {WSLAY_BINARY_FRAME, "\x01\x02"}, {WSLAY_CONNECTION_CLOSE, "\x03\xe8"}});
    Write("fuzz_httpreader", "websocket.txt", std::string("\x00\x07", 2) + upgrade + frames);
    // This seed has the frames without an upgrade request, while the next puts the request before
    // them.
    Write("fuzz_websocket", "frames.bin", std::string("\x08", 1) + frames);
    Write("fuzz_websocket", "upgrade.bin", std::string("\x01", 1) + upgrade + frames);
    // An upgrade of another page, which the harness's check refuses.
    const std::string foreign =
        "GET /events/ab12/ HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: http://evil.example\r\n\r\n";
    // The foreign request differs from upgrade only in its Origin, and the same frames follow, so
    // there are still bytes to deal with after the refusal.
    Write("fuzz_websocket", "foreign.bin", std::string("\x01", 1) + foreign + frames);
    Write("fuzz_httpreader", "foreignupgrade.txt", std::string("\x00\x07", 2) + foreign + frames);
}

const seeds::SeedWriter registration(&WriteHttpMessageSeeds);

} // namespace
