/*
 * Carries an error code and its type, and builds the readable text only when asked. System codes
 * go through strerror_r, library codes get the default text, and each result is cached in the
 * exception that owns it.
 */
#include "ExceptionBase.h"

#include "ErrorLogger.h"
#include "StringUtils.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

CExceptionBase::CExceptionBase(int code, EXCEPTION_TYPE type) : m_code(code), m_type(type) {}

// The descriptions are unique pointers and are left empty in the copy.
CExceptionBase::CExceptionBase(const CExceptionBase& other) : m_code(other.m_code), m_type(other.m_type) {}

CExceptionBase& CExceptionBase::operator=(const CExceptionBase& other)
{
    if (this != &other) {
        // The old text describes the old code, so it is dropped.
        FreeDescription();
        m_code = other.m_code;
        m_type = other.m_type;
    }
    return *this;
}

CExceptionBase::~CExceptionBase() = default;

void CExceptionBase::PrintDebugTrace()
{
    const char* description = GetErrorDescriptionA();
    LogError("Exception (Error code = %d) : %s\n", m_code, description ? description : "<null>");
}

void CExceptionBase::FreeDescription()
{
    m_descriptionA.reset();
    m_descriptionW.reset();
}

namespace {

// strerror is not safe across threads; the GNU strerror_r is.
const char* SystemErrorText(int code, char* buffer, size_t size)
{
    // The GNU version may return a fixed string and leave the buffer untouched, so callers must
    // use the returned pointer.
    return strerror_r(code, buffer, size);
}

} // namespace

const char* CExceptionBase::GetErrorDescriptionA()
{
    // Frees both forms, so a wide text fetched earlier is invalid after this call too.
    FreeDescription();
    if (m_type == EXCEPTION_TYPE_SYSTEM) {
        char buffer[256];
        const char* text = SystemErrorText(m_code, buffer, sizeof buffer);
        const size_t length = strlen(text);
        m_descriptionA.reset(new char[length + 1]);
        memcpy(m_descriptionA.get(), text, length + 1);
    } else {
        char* text = nullptr;
        // If the conversion leaves text null, the caller gets null.
        UnicodeToMultiByte(DEFAULT_DESCRIPTION, &text);
        m_descriptionA.reset(text);
    }
    return m_descriptionA.get();
}

const wchar_t* CExceptionBase::GetErrorDescriptionW()
{
    FreeDescription();
    if (m_type == EXCEPTION_TYPE_SYSTEM) {
        char buffer[256];
        wchar_t* text = nullptr;
        MultiByteToUnicode(SystemErrorText(m_code, buffer, sizeof buffer), &text);
        m_descriptionW.reset(text);
    } else {
        const size_t length = wcslen(DEFAULT_DESCRIPTION);
        m_descriptionW.reset(new wchar_t[length + 1]);
        wmemcpy(m_descriptionW.get(), DEFAULT_DESCRIPTION, length + 1);
    }
    return m_descriptionW.get();
}

// errno is read here, so throw before any call that could change it.
CSystemException::CSystemException() : CExceptionBase(errno, EXCEPTION_TYPE_SYSTEM) {}

CSocketException::CSocketException() : CExceptionBase(errno, EXCEPTION_TYPE_SYSTEM) {}
