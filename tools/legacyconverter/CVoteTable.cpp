/*
 * Holds votes by integer key in a chained hash table and moves them to and from a stream. A lookup
 * hashes the key to a bucket and walks its chain; an insert takes an entry from a free list that
 * is refilled a block at a time, so entries stay at their address until RemoveAll. Save walks the
 * buckets, so entries are not stored in key order. Sizes are computed from the fixed stored layout
 * and must change together with Save.
 */
#include "CVoteTable.h"

#include "CSerializer.h"

#include <new>

HRESULT CVoteItem::Load(IStream* stream)
{
    fsk::CIStreamSerializer serializer(stream);
    const unsigned fields = serializer.GetWord();
    for (unsigned i = 0; i < fields; ++i) {
        const unsigned id = serializer.GetWord();
        const unsigned size = serializer.GetWord();
        if (id == 0) {
            m_value = static_cast<LONG>(serializer.GetDWord());
        } else {
            // The stored size lets a field with another id be passed over, so the fields after it
            // are still read in step.
            fsk::SkipBytes(stream, size);
        }
    }
    return S_OK;
}

HRESULT CVoteItem::Save(IStream* stream, bool)
{
    fsk::CIStreamSerializer serializer(stream);
    serializer.PutWord(1);
    serializer.PutWord(0);
    serializer.PutWord(4);
    serializer.PutDWord(static_cast<DWORD>(m_value));
    return S_OK;
}

HRESULT CVoteItem::GetSizeMax(ULARGE_INTEGER* size)
{
    return GetSizeExact(size);
}

HRESULT CVoteItem::GetSizeExact(ULARGE_INTEGER* size)
{
    // Field count 2, id 2, size 2 and value 4 bytes, matching Save.
    if (size)
        size->QuadPart = 10;
    return S_OK;
}

CVoteTable::~CVoteTable()
{
    RemoveAll();
}

unsigned CVoteTable::HashKey(int key)
{
    // Sixteen neighbouring keys share a hash: 32 to 47 give 2. Negative keys become large unsigned
    // values, so the bucket index stays in range.
    return static_cast<unsigned>(key) >> 4;
}

void CVoteTable::RemoveAll()
{
    if (m_pHashTable) {
        // Values were built by placement new in raw blocks, so their destructors are called by
        // hand, and before the blocks are freed; unused entries hold no value and are not on these
        // chains.
        for (unsigned bucket = 0; bucket < kHashTableSize; ++bucket)
            for (CAssoc* assoc = m_pHashTable[bucket]; assoc; assoc = assoc->pNext)
                assoc->value.~CVoteItem();
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

CVoteTable::CAssoc* CVoteTable::GetAssocAt(int key, unsigned& hash) const
{
    hash = HashKey(key) % kHashTableSize;
    if (!m_pHashTable)
        return nullptr;
    for (CAssoc* assoc = m_pHashTable[hash]; assoc; assoc = assoc->pNext)
        if (assoc->key == key)
            return assoc;
    return nullptr;
}

CVoteTable::CAssoc* CVoteTable::NewAssoc()
{
    if (!m_pFreeList) {
        CPlex* block = CPlex::Create(m_pBlocks, kBlockSize, sizeof(CAssoc));
        auto* assoc = static_cast<CAssoc*>(block->data()) + (kBlockSize - 1);
        for (unsigned i = 0; i < kBlockSize; ++i, --assoc) {
            assoc->pNext = m_pFreeList;
            m_pFreeList = assoc;
        }
    }
    CAssoc* assoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    ++m_nCount;
    new (&assoc->value) CVoteItem;
    return assoc;
}

CVoteItem& CVoteTable::operator[](int key)
{
    unsigned hash = 0;
    CAssoc* assoc = GetAssocAt(key, hash);
    if (assoc)
        return assoc->value;
    if (!m_pHashTable)
        m_pHashTable = new CAssoc*[kHashTableSize]();
    assoc = NewAssoc();
    // This is the bucket number, already reduced modulo 17; GetNextAssoc goes on from the next
    // one.
    assoc->nHashValue = hash;
    assoc->key = key;
    assoc->pNext = m_pHashTable[hash];
    m_pHashTable[hash] = assoc;
    return assoc->value;
}

bool CVoteTable::Lookup(int key, CVoteItem& value) const
{
    unsigned hash = 0;
    CAssoc* assoc = GetAssocAt(key, hash);
    if (!assoc)
        return false;
    value = assoc->value;
    return true;
}

CVoteTable::POSITION CVoteTable::GetStartPosition() const
{
    if (m_nCount == 0 || !m_pHashTable)
        return nullptr;
    for (unsigned bucket = 0; bucket < kHashTableSize; ++bucket)
        if (m_pHashTable[bucket])
            return m_pHashTable[bucket];
    return nullptr;
}

void CVoteTable::GetNextAssoc(POSITION& position, int& key, CVoteItem& value) const
{
    // The position must not be null; after the last entry it becomes null, which ends the walk.
    CAssoc* assoc = position;
    key = assoc->key;
    value = assoc->value;
    CAssoc* next = assoc->pNext;
    for (unsigned bucket = assoc->nHashValue + 1; !next && bucket < kHashTableSize; ++bucket)
        next = m_pHashTable[bucket];
    position = next;
}

HRESULT CVoteTable::Load(IStream* stream)
{
    fsk::CIStreamSerializer serializer(stream);
    const unsigned count = serializer.GetWord();
    // A key stored twice keeps its later value. Entries already in the table stay, since nothing
    // is cleared first.
    for (unsigned i = 0; i < count; ++i) {
        const int key = static_cast<int>(serializer.GetDWord());
        CVoteItem item;
        item.Load(stream);
        (*this)[key] = item;
    }
    return S_OK;
}

HRESULT CVoteTable::Save(IStream* stream, bool clearDirty)
{
    fsk::CIStreamSerializer serializer(stream);
    // The stored count is a word: a larger table keeps its first 65535.
    const unsigned count = m_nCount > 65535 ? 65535u : static_cast<unsigned>(m_nCount);
    serializer.PutWord(static_cast<unsigned short>(count));
    POSITION position = GetStartPosition();
    for (unsigned written = 0; position && written < count; ++written) {
        int key = 0;
        CVoteItem item;
        GetNextAssoc(position, key, item);
        serializer.PutDWord(static_cast<DWORD>(key));
        item.Save(stream, clearDirty);
    }
    return S_OK;
}

HRESULT CVoteTable::GetSizeMax(ULARGE_INTEGER* size)
{
    return GetSizeExact(size);
}

HRESULT CVoteTable::GetSizeExact(ULARGE_INTEGER* size)
{
    // A word for the count, then a 4-byte key and a 10-byte item each: three entries take 44
    // bytes.
    if (size)
        size->QuadPart = 2 + 14ULL * static_cast<unsigned>(m_nCount);
    return S_OK;
}
