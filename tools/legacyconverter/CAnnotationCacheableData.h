// The picture record kinds of a compound-file page: bitmaps (read, never
// written) and metafiles (neither read nor written).
#pragma once

#include "CAnnotationBaseData.h"
#include "Win32StorageFunctions.h"
#include "WinBase.h"
#include "orvelfileutils.h"

class CAnnotationCacheableData : public CAnnotationBaseData
{
public:
    explicit CAnnotationCacheableData(const GUID& clsid);
    ~CAnnotationCacheableData() override;
    HRESULT LoadAnnotationCacheable(IStream* stream);
    // An "image" element with the file's bytes; E_FAIL for an empty path.
    HRESULT SaveToXML(IORVELXMLWriter* writer, const COrvelFilePath& path);
    using CAnnotationBaseData::SaveToXML;

    HGDIOBJ m_bitmap = nullptr;
    COrvelFilePath m_cacheFile;
};

class CAnnotationImageData : public CAnnotationCacheableData
{
public:
    using CAnnotationCacheableData::CAnnotationCacheableData;
    ~CAnnotationImageData() override;
    HRESULT LoadAnnotation(IStream* stream) override;
    // Bitmaps cannot be written: E_FAIL stops the page.
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;

    HGLOBAL m_data = nullptr;
};

class CAnnotationMetaFileData : public CAnnotationCacheableData
{
public:
    explicit CAnnotationMetaFileData(const GUID& clsid);
    // Removes its one-space placeholder file.
    ~CAnnotationMetaFileData() override;
    HRESULT LoadAnnotation(IStream* stream) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    void ReadPalette() {}
    HRESULT CreatePNGFileFromEnhMetafile() { return E_NOTIMPL; }

    COrvelFilePath m_metafile;
};

// The largest output that C bytes of the old LZ format can stand for.
ULONGLONG MaximumDecodedSize(ULONGLONG storedSize);
