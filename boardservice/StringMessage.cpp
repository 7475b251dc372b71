#include "StringMessage.h"

#include "StringUtils.h"

#include <cstring>

using Messaging::CSerializer;

namespace BoardPayload {

CWideText::~CWideText()
{
    Free();
}

void CWideText::Free()
{
    delete[] m_wide;
    delete[] m_narrow;
    m_wide = nullptr;
    m_narrow = nullptr;
}

void CWideText::Set(const wchar_t* text)
{
    Free();
    if (!text)
        return;
    m_wide = new wchar_t[StringLenW(text) + 1];
    StringCopyW(m_wide, text);
}

void CWideText::SetA(const char* text)
{
    Free();
    MultiByteToUnicode(text, &m_wide);
}

const char* CWideText::GetA()
{
    if (!m_narrow && m_wide)
        UnicodeToMultiByte(m_wide, &m_narrow);
    return m_narrow;
}

int CWideText::Size() const
{
    return CSerializer::GetStringSizeW(m_wide);
}

void CWideText::Write(char** cursor) const
{
    CSerializer::SerializeStringW(cursor, m_wide);
}

void CWideText::Read(char** cursor, const char* end)
{
    Free();
    CSerializer::DeserializeStringW(cursor, end, &m_wide);
}

} // namespace BoardPayload

bool C2i1bStringMessage::GetNumbers(int* first, int* second, int* third, bool* flag) const
{
    if (!BoardPayload::AllGiven(first, second, third, flag))
        return false;
    *first = Field<0>();
    *second = Field<1>();
    *third = Field<2>();
    *flag = Field<3>();
    return true;
}

void C2i1bStringMessage::Get2i1bStringDataW(int* first, int* second, int* third, bool* flag, wchar_t* text,
                                            int size) const
{
    if (!text || !GetNumbers(first, second, third, flag) || size < 1)
        return;
    const wchar_t* own = GetStringW();
    const unsigned length = own ? StringLenW(own) : 0;
    const unsigned kept = length < static_cast<unsigned>(size - 1) ? length : static_cast<unsigned>(size - 1);
    if (kept > 0)
        memcpy(text, own, kept * sizeof(wchar_t));
    text[kept] = L'\0';
}

void C2i1bStringMessage::Get2i1bStringDataA(int* first, int* second, int* third, bool* flag, char* text,
                                            int size) const
{
    if (!text || !GetNumbers(first, second, third, flag) || size < 1)
        return;
    char* narrow = nullptr;
    UnicodeToMultiByte(GetStringW(), &narrow);
    const size_t length = narrow ? strlen(narrow) : 0;
    const size_t kept = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    if (kept > 0)
        memcpy(text, narrow, kept);
    text[kept] = '\0';
    delete[] narrow;
}
