/*
 * Reads a class id from a stream independently of the host's byte order and frees drawing objects,
 * while releasing a storage medium does nothing.
 */
#include "Win32StorageFunctions.h"

#include <cstring>

HRESULT ReadClassStm(IStream* stream, GUID* clsid)
{
    if (!stream || !clsid)
        return E_INVALIDARG;
    // Collected here first, so a short or failed read leaves clsid untouched.
    unsigned char bytes[16];
    ULONG have = 0;
    while (have < 16) {
        ULONG read = 0;
        const HRESULT hr = stream->Read(bytes + have, 16 - have, &read);
        if (FAILED(hr))
            return hr;
        if (read == 0)
            return S_FALSE;
        have += read;
    }
    // The first three fields are stored little-endian: bytes 01 02 03 04 give 0x04030201.
    clsid->Data1 = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
    clsid->Data2 = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    clsid->Data3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
    std::memcpy(clsid->Data4, bytes + 8, 8);
    return S_OK;
}

void ReleaseStgMedium(STGMEDIUM*) {}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    delete object;
    return TRUE;
}
