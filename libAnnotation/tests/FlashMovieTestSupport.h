// Minimal uncompressed Flash movies for container tests: a header with the
// stage size and, when given, a background-colour tag.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace flashtest {

// background: 0xRRGGBB, or -1 for a movie without a background tag.
inline QByteArray SwfBytes(int width, int height, long background = -1)
{
    const int bits = 16;
    const unsigned values[4] = {0, unsigned(width * 20), 0, unsigned(height * 20)};
    std::vector<bool> stream;
    for (int b = 4; b >= 0; --b)
        stream.push_back((bits >> b) & 1);
    for (unsigned v : values)
        for (int b = bits - 1; b >= 0; --b)
            stream.push_back((v >> b) & 1);
    QByteArray rect((int(stream.size()) + 7) / 8, '\0');
    for (size_t i = 0; i < stream.size(); ++i)
        if (stream[i])
            rect[int(i / 8)] = char(rect[int(i / 8)] | (0x80 >> (i % 8)));
    QByteArray body = rect + QByteArray("\x00\x18\x01\x00", 4);
    if (background >= 0) {
        body.append(QByteArray("\x43\x02", 2));
        body.append(char((background >> 16) & 0xFF));
        body.append(char((background >> 8) & 0xFF));
        body.append(char(background & 0xFF));
    }
    body.append(QByteArray(40, '\0'));
    QByteArray swf("FWS\x0A", 4);
    const int length = 8 + body.size();
    for (int i = 0; i < 4; ++i)
        swf.append(char((length >> (8 * i)) & 0xFF));
    return swf + body;
}

inline QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

inline QString WriteSwf(const QString& path, int width, int height, long background = -1)
{
    return WriteFile(path, SwfBytes(width, height, background));
}

} // namespace flashtest
