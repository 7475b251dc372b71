/*
 * Moves one frame at a time through a socket, with a single counter that spans the length word and
 * the message bytes. The writer fills the length word from its buffer up front; the reader
 * collects it first and then allocates a buffer of that size. Both resume from the counter after a
 * partial transfer or a would-block, and after a complete frame a Reset is needed before the
 * reader takes the next one.
 */
#include "MessageBufferProcessor.h"

#include "ErrorLogger.h"
#include "ExceptionBase.h"
#include "SocketBase.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

namespace {

// Maps a socket transfer's result: would block, moved bytes, or a throw.
int TransferResult(int result, int error)
{
    if (result > 0)
        return MessageBufferProcessorIntf::PROCESS_PROGRESS;
    if (result == 0)
        throw CSocketLibException(0);
    if (error == EAGAIN || error == EWOULDBLOCK)
        return MessageBufferProcessorIntf::PROCESS_WOULD_BLOCK;
    throw CSystemException(error);
}

} // namespace

MessageBufferProcessorIntf::~MessageBufferProcessorIntf() = default;

void CMessageBufferProcessorBase::Reset()
{
    m_buffer = nullptr;
    m_processed = 0;
    for (unsigned char& byte : m_lengthWord)
        byte = 0;
}

void CMessageBufferProcessorBase::GetMessageBuffer(CSmartPointer<MessageBufferIntf>* out)
{
    *out = m_buffer;
}

// There must be bytes left to move: a count of 0 could make the socket return 0, which is taken
// for a closed connection. Both Process methods ensure this by returning early for a complete
// frame.
int CMessageBufferProcessorBase::Transfer(CSocketBase* socket, bool reading, uint32_t maxChunk)
{
    char* at;
    uint32_t count;
    if (m_processed < 4) {
        at = reinterpret_cast<char*>(m_lengthWord) + m_processed;
        count = static_cast<uint32_t>(4 - m_processed);
    } else {
        char* data = nullptr;
        uint32_t size = 0;
        m_buffer->GetInternalBuffer(&data, &size);
        const uint32_t done = static_cast<uint32_t>(m_processed - 4);
        at = data + done;
        // With 100000 message bytes and a chunk of 65536, the first write offers 65536 bytes and,
        // if all are taken, the next offers 34464.
        count = std::min(size - done, maxChunk);
    }
    int result;
    int error;
    do {
        result = reading ? socket->Read(at, static_cast<int>(count)) : socket->Write(at, static_cast<int>(count));
        // Saved at once, before another call can change errno.
        error = errno;
    } while (result < 0 && error == EINTR);
    const int outcome = TransferResult(result, error);
    if (outcome == PROCESS_PROGRESS)
        m_processed += result;
    return outcome;
}

uint32_t CMessageBufferProcessorBase::LengthWordValue() const
{
    // Widened before shifting, since a byte of 128 or more shifted by 24 would overflow int. Bytes
    // 0, 0, 1, 2 give 258.
    return (uint32_t(m_lengthWord[0]) << 24) | (uint32_t(m_lengthWord[1]) << 16) | (uint32_t(m_lengthWord[2]) << 8) |
           uint32_t(m_lengthWord[3]);
}

void CMessageBufferWriter::Create(CSmartPointer<MessageBufferProcessorIntf>* out)
{
    *out = new CMessageBufferWriter;
}

void CMessageBufferWriter::SetMessageBuffer(MessageBufferIntf* buffer)
{
    Reset();
    m_buffer = buffer;
    const uint32_t size = buffer ? buffer->GetBufferSize() : 0;
    m_lengthWord[0] = static_cast<unsigned char>(size >> 24);
    m_lengthWord[1] = static_cast<unsigned char>(size >> 16);
    m_lengthWord[2] = static_cast<unsigned char>(size >> 8);
    m_lengthWord[3] = static_cast<unsigned char>(size);
}

bool CMessageBufferWriter::HasMessageBeenProcessed()
{
    if (m_buffer)
        return m_processed == int64_t(m_buffer->GetBufferSize()) + 4;
    // Without a buffer the idle state counts as processed, which tells the sender that it may load
    // the next one.
    return m_processed == 0 || m_processed == 4;
}

int CMessageBufferWriter::Process(CSocketBase* socket)
{
    if (HasMessageBeenProcessed())
        return PROCESS_PROGRESS;
    return Transfer(socket, false, MAX_WRITE_CHUNK);
}

void CMessageBufferReader::Create(CSmartPointer<MessageBufferProcessorIntf>* out)
{
    *out = new CMessageBufferReader;
}

bool CMessageBufferReader::HasMessageBeenProcessed()
{
    if (m_buffer)
        return m_processed == int64_t(m_buffer->GetBufferSize()) + 4;
    return m_processed == 4;
}

void CMessageBufferReader::MakeBuffer()
{
    const uint32_t size = LengthWordValue();
    // Checked before allocating, because the length comes from the peer.
    if (size > MAX_FRAME_LENGTH) {
        LogError("CMessageBufferReader::Process: Frame of %u bytes is longer than the limit of %u bytes.", size,
                 MAX_FRAME_LENGTH);
        throw CSocketLibException(0);
    }
    try {
        CMessageBuffer::Create(&m_buffer, size, nullptr);
    } catch (const std::bad_alloc&) {
        LogError("CMessageBufferReader::Process: No memory for a frame of %u bytes.", size);
        throw CSocketLibException(0);
    }
}

int CMessageBufferReader::Process(CSocketBase* socket)
{
    if (HasMessageBeenProcessed())
        return PROCESS_PROGRESS;
    // A transfer never runs past the length word, so the count stops at exactly 4 once per frame,
    // and the buffer is made in that call. A length of 0 completes the frame right there.
    const bool lengthDone = m_processed >= 4;
    const int outcome = Transfer(socket, true, UINT32_MAX);
    if (!lengthDone && m_processed == 4)
        MakeBuffer();
    return outcome;
}
