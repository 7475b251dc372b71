/*
 * Handles picture records, mostly by getting past them. A bitmap record is read to its end so that
 * the next record in the list can be found, but its pixels are dropped; a metafile record refuses
 * at once. The two-argument SaveToXML can embed an image file as base64, while the one-argument
 * forms that a list calls answer failure. Each record owns its handles and releases them in its
 * destructor.
 */
#include "CAnnotationCacheableData.h"

#include "CException.h"
#include "CSerializer.h"
#include "FileManipulator.h"
#include "OldLZCodec.h"
#include "UnixWinEmul.h"
#include "createorvelxmlwriter.h"

#include <vector>

CAnnotationCacheableData::CAnnotationCacheableData(const GUID& clsid)
    : CAnnotationBaseData(clsid),
      m_cacheFile(COrvelFilePath::CreateTempFileName(CAtlString(L".png")))
{
}

CAnnotationCacheableData::~CAnnotationCacheableData()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

HRESULT CAnnotationCacheableData::LoadAnnotationCacheable(IStream* stream)
{
    return LoadAnnotationBase(stream);
}

// The path is checked before the element is opened, so a refusal writes nothing. If the file
// cannot be opened, the element is still written, with no image bytes.
HRESULT CAnnotationCacheableData::SaveToXML(IORVELXMLWriter* writer, const COrvelFilePath& path)
{
    if (path.IsEmptyPath())
        return E_FAIL;
    std::vector<unsigned char> bytes;
    if (FILE* file = _tfopen(path.GetFilePathString(), L"rb")) {
        unsigned char chunk[65536];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(file);
    }
    writer->startElement("image");
    writer->WriteTextAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    writer->WriteFloatAttribute("x", m_left);
    writer->WriteFloatAttribute("y", m_top);
    writer->WriteFloatAttribute("width", m_width);
    writer->WriteFloatAttribute("height", m_height);
    writer->WriteBase64Attribute("xlink:href", bytes.data(), static_cast<unsigned>(bytes.size()));
    writer->endElement("image");
    return S_OK;
}

// The added 1 makes up for the division rounding down. 13 stored bytes are 104 bits or 8 codes,
// giving (8 + 1) * 101 = 909. The 64-bit type keeps the multiplication from overflowing for any
// 32-bit size.
ULONGLONG MaximumDecodedSize(ULONGLONG storedSize)
{
    // Every 13 bits of code stand for at most 101 bytes.
    return (storedSize * 8 / 13 + 1) * 101;
}

CAnnotationImageData::~CAnnotationImageData()
{
    if (m_data)
        GlobalFree(m_data);
}

// Old handles are released first, so a record can be loaded again without leaking. The first byte
// chooses the layout: nonzero means stored size, decoded size and coded bytes; zero means one size
// and plain bytes.
HRESULT CAnnotationImageData::LoadAnnotation(IStream* stream)
{
    LoadAnnotationCacheable(stream);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    if (m_data)
        GlobalFree(m_data);
    m_data = nullptr;
    try {
        fsk::CIStreamSerializer serializer(stream);
        if (serializer.GetByte() != 0) {
            const DWORD stored = serializer.GetDWord();
            const DWORD decoded = serializer.GetDWord();
            // Stands before the buffer is sized, because the size comes straight from the file.
            fsk::RequireBytes(stream, stored);
            std::vector<unsigned char> coded(stored);
            serializer.GetBytes(coded.data(), static_cast<long>(stored));
            unsigned long length = 0;
            // Refuses a decoded size that the stored bytes cannot produce, before allocating it:
            // with 13 stored bytes, 909 passes and 910 does not.
            bool ok = decoded <= MaximumDecodedSize(stored);
            if (ok) {
                std::vector<unsigned char> pixels(decoded);
                decompression(&length, pixels.data(), decoded, coded.data(), stored, 0);
                ok = length == decoded;
            }
            // Only traced, since the coded bytes are already consumed and the list can go on with
            // the next record.
            if (!ok)
                ATLTRACE("Decompression of saved image failed.  Removingn image\n");
        } else {
            const DWORD size = serializer.GetDWord();
            fsk::RequireBytes(stream, size);
            unsigned char chunk[65536];
            // Passes over the data in pieces so that memory use stays fixed. 200000 bytes take
            // three full chunks and one of 3392.
            for (DWORD left = size; left > 0;) {
                const DWORD part = left < sizeof(chunk) ? left : DWORD(sizeof(chunk));
                serializer.GetBytes(chunk, static_cast<long>(part));
                left -= part;
            }
        }
        return S_OK;
    } catch (CException* exception) {
        return TakeExceptionCode(exception);
    }
}

HRESULT CAnnotationImageData::SaveToXML(IORVELXMLWriter*)
{
    return E_FAIL;
}

CAnnotationMetaFileData::CAnnotationMetaFileData(const GUID& clsid)
    : CAnnotationCacheableData(clsid),
      m_metafile(COrvelFilePath::CreateTempFileName(CAtlString(L".emf"), CAtlString(L"FSKTemp")))
{
    // Puts a file at the temporary path, which the destructor deletes again.
    CFileManipulator::WriteAsciiStringToFile(m_metafile, " ", 1);
}

CAnnotationMetaFileData::~CAnnotationMetaFileData()
{
    CFileManipulator::DeleteFile(m_metafile);
}

// Reads nothing, so the stream stays just behind the class id. LoadAnnotationList turns this
// answer into E_UNEXPECTED and stops there, keeping the records before it.
HRESULT CAnnotationMetaFileData::LoadAnnotation(IStream*)
{
    return E_NOTIMPL;
}

HRESULT CAnnotationMetaFileData::SaveToXML(IORVELXMLWriter*)
{
    return E_FAIL;
}
