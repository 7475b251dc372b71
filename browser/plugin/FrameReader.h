// Cuts the bytes that arrive from a peer into frames (a big-endian length,
// then the id and the payload). A frame that has only partly arrived waits
// for the rest; a length that cannot be right, or a reply frame whose parts
// do not add up, makes the stream malformed, and nothing more is read.
#pragma once

#include <QByteArray>

class FrameReader
{
public:
    enum Result
    {
        FrameReady,
        NeedMoreBytes,
        Malformed
    };

    // No frame of the protocol comes near this; a longer one is refused
    // before its bytes are waited for.
    static constexpr qint32 kMaximumLength = 64 * 1024 * 1024;

    void append(const QByteArray& bytes);
    // The next complete frame. Frames with id 0 are skipped whole.
    Result next(qint32& id, QByteArray& payload);

    bool isMalformed() const { return m_malformed; }
    // Bytes received and not yet handed out as frames.
    int pendingBytes() const { return m_bytes.size() - m_start; }

    // A reply frame's payload: reply id, a byte count n and n bytes, where
    // n is 0 only for the empty reply (reply id 0) and else holds at least
    // the reply message's own id.
    static bool isWellFormedReply(const QByteArray& payload);

private:
    QByteArray m_bytes;
    int m_start = 0;
    bool m_malformed = false;
};
