// The exceptions the messaging library throws inside its threads: library
// errors with a code of their own, and system errors that carry errno.
// Copies keep code and type; each copy builds its own description.
#pragma once

#include <memory>

enum EXCEPTION_TYPE {
    EXCEPTION_TYPE_LIBRARY = 0,
    EXCEPTION_TYPE_SYSTEM = 1
};

class CExceptionBase
{
public:
    static constexpr const wchar_t* DEFAULT_DESCRIPTION = L"Unknown error";

    CExceptionBase(int code, EXCEPTION_TYPE type);
    CExceptionBase(const CExceptionBase& other);
    CExceptionBase& operator=(const CExceptionBase& other);
    virtual ~CExceptionBase();

    // Hands "Exception (Error code = ...) : <description>" to the error log.
    virtual void PrintDebugTrace();

    int GetErrorCode() const { return m_code; }
    EXCEPTION_TYPE GetExceptionType() const { return m_type; }
    // The text lives until the next description call or the exception's end;
    // null when it cannot be converted.
    const char* GetErrorDescriptionA();
    const wchar_t* GetErrorDescriptionW();

private:
    void FreeDescription();

    int m_code;
    EXCEPTION_TYPE m_type;
    std::unique_ptr<char[]> m_descriptionA;
    std::unique_ptr<wchar_t[]> m_descriptionW;
};

class CSocketLibException : public CExceptionBase
{
public:
    explicit CSocketLibException(int code) : CExceptionBase(code, EXCEPTION_TYPE_LIBRARY) {}
};

class CSystemException : public CExceptionBase
{
public:
    // Takes errno as it is now.
    CSystemException();
    explicit CSystemException(int errorNumber) : CExceptionBase(errorNumber, EXCEPTION_TYPE_SYSTEM) {}
};

class CSocketException : public CExceptionBase
{
public:
    // Takes errno as it is now.
    CSocketException();
    explicit CSocketException(int errorNumber) : CExceptionBase(errorNumber, EXCEPTION_TYPE_SYSTEM) {}
};

// A received field that does not fit the bytes left, or a count or length
// that no sender writes. Message readers turn it into a failed read.
class CMalformedDataException : public CExceptionBase
{
public:
    CMalformedDataException() : CExceptionBase(0, EXCEPTION_TYPE_LIBRARY) {}
};
