// In-memory storages and streams for the compound-file reader's tests and
// fuzz harness: named streams and sub-storages, deep copies, and a record
// of every open element so tests can see what was released.
#pragma once

#include "IStream.h"
#include "WinBase.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace memstg {

typedef std::vector<unsigned char> Bytes;

// A stream over shared bytes (so a copy made by CopyTo is independent).
class CMemoryStream : public CStreamUnknown<IStream>
{
public:
    explicit CMemoryStream(std::shared_ptr<Bytes> bytes) : m_bytes(std::move(bytes)) {}
    static CMemoryStream* Make(const Bytes& bytes)
    {
        return new CMemoryStream(std::make_shared<Bytes>(bytes));
    }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        // Past the end this must be 0, because the unsigned subtraction would wrap to a huge
        // number. With 10 bytes, position 8 and a count of 4, two bytes are copied and the result
        // is S_FALSE.
        const std::size_t left = m_position < m_bytes->size() ? m_bytes->size() - m_position : 0;
        const std::size_t n = std::min<std::size_t>(count, left);
        if (n)
            std::memcpy(buffer, m_bytes->data() + m_position, n);
        m_position += n;
        if (read)
            *read = static_cast<ULONG>(n);
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override
    {
        // Growing the vector also fills with zeros any gap left by a Seek past the end.
        if (m_position + count > m_bytes->size())
            m_bytes->resize(m_position + count);
        std::memcpy(m_bytes->data() + m_position, bytes, count);
        m_position += count;
        if (written)
            *written = count;
        return S_OK;
    }
    // Origins other than STREAM_SEEK_CUR and STREAM_SEEK_END count from the start. In a stream of
    // 10 bytes, a move of -4 from the end gives position 6. A target below zero is refused before
    // m_position changes; one past the end is accepted.
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        LONGLONG base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = static_cast<LONGLONG>(m_position);
        else if (origin == STREAM_SEEK_END)
            base = static_cast<LONGLONG>(m_bytes->size());
        const LONGLONG target = base + move.QuadPart;
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<std::size_t>(target);
        if (position)
            position->QuadPart = m_position;
        return S_OK;
    }
    HRESULT Stat(STATSTG* record, DWORD) override
    {
        std::memset(record, 0, sizeof(*record));
        record->type = STGTY_STREAM;
        record->cbSize.QuadPart = m_bytes->size();
        return S_OK;
    }

private:
    std::shared_ptr<Bytes> m_bytes;
    std::size_t m_position = 0;
};

// Counts the elements of all storages that are open, to show leaks.
inline int& OpenElements()
{
    // A static in an inline function is one object for the whole program, so source files that
    // include this header share the count. A storage counts from construction to destruction,
    // whether or not anyone has opened it.
    static int count = 0;
    return count;
}

class CMemoryStorage : public IStorage
{
public:
    CMemoryStorage() { ++OpenElements(); }
    ~CMemoryStorage() override { --OpenElements(); }

    std::map<std::wstring, Bytes> streams;
    std::map<std::wstring, CComPtr<CMemoryStorage>> storages;
    // Names whose open is refused with the given code.
    std::map<std::wstring, HRESULT> refused;
    HRESULT createStreamResult = S_OK;

    // Makes the sub-storage on first use. Attach takes over the reference the constructor starts
    // with; a plain assignment would add a second one, and the object would never be deleted.
    CMemoryStorage& Sub(const std::wstring& name)
    {
        CComPtr<CMemoryStorage>& slot = storages[name];
        if (!slot) {
            CMemoryStorage* made = new CMemoryStorage;
            slot.Attach(made);
        }
        return *slot;
    }

    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override
    {
        // Kept in a local because m_refs is gone once the object is deleted.
        const LONG count = --m_refs;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }
    HRESULT CreateStream(const OLECHAR* name, DWORD, DWORD, DWORD, IStream** out) override
    {
        if (FAILED(createStreamResult))
            return createStreamResult;
        // Empties an existing stream of this name. The entry is made before OpenStream runs, so
        // for a name in refused the call fails but the empty entry stays.
        streams[name] = Bytes();
        return OpenStream(name, nullptr, 0, 0, out);
    }
    HRESULT OpenStream(const OLECHAR* name, void*, DWORD, DWORD, IStream** out) override
    {
        // Refusal is checked before existence, so a listed name fails with its own code even when
        // no such stream is stored.
        auto refusal = refused.find(name);
        if (refusal != refused.end())
            return refusal->second;
        auto found = streams.find(name);
        if (found == streams.end())
            return STG_E_FILENOTFOUND;
        // The stream works on this storage's bytes, as a real one would.
        auto shared = std::make_shared<Bytes>(found->second);
        *out = new CMemoryStream(shared);
        return S_OK;
    }
    HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage**) override
    {
        return E_NOTIMPL;
    }
    HRESULT OpenStorage(const OLECHAR* name, IStorage*, DWORD, SNB, DWORD,
                        IStorage** out) override
    {
        auto found = storages.find(name);
        if (found == storages.end())
            return STG_E_FILENOTFOUND;
        // The caller gets the stored object itself, not a copy, with a reference it must release.
        // The refused map is not consulted for storages.
        found->second->AddRef();
        *out = found->second.p;
        return S_OK;
    }
    HRESULT CopyTo(DWORD, const IID*, SNB, IStorage* target) override
    {
        // The cast is unchecked, so the target must be a CMemoryStorage. The exclusion arguments
        // are ignored and the whole tree is copied.
        auto* into = static_cast<CMemoryStorage*>(target);
        CopyInto(*into);
        return S_OK;
    }
    HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT DestroyElement(const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT SetElementTimes(const OLECHAR*, const _FILETIME*, const _FILETIME*,
                            const _FILETIME*) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetClass(REFIID) override { return E_NOTIMPL; }
    HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(tagSTATSTG*, DWORD) override { return E_NOTIMPL; }

    // Merges into the target: streams of the same name are replaced, other content stays, and an
    // entry already in the target's refused map wins, since insert does not overwrite. The target
    // must not be a sub-storage of this one, or the recursion would keep making new levels to
    // descend into.
    void CopyInto(CMemoryStorage& into) const
    {
        for (const auto& stream : streams)
            into.streams[stream.first] = stream.second;
        into.refused.insert(refused.begin(), refused.end());
        into.createStreamResult = createStreamResult;
        for (const auto& storage : storages)
            storage.second->CopyInto(into.Sub(storage.first));
    }

private:
    LONG m_refs = 1;
};

// Little-endian words and high-word-first dwords, as the records store
// them.
class Writer
{
public:
    Writer& Byte(unsigned value)
    {
        bytes.push_back(static_cast<unsigned char>(value));
        return *this;
    }
    Writer& Word(unsigned value)
    {
        Byte(value & 0xFF);
        return Byte((value >> 8) & 0xFF);
    }
    // The high word goes first, but within a word the low byte does: 0x11223344 becomes 22 11 44
    // 33.
    Writer& DWord(uint32_t value)
    {
        Word(value >> 16);
        return Word(value & 0xFFFF);
    }
    // The casts keep negative values as 16-bit two's complement, so a whole part of -1 becomes FF
    // FF.
    Writer& Fixed(int whole, int fraction = 0)
    {
        Word(static_cast<uint16_t>(whole));
        return Word(static_cast<uint16_t>(fraction));
    }
    Writer& Text(const std::string& text)
    {
        // The length is one word and no terminator follows, so the text must be shorter than 65536
        // bytes.
        Word(static_cast<unsigned>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Writer& Raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Writer& Clsid(const GUID& id)
    {
        // Data1 goes out lowest byte first over its whole width, which DWord would not do:
        // 0x01020304 must become 04 03 02 01, not 02 01 04 03.
        Byte(id.Data1 & 0xFF).Byte((id.Data1 >> 8) & 0xFF);
        Byte((id.Data1 >> 16) & 0xFF).Byte((id.Data1 >> 24) & 0xFF);
        Byte(id.Data2 & 0xFF).Byte(id.Data2 >> 8).Byte(id.Data3 & 0xFF).Byte(id.Data3 >> 8);
        for (unsigned char b : id.Data4)
            Byte(b);
        return *this;
    }
    Bytes bytes;
};

// Old LZ data of the given number of codes, each the root node of one byte,
// packed 13 bits at a time into big-endian words; the last word is filled
// with zero bits, and a zero word follows a code that ends on a boundary.
inline Bytes CodedRootRun(unsigned char byte, int codes)
{
    Writer w;
    w.Byte(0x02).Byte(0x53).Byte(0x50).Byte(0xA8).DWord(0).Raw(Bytes(8, 0));
    // A root code stands for one byte, so the decoded length equals the number of codes. It is
    // patched in byte by byte because the header wants it big-endian, unlike the order DWord
    // writes.
    const uint32_t length = static_cast<uint32_t>(codes);
    w.bytes[4] = static_cast<unsigned char>(length >> 24);
    w.bytes[5] = static_cast<unsigned char>(length >> 16);
    w.bytes[6] = static_cast<unsigned char>(length >> 8);
    w.bytes[7] = static_cast<unsigned char>(length);
    uint64_t bits = 0;
    int count = 0;
    auto flush = [&w](uint32_t word) {
        w.Byte(word >> 24).Byte((word >> 16) & 0xFF).Byte((word >> 8) & 0xFF).Byte(word & 0xFF);
    };
    for (int i = 0; i < codes; ++i) {
        bits = (bits << 13) | byte;
        count += 13;
        if (count >= 32) {
            // Sends the oldest 32 pending bits. After three codes 39 bits are pending, so the
            // shift is 7 and 7 bits stay for the next word. Bits already sent are never masked
            // off; the cast drops them.
            flush(static_cast<uint32_t>(bits >> (count - 32)));
            count -= 32;
        }
    }
    flush(count ? static_cast<uint32_t>(bits << (32 - count)) : 0);
    return w.bytes;
}

} // namespace memstg
