// The exceptions of the compound-file reader, thrown by pointer: heap ones
// are freed by the catcher's Delete(), the static ones stay alive.
#pragma once

#include "WinTypes.h"

class CException
{
public:
    CException();
    explicit CException(bool autoDelete);
    virtual bool GetErrorMessage(wchar_t* buffer, unsigned maxCharacters,
                                 unsigned* helpContext = nullptr) const;
    virtual int ReportError(unsigned type = 0, unsigned messageId = 0);
    virtual ~CException();

    // Frees a heap exception; a static one is left alone.
    void Delete();
    bool IsAutoDelete() const { return m_bAutoDelete; }

protected:
    bool m_bAutoDelete;
};

class CSimpleException : public CException
{
public:
    CSimpleException();
    explicit CSimpleException(bool autoDelete);
    bool GetErrorMessage(wchar_t* buffer, unsigned maxCharacters,
                         unsigned* helpContext = nullptr) const override;
    void InitString();
    bool IsInitialized() const { return m_bInitialized; }
    bool IsLoaded() const { return m_bLoaded; }
    const wchar_t* GetMessage() const { return m_szMessage; }
    unsigned GetResourceId() const { return m_nResourceID; }

protected:
    bool m_bInitialized;
    bool m_bLoaded;
    wchar_t m_szMessage[128];
    unsigned m_nResourceID;
};

class CMemoryException : public CSimpleException
{
public:
    CMemoryException();
    CMemoryException(bool autoDelete, unsigned resourceId);
};

class CNotSupportedException : public CSimpleException
{
public:
    CNotSupportedException();
    CNotSupportedException(bool autoDelete, unsigned resourceId);
};

class CInvalidArgException : public CSimpleException
{
public:
    CInvalidArgException();
    CInvalidArgException(bool autoDelete, unsigned resourceId);
};

class COleException : public CException
{
public:
    COleException();
    bool GetErrorMessage(wchar_t* buffer, unsigned maxCharacters,
                         unsigned* helpContext = nullptr) const override;
    // The HRESULT an exception stands for.
    static HRESULT Process(const CException* exception);

    LONG m_sc; // an HRESULT: 32 bits on every platform
};

extern CMemoryException _simpleMemoryException;
extern CNotSupportedException _simpleNotSupportedException;
extern CInvalidArgException _simpleInvalidArgException;

[[noreturn]] void AfxThrowOleException(long code);
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();

// What every record reader does with a caught exception: takes its code,
// then deletes it.
HRESULT TakeExceptionCode(CException* exception);
