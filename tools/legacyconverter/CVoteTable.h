// The vote table an object record of a compound-file lesson may carry: a
// map from a key to a vote value, with its stored form.
#pragma once

#include "CPlex.h"
#include "IStream.h"
#include "WinTypes.h"

class CVoteItem
{
public:
    CVoteItem() = default;
    explicit CVoteItem(LONG value) : m_value(value) {}

    HRESULT Load(IStream* stream);
    HRESULT Save(IStream* stream, bool clearDirty);
    HRESULT GetSizeMax(ULARGE_INTEGER* size);
    HRESULT GetSizeExact(ULARGE_INTEGER* size);

    LONG m_value = 0;
};

// A hash map of 17 buckets whose entries are carved from blocks of 10.
class CVoteTable
{
public:
    struct CAssoc
    {
        CAssoc* pNext;
        unsigned nHashValue;
        int key;
        CVoteItem value;
    };
    typedef CAssoc* POSITION;
    static constexpr unsigned kHashTableSize = 17;
    static constexpr unsigned kBlockSize = 10;

    CVoteTable() = default;
    CVoteTable(const CVoteTable&) = delete;
    CVoteTable& operator=(const CVoteTable&) = delete;
    ~CVoteTable();

    HRESULT Load(IStream* stream);
    HRESULT Save(IStream* stream, bool clearDirty);
    HRESULT GetSizeMax(ULARGE_INTEGER* size);
    HRESULT GetSizeExact(ULARGE_INTEGER* size);

    int GetCount() const { return m_nCount; }
    // Inserts the key with the value 0 when it is absent.
    CVoteItem& operator[](int key);
    bool Lookup(int key, CVoteItem& value) const;
    // The position before the first entry; GetNextAssoc walks from it.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& position, int& key, CVoteItem& value) const;
    void RemoveAll();

private:
    static unsigned HashKey(int key);
    CAssoc* GetAssocAt(int key, unsigned& hash) const;
    CAssoc* NewAssoc();

    CAssoc** m_pHashTable = nullptr;
    int m_nCount = 0;
    CAssoc* m_pFreeList = nullptr;
    CPlex* m_pBlocks = nullptr;
};
