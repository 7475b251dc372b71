#include "CException.h"

#include "UnixWinEmul.h"

CMemoryException _simpleMemoryException(false, 0xF023);
CNotSupportedException _simpleNotSupportedException(false, 0xF021);
CInvalidArgException _simpleInvalidArgException(false, 0xF025);

namespace {

bool NoErrorText(wchar_t* buffer, unsigned maxCharacters, unsigned* helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (buffer && maxCharacters > 0)
        buffer[0] = L'\0';
    return false;
}

} // namespace

CException::CException() : m_bAutoDelete(true) {}

CException::CException(bool autoDelete) : m_bAutoDelete(autoDelete) {}

CException::~CException() = default;

bool CException::GetErrorMessage(wchar_t* buffer, unsigned maxCharacters,
                                 unsigned* helpContext) const
{
    return NoErrorText(buffer, maxCharacters, helpContext);
}

int CException::ReportError(unsigned type, unsigned messageId)
{
    wchar_t text[512];
    unsigned helpContext = 0;
    if (GetErrorMessage(text, 512, &helpContext))
        return AfxMessageBox(text, type, helpContext);
    return AfxMessageBox(messageId == 0 ? 0xF020u : messageId, type, helpContext);
}

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CSimpleException::CSimpleException()
    : m_bInitialized(false), m_bLoaded(false), m_szMessage{}, m_nResourceID(0)
{
}

CSimpleException::CSimpleException(bool autoDelete)
    : CException(autoDelete), m_bInitialized(false), m_bLoaded(false), m_szMessage{},
      m_nResourceID(0)
{
}

bool CSimpleException::GetErrorMessage(wchar_t* buffer, unsigned maxCharacters,
                                       unsigned* helpContext) const
{
    return NoErrorText(buffer, maxCharacters, helpContext);
}

void CSimpleException::InitString()
{
    m_bInitialized = true;
    m_bLoaded = AfxLoadString(m_nResourceID, m_szMessage, 128) != 0;
}

CMemoryException::CMemoryException() = default;

CMemoryException::CMemoryException(bool autoDelete, unsigned resourceId)
    : CSimpleException(autoDelete)
{
    m_nResourceID = resourceId;
}

CNotSupportedException::CNotSupportedException() = default;

CNotSupportedException::CNotSupportedException(bool autoDelete, unsigned resourceId)
    : CSimpleException(autoDelete)
{
    m_nResourceID = resourceId;
}

CInvalidArgException::CInvalidArgException() = default;

CInvalidArgException::CInvalidArgException(bool autoDelete, unsigned resourceId)
    : CSimpleException(autoDelete)
{
    m_nResourceID = resourceId;
}

COleException::COleException() : m_sc(0) {}

bool COleException::GetErrorMessage(wchar_t* buffer, unsigned maxCharacters,
                                    unsigned* helpContext) const
{
    return NoErrorText(buffer, maxCharacters, helpContext);
}

HRESULT COleException::Process(const CException* exception)
{
    if (const auto* ole = dynamic_cast<const COleException*>(exception))
        return static_cast<HRESULT>(ole->m_sc);
    if (dynamic_cast<const CMemoryException*>(exception))
        return E_OUTOFMEMORY;
    if (dynamic_cast<const CNotSupportedException*>(exception))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

void AfxThrowOleException(long code)
{
    auto* exception = new COleException;
    exception->m_sc = code;
    throw exception;
}

void AfxThrowMemoryException()
{
    throw &_simpleMemoryException;
}

void AfxThrowNotSupportedException()
{
    throw &_simpleNotSupportedException;
}

void AfxThrowInvalidArgException()
{
    throw &_simpleInvalidArgException;
}

HRESULT TakeExceptionCode(CException* exception)
{
    const HRESULT code = COleException::Process(exception);
    exception->Delete();
    return code;
}
