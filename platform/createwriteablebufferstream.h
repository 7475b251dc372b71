// A write-only stream into a growing memory buffer; the target of every XML
// text built in memory. The bytes are taken out with the Detach calls.
#pragma once

#include "IStream.h"

class CWriteableBufferStream : public CStreamUnknown<IStreamOnBuffer>
{
public:
    // Extra room taken on each growth so that many small writes rarely copy.
    static const LONG kGrowthStep = 4000;

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override;
    HRESULT Commit(DWORD flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT Stat(STATSTG* record, DWORD flags) override;
    HRESULT Clone(IStream** out) override;

    LONG GetSize() override;
    boost::shared_array<unsigned char> DetachBufferPointer() override;
    CAtlStringA DetachBufferAsString() override;

    LONG GetCapacity() const { return m_capacity; }

private:
    boost::shared_array<unsigned char> m_buffer;
    LONG m_capacity = 0;
    LONG m_size = 0;
};
