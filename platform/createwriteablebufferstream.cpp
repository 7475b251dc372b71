#include "createwriteablebufferstream.h"

#include "StreamFactory.h"

#include <algorithm>
#include <climits>
#include <cstring>

void CStreamFactory::CreateWritableBufferStream(IStreamOnBuffer** out)
{
    *out = new CWriteableBufferStream();
}

HRESULT CWriteableBufferStream::Write(const void* bytes, ULONG count, ULONG* written)
{
    // The sizes are 32-bit; refuse what would overflow them.
    if (count > static_cast<ULONG>(INT_MAX - kGrowthStep - m_size))
        return E_OUTOFMEMORY;
    LONG needed = m_size + static_cast<LONG>(count);
    if (m_capacity < needed) {
        // Grown by half again at least, so that a text written in many
        // small pieces (a page) is not copied over and over.
        LONG capacity = needed + kGrowthStep;
        if (m_capacity <= (INT_MAX - kGrowthStep) / 3 * 2)
            capacity = std::max(capacity, m_capacity + m_capacity / 2);
        boost::shared_array<unsigned char> grown(new unsigned char[capacity]);
        if (m_size > 0)
            memcpy(grown.get(), m_buffer.get(), m_size);
        m_buffer = grown;
        m_capacity = capacity;
    }
    if (count > 0)
        memcpy(m_buffer.get() + m_size, bytes, count);
    m_size = needed;
    if (written)
        *written = count;
    return S_OK;
}

LONG CWriteableBufferStream::GetSize()
{
    return m_size;
}

boost::shared_array<unsigned char> CWriteableBufferStream::DetachBufferPointer()
{
    boost::shared_array<unsigned char> buffer = m_buffer;
    m_buffer.reset();
    m_size = 0;
    m_capacity = 0;
    return buffer;
}

CAtlStringA CWriteableBufferStream::DetachBufferAsString()
{
    const char terminator = '\0';
    CWriteableBufferStream::Write(&terminator, 1, nullptr);
    boost::shared_array<unsigned char> buffer = DetachBufferPointer();
    return CAtlStringA(reinterpret_cast<const char*>(buffer.get()));
}
