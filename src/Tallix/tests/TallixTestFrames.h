// WebSocket frames as a browser sends them (masked) and as a server sends
// them (plain), for the stack's WebSocket tests.
#pragma once

#include <cstdint>
#include <string>

namespace TallixTest {

enum FrameOpcodes { TextFrame = 1, BinaryFrame = 2, CloseFrame = 8, PingFrame = 9, PongFrame = 10 };

// A frame of the given opcode; masked as a client's must be, unless told.
inline std::string Frame(int opcode, const std::string& payload, bool masked = true, bool fin = true,
                         uint64_t announced = UINT64_MAX)
{
    const uint64_t length = announced == UINT64_MAX ? payload.size() : announced;
    std::string out;
    out += static_cast<char>((fin ? 0x80 : 0) | opcode);
    const char mask = masked ? static_cast<char>(0x80) : 0;
    if (length < 126) {
        out += static_cast<char>(mask | static_cast<char>(length));
    } else if (length < 65536) {
        out += static_cast<char>(mask | 126);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(length & 0xff);
    } else {
        out += static_cast<char>(mask | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            out += static_cast<char>((length >> shift) & 0xff);
    }
    const unsigned char key[4] = {0x37, 0xfa, 0x21, 0x3d};
    if (masked)
        out.append(reinterpret_cast<const char*>(key), 4);
    for (size_t i = 0; i < payload.size(); ++i)
        out += masked ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i];
    return out;
}

struct ParsedFrame {
    int opcode = -1;
    std::string payload;
};

// Takes the first whole server frame off the front of `bytes`; opcode -1
// when no whole frame is there.
inline ParsedFrame TakeFrame(std::string& bytes)
{
    ParsedFrame frame;
    if (bytes.size() < 2)
        return frame;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    uint64_t length = b[1] & 0x7f;
    size_t at = 2;
    if (length == 126) {
        if (bytes.size() < 4)
            return frame;
        length = (static_cast<uint64_t>(b[2]) << 8) | b[3];
        at = 4;
    } else if (length == 127) {
        if (bytes.size() < 10)
            return frame;
        length = 0;
        for (int i = 0; i < 8; ++i)
            length = (length << 8) | b[2 + i];
        at = 10;
    }
    if (bytes.size() < at + length)
        return frame;
    frame.opcode = b[0] & 0x0f;
    frame.payload = bytes.substr(at, static_cast<size_t>(length));
    bytes.erase(0, at + static_cast<size_t>(length));
    return frame;
}

// The status code of a close frame's payload; 0 for none.
inline int CloseCode(const ParsedFrame& frame)
{
    if (frame.payload.size() < 2)
        return 0;
    return (static_cast<unsigned char>(frame.payload[0]) << 8) | static_cast<unsigned char>(frame.payload[1]);
}

inline std::string UpgradeRequest(const std::string& target, const std::string& extra = std::string())
{
    return "GET " + target +
           " HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
           "Origin: http://127.0.0.1:8080\r\n" +
           extra + "\r\n";
}

} // namespace TallixTest
