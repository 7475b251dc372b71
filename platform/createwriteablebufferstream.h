// A write-only stream into a growing memory buffer; the target of every XML
// text built in memory. The bytes are taken out with the Detach calls.
#pragma once

#include "IStream.h"

class CWriteableBufferStream : public CStreamUnknown<IStreamOnBuffer>
{
public:
    // Extra room taken on each growth so that many small writes rarely copy.
    static const LONG kGrowthStep = 4000;

    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override;

    LONG GetSize() override;
    boost::shared_array<unsigned char> DetachBufferPointer() override;
    CAtlStringA DetachBufferAsString() override;

    LONG GetCapacity() const { return m_capacity; }

private:
    boost::shared_array<unsigned char> m_buffer;
    LONG m_capacity = 0;
    LONG m_size = 0;
};
