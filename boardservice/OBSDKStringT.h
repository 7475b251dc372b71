// The holder of one text that the board service client fills: a
// terminated copy in an array of its own, or none. Filling it frees the
// text it held.
#pragma once

#include "StringUtils.h"

#include <cstring>

inline unsigned OBSDKStringLenA(const char* text)
{
    return static_cast<unsigned>(strlen(text));
}
inline char* OBSDKStringCopyA(char* target, const char* source)
{
    return strcpy(target, source);
}
inline unsigned OBSDKStringLenW(const wchar_t* text)
{
    return StringLenW(text);
}
inline wchar_t* OBSDKStringCopyW(wchar_t* target, const wchar_t* source)
{
    return StringCopyW(target, source);
}

template <typename Char> class COBSDKStringT
{
public:
    COBSDKStringT() = default;
    ~COBSDKStringT() { delete[] m_text; }
    COBSDKStringT(const COBSDKStringT&) = delete;
    COBSDKStringT& operator=(const COBSDKStringT&) = delete;

    const Char* GetString() const { return m_text; }
    bool IsEmpty() const { return m_text == nullptr; }
    // Frees the held text, then holds a copy of text (none for null).
    void SetString(const Char* text)
    {
        Char* copy = nullptr;
        if (text) {
            copy = new Char[Length(text) + 1];
            Copy(copy, text);
        }
        delete[] m_text;
        m_text = copy;
    }
    // Takes over a text made with new[].
    void Attach(Char* text)
    {
        delete[] m_text;
        m_text = text;
    }

private:
    static unsigned Length(const char* text) { return OBSDKStringLenA(text); }
    static unsigned Length(const wchar_t* text) { return OBSDKStringLenW(text); }
    static void Copy(char* target, const char* source) { OBSDKStringCopyA(target, source); }
    static void Copy(wchar_t* target, const wchar_t* source) { OBSDKStringCopyW(target, source); }

    Char* m_text = nullptr;
};
