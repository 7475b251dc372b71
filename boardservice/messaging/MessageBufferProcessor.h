// The writer and the reader that move message buffers through a
// non-blocking socket as frames: a 4-byte big-endian length, then the
// message bytes. Each Process call moves what the socket takes or gives
// without blocking; a connection's I/O thread loops over it.
#pragma once

#include "MessageBuffer.h"
#include "ObjectIntf.h"
#include "SmartPointer.h"

#include <cstdint>

class CSocketBase;

class MessageBufferProcessorIntf : public virtual ObjectIntf
{
public:
    static constexpr int PROCESS_WOULD_BLOCK = 1;
    static constexpr int PROCESS_PROGRESS = 2;

    // Back to idle: no buffer, nothing moved.
    virtual void Reset() = 0;
    virtual void GetMessageBuffer(CSmartPointer<MessageBufferIntf>* out) = 0;
    virtual void SetMessageBuffer(MessageBufferIntf* buffer) = 0;
    // Whether the current frame has been moved whole.
    virtual bool HasMessageBeenProcessed() = 0;
    // PROCESS_WOULD_BLOCK when the socket would block, PROCESS_PROGRESS when
    // bytes moved or the frame is complete. A closed connection throws
    // CSocketLibException(0), any other socket error CSystemException.
    virtual int Process(CSocketBase* socket) = 0;
    ~MessageBufferProcessorIntf() override;
};

class CMessageBufferProcessorBase : public MessageBufferProcessorIntf
{
public:
    void Reset() override;
    void GetMessageBuffer(CSmartPointer<MessageBufferIntf>* out) override;

protected:
    CMessageBufferProcessorBase() = default;
    uint32_t LengthWordValue() const;
    // One read or write of the rest of the length word, else of the rest of
    // the message bytes (at most maxChunk); counts what moved and maps the
    // socket's result as Process does.
    int Transfer(CSocketBase* socket, bool reading, uint32_t maxChunk);

    CSmartPointer<MessageBufferIntf> m_buffer;
    // Bytes of the current frame moved so far, the 4 length bytes included.
    int64_t m_processed = 0;
    // The frame's length prefix in wire order.
    unsigned char m_lengthWord[4] = {0, 0, 0, 0};
};

class CMessageBufferWriter : public CMessageBufferProcessorBase
{
public:
    // The most message bytes handed to one socket write.
    static constexpr uint32_t MAX_WRITE_CHUNK = 65536;

    static void Create(CSmartPointer<MessageBufferProcessorIntf>* out);

    void SetMessageBuffer(MessageBufferIntf* buffer) override;
    bool HasMessageBeenProcessed() override;
    int Process(CSocketBase* socket) override;

private:
    CMessageBufferWriter() = default;
};

class CMessageBufferReader : public CMessageBufferProcessorBase
{
public:
    // The longest frame accepted; a longer length prefix closes the
    // connection before anything is allocated for it.
    static constexpr uint32_t MAX_FRAME_LENGTH = 16u * 1024u * 1024u;

    static void Create(CSmartPointer<MessageBufferProcessorIntf>* out);

    // The reader makes its own buffers.
    void SetMessageBuffer(MessageBufferIntf*) override {}
    bool HasMessageBeenProcessed() override;
    int Process(CSocketBase* socket) override;

private:
    CMessageBufferReader() = default;
    void MakeBuffer();
};
