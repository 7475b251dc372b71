/*
 * Incoming bytes collect in one buffer, and m_start marks the first one not yet handed out. One
 * append can complete several frames, so next has to be called until it stops returning
 * FrameReady. Nothing here clears m_malformed, so after one bad frame append ignores its input and
 * next keeps answering Malformed.
 */
#include "FrameReader.h"

#include "Message.h"

#include <QtEndian>

namespace {

qint32 readInt32(const QByteArray& bytes, int at)
{
    return qFromBigEndian<qint32>(bytes.constData() + at);
}

} // namespace

void FrameReader::append(const QByteArray& bytes)
{
    if (m_malformed)
        return;
    if (m_start == m_bytes.size()) {
        m_bytes = bytes;
        m_start = 0;
        return;
    }
    // Drop what has been handed out before the buffer grows further.
    if (m_start > 0) {
        m_bytes.remove(0, m_start);
        m_start = 0;
    }
    m_bytes.append(bytes);
}

FrameReader::Result FrameReader::next(qint32& id, QByteArray& payload)
{
    for (;;) {
        if (m_malformed)
            return Malformed;
        const int available = pendingBytes();
        if (available < 4)
            return NeedMoreBytes;
        const qint32 length = readInt32(m_bytes, m_start);
        // The length counts the id and the payload but not itself, so 4 means an empty payload.
        if (length < 4 || length > kMaximumLength) {
            m_malformed = true;
            m_bytes.clear();
            m_start = 0;
            return Malformed;
        }
        if (available - 4 < length)
            return NeedMoreBytes;
        const qint32 frameId = readInt32(m_bytes, m_start + 4);
        const int payloadStart = m_start + 8;
        // Stepping over the frame before looking at its id lets the loop go on after a skipped
        // one. A length of 10 advances 14 bytes and leaves a payload of 6.
        m_start += 4 + length;
        if (frameId == 0)
            continue;
        payload = m_bytes.mid(payloadStart, length - 4);
        if (frameId == Message::SyncReplyID && !isWellFormedReply(payload)) {
            m_malformed = true;
            m_bytes.clear();
            m_start = 0;
            return Malformed;
        }
        id = frameId;
        return FrameReady;
    }
}

bool FrameReader::isWellFormedReply(const QByteArray& payload)
{
    if (payload.size() < 8)
        return false;
    const qint32 replyId = readInt32(payload, 0);
    const qint32 count = readInt32(payload, 4);
    if (count == 0)
        return replyId == 0 && payload.size() == 8;
    // With a count of 12 the payload must be exactly 20 bytes.
    return count >= 4 && count == payload.size() - 8;
}
