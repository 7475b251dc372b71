// The bytes of one message as they travel inside a frame (without the
// frame's length prefix). Readers and writers keep their own cursor.
#pragma once

#include "ObjectIntf.h"
#include "SmartPointer.h"

#include <cstdint>

class MessageBufferIntf : public virtual ObjectIntf
{
public:
    virtual uint32_t GetBufferSize() = 0;
    // Replaces data and size without freeing the old array.
    virtual void SetInternalBuffer(char* data, uint32_t size) = 0;
    // Writes into whichever out pointer is not null.
    virtual void GetInternalBuffer(char** data, uint32_t* size) = 0;
    ~MessageBufferIntf() override;
};

class CMessageBuffer : public MessageBufferIntf
{
public:
    // A buffer of size bytes. Without data the bytes are new and zeroed;
    // given data (made with new[]) is taken over and freed by the buffer.
    // Size 0 gives a buffer without data, and given data stays the caller's.
    static void Create(CSmartPointer<MessageBufferIntf>* out, uint32_t size, char* data);

    uint32_t GetBufferSize() override { return m_size; }
    void SetInternalBuffer(char* data, uint32_t size) override;
    void GetInternalBuffer(char** data, uint32_t* size) override;
    // Frees the data; the size becomes 0.
    void ClearBuffer();
    ~CMessageBuffer() override;

private:
    CMessageBuffer(uint32_t size, char* data) : m_data(data), m_size(size) {}

    char* m_data;
    uint32_t m_size;
};
