#include "CStringArray.h"

#include "CException.h"

#include <new>
#include <utility>

CAtlString* CStringArray::Allocate(int slots)
{
    return static_cast<CAtlString*>(::operator new(sizeof(CAtlString) * std::size_t(slots)));
}

void CStringArray::Free(CAtlString* block)
{
    ::operator delete(block);
}

CStringArray::~CStringArray()
{
    SetSize(0, -1);
}

void CStringArray::CheckIndex(int index) const
{
    if (index < 0 || index >= m_nSize)
        AfxThrowInvalidArgException();
}

const CAtlString& CStringArray::GetAt(int index) const
{
    CheckIndex(index);
    return m_pData[index];
}

CAtlString& CStringArray::ElementAt(int index)
{
    CheckIndex(index);
    return m_pData[index];
}

void CStringArray::SetAt(int index, const CAtlString& text)
{
    CheckIndex(index);
    m_pData[index] = text;
}

void CStringArray::SetSize(int newSize, int growBy)
{
    if (newSize < 0)
        AfxThrowInvalidArgException();
    if (growBy >= 0)
        m_nGrowBy = growBy;
    if (newSize == 0) {
        for (int i = 0; i < m_nSize; ++i)
            m_pData[i].~CAtlString();
        Free(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (!m_pData) {
        m_pData = Allocate(newSize);
        for (int i = 0; i < newSize; ++i)
            new (&m_pData[i]) CAtlString;
        m_nSize = m_nMaxSize = newSize;
        return;
    }
    if (newSize <= m_nMaxSize) {
        for (int i = m_nSize; i < newSize; ++i)
            new (&m_pData[i]) CAtlString;
        for (int i = newSize; i < m_nSize; ++i)
            m_pData[i].~CAtlString();
        m_nSize = newSize;
        return;
    }
    int step = m_nGrowBy;
    if (step == 0) {
        step = m_nSize / 8;
        if (m_nSize < 32)
            step = 4;
        else if (m_nSize > 8199)
            step = 1024;
    }
    const long long wanted = static_cast<long long>(m_nMaxSize) + step;
    if (wanted > 0x7FFFFFFF)
        AfxThrowInvalidArgException();
    const int newMax = newSize > wanted ? newSize : static_cast<int>(wanted);
    CAtlString* block = Allocate(newMax);
    for (int i = 0; i < m_nSize; ++i) {
        new (&block[i]) CAtlString(std::move(m_pData[i]));
        m_pData[i].~CAtlString();
    }
    for (int i = m_nSize; i < newSize; ++i)
        new (&block[i]) CAtlString;
    Free(m_pData);
    m_pData = block;
    m_nSize = newSize;
    m_nMaxSize = newMax;
}

void CStringArray::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    CAtlString* block = nullptr;
    if (m_nSize > 0) {
        block = Allocate(m_nSize);
        for (int i = 0; i < m_nSize; ++i) {
            new (&block[i]) CAtlString(std::move(m_pData[i]));
            m_pData[i].~CAtlString();
        }
    }
    Free(m_pData);
    m_pData = block;
    m_nMaxSize = m_nSize;
}

void CStringArray::SetAtGrow(int index, const CAtlString& text)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= m_nSize)
        SetSize(index + 1, -1);
    m_pData[index] = text;
}

void CStringArray::SetAtGrow(int index, const wchar_t* text)
{
    SetAtGrow(index, CAtlString(text));
}

int CStringArray::Add(const CAtlString& text)
{
    const int index = m_nSize;
    SetAtGrow(index, text);
    return index;
}

int CStringArray::Add(const wchar_t* text)
{
    return Add(CAtlString(text));
}

void CStringArray::InsertEmpty(int index, int count)
{
    if (count <= 0 || index < 0)
        AfxThrowInvalidArgException();
    if (index < m_nSize) {
        const int oldSize = m_nSize;
        SetSize(m_nSize + count, -1);
        for (int i = oldSize - 1; i >= index; --i)
            m_pData[i + count] = std::move(m_pData[i]);
        for (int i = index; i < index + count; ++i)
            m_pData[i] = CAtlString();
    } else {
        SetSize(index + count, -1);
    }
}

void CStringArray::InsertAt(int index, const CAtlString& text, int count)
{
    InsertEmpty(index, count);
    for (int i = index; i < index + count; ++i)
        m_pData[i] = text;
}

void CStringArray::InsertAt(int index, const wchar_t* text, int count)
{
    InsertAt(index, CAtlString(text), count);
}

void CStringArray::InsertAt(int index, CStringArray* other)
{
    if (!other || index < 0)
        AfxThrowInvalidArgException();
    if (other->IsEmpty())
        return;
    InsertAt(index, other->GetAt(0), other->GetSize());
    for (int i = 0; i < other->GetSize(); ++i)
        m_pData[index + i] = other->GetAt(i);
}

void CStringArray::RemoveAt(int index, int count)
{
    if (count < 0 || index < 0 || static_cast<long long>(index) + count > m_nSize)
        AfxThrowInvalidArgException();
    const int after = m_nSize - (index + count);
    for (int i = 0; i < after; ++i)
        m_pData[index + i] = std::move(m_pData[index + count + i]);
    for (int i = m_nSize - count; i < m_nSize; ++i)
        m_pData[i].~CAtlString();
    m_nSize -= count;
}

void CStringArray::Copy(const CStringArray& other)
{
    if (&other == this)
        return;
    SetSize(other.m_nSize, -1);
    for (int i = 0; i < other.m_nSize; ++i)
        m_pData[i] = other.m_pData[i];
}

int CStringArray::Append(const CStringArray& other)
{
    if (&other == this)
        AfxThrowInvalidArgException();
    const int oldSize = m_nSize;
    SetSize(m_nSize + other.m_nSize, -1);
    for (int i = 0; i < other.m_nSize; ++i)
        m_pData[oldSize + i] = other.m_pData[i];
    return oldSize;
}
