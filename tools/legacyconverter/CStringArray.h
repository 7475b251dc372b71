// A growable array of wide strings with the growth steps of the old
// compound-file code; a bad index or count throws CInvalidArgException*.
#pragma once

#include "AtlString.h"

// Keeps the number of used strings (m_nSize) apart from the number of slots (m_nMaxSize), which is
// why GetCapacity can exceed GetSize. Indexing a const array goes through GetAt, other indexing
// through ElementAt, which hands out a changeable reference.
class CStringArray
{
public:
    CStringArray() = default;
    // Not copied implicitly, since the array holds a raw pointer to its block; Copy and Append
    // take another array's strings instead.
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;
    ~CStringArray();

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }
    // -1 for an empty array, so a loop up to and including it runs no times.
    int GetUpperBound() const { return m_nSize - 1; }
    int GetCapacity() const { return m_nMaxSize; }
    // Null in an array that has just been constructed.
    CAtlString* GetData() { return m_pData; }
    const CAtlString* GetData() const { return m_pData; }

    const CAtlString& GetAt(int index) const;
    CAtlString& ElementAt(int index);
    const CAtlString& operator[](int index) const { return GetAt(index); }
    CAtlString& operator[](int index) { return ElementAt(index); }
    void SetAt(int index, const CAtlString& text);

    void SetSize(int newSize, int growBy = -1);
    void RemoveAll() { SetSize(0, -1); }
    void FreeExtra();

    void SetAtGrow(int index, const CAtlString& text);
    void SetAtGrow(int index, const wchar_t* text);
    int Add(const CAtlString& text);
    int Add(const wchar_t* text);

    void InsertAt(int index, const CAtlString& text, int count = 1);
    void InsertAt(int index, const wchar_t* text, int count);
    void InsertAt(int index, CStringArray* other);
    void RemoveAt(int index, int count = 1);
    void Copy(const CStringArray& other);
    int Append(const CStringArray& other);

private:
    void InsertEmpty(int index, int count);
    void CheckIndex(int index) const;
    static CAtlString* Allocate(int slots);
    static void Free(CAtlString* block);

    CAtlString* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;
};
