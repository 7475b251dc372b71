#include "CReadFileStream.h"

CReadFileStream::CReadFileStream(const wchar_t* path)
{
    m_handle = CreateFile(path, 0x13, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HRESULT CReadFileStream::Read(void* buffer, ULONG count, ULONG* read)
{
    if (!IsOpen())
        return E_FAIL;
    DWORD delivered = 0;
    ReadFile(m_handle, buffer, count, &delivered, nullptr);
    if (read)
        *read = delivered;
    return delivered == count ? S_OK : S_FALSE;
}

CWriteFileStream::CWriteFileStream(const wchar_t* path)
{
    m_handle = CreateFile(path, 0x14, 0, nullptr, OPEN_OR_CREATE_FILE, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
}

HRESULT CWriteFileStream::Write(const void* bytes, ULONG count, ULONG* written)
{
    if (!IsOpen())
        return E_FAIL;
    DWORD done = 0;
    WriteFile(m_handle, bytes, count, &done, nullptr);
    if (written)
        *written = done;
    return S_OK;
}
