/*
 * Holds one heap array and its size; whichever array the buffer holds when it is destroyed is
 * freed with it.
 */
#include "MessageBuffer.h"

MessageBufferIntf::~MessageBufferIntf() = default;

void CMessageBuffer::Create(CSmartPointer<MessageBufferIntf>* out, uint32_t size, char* data)
{
    *out = nullptr;
    if (size == 0) {
        *out = new CMessageBuffer(0, nullptr);
        return;
    }
    // Zeroed, so that filler behind short contents never carries old heap bytes.
    if (!data)
        data = new char[size]();
    *out = new CMessageBuffer(size, data);
}

// The array must come from new[], as it is freed with delete[].
void CMessageBuffer::SetInternalBuffer(char* data, uint32_t size)
{
    m_data = data;
    m_size = size;
}

void CMessageBuffer::GetInternalBuffer(char** data, uint32_t* size)
{
    if (data)
        *data = m_data;
    if (size)
        *size = m_size;
}

void CMessageBuffer::ClearBuffer()
{
    delete[] m_data;
    // Null keeps the destructor from freeing the array twice.
    m_data = nullptr;
    m_size = 0;
}

CMessageBuffer::~CMessageBuffer()
{
    delete[] m_data;
}
