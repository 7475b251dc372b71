// The compound-file lesson (".fsk") read into memory, its pages with their
// object records, and written out as an old XML lesson. The platform's
// compound-file functions answer E_NOTIMPL, so in this system every
// conversion ends at the storage test with the open-failure message; the
// rest runs unchanged behind any implementation of them.
#pragma once

#include "AtlString.h"
#include "CAnnotationBaseData.h"
#include "ComPtr.h"
#include "WinBase.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <memory>
#include <vector>

class IORVELXMLWriter;

extern CAtlString szProductNameLong_G;

struct PAGE
{
    COLORREF colour = 0;
    CAtlString title;
    LONG width = 0;
    LONG height = 0;
    CAnnotationArray foreground;
    CAnnotationArray background;
};

struct PAGELISTINFO
{
    LONG count = 0;
    std::vector<DWORD> pageNumbers;
};

class CFSKdoc
{
public:
    static constexpr DWORD kNormalMode = 0x400022;
    static constexpr DWORD kFallbackMode = 0x400040;
    static constexpr DWORD kStreamMode = 0x12;

    CFSKdoc();
    CFSKdoc(const CFSKdoc&) = delete;
    CFSKdoc& operator=(const CFSKdoc&) = delete;
    // Also removes the temporary copy of a locked source.
    virtual ~CFSKdoc();
    virtual HRESULT LoadOleCompoundDocument(const COrvelFilePath& path);

    static bool IsFSK(const COrvelFilePath& path);
    static bool IsLegacyFSKFile(const COrvelFilePath& path);

    // 0 or a failure code; a failed conversion leaves no output file.
    HRESULT ConvertFSKToQVK(const COrvelFilePath& source, const COrvelFilePath& target);
    HRESULT OpenFSK(const COrvelFilePath& path);
    HRESULT Load(IStorage* storage);
    HRESULT LoadPageList(IStorage* storage);
    HRESULT LoadPage(IStorage* pageStorage, PAGE* page);
    void HandsOffPageListStorage();
    void HandsOffPageStorage();

    HRESULT SaveToQVKFile(const COrvelFilePath& path);
    HRESULT SaveWhiteboardToXML(IORVELXMLWriter* writer);
    HRESULT WritePageToXML(PAGE* page, IORVELXMLWriter* writer);
    HRESULT WriteAnnotationsToXML(IORVELXMLWriter* writer, const CAnnotationArray& list);

    const PAGELISTINFO& GetPageListInfo() const { return m_pageListInfo; }
    const std::vector<std::unique_ptr<PAGE>>& GetPages() const { return m_pages; }
    const CAtlString& GetTemporaryCopyName() const { return m_tempCopyName; }

protected:
    // The compound-file functions the reader goes through.
    virtual HRESULT StorageIsFile(const wchar_t* path);
    virtual HRESULT StorageOpen(const wchar_t* path, DWORD mode, IStorage** out);
    virtual HRESULT StorageCreateScratch(DWORD mode, IStorage** out);

private:
    HRESULT ReportOpenFailure(const COrvelFilePath& path, HRESULT code);
    HRESULT OpenSourceStorage(const COrvelFilePath& path, bool& lockViolation);

    CComPtr<IStorage> m_sourceStorage;
    CComPtr<IStream> m_versionStream;
    DWORD m_normalMode = kNormalMode;
    DWORD m_fallbackMode = kFallbackMode;
    CAtlString m_tempCopyName;
    CComPtr<IStream> m_pageListStream;
    CComPtr<IStream> m_pageInfoStream;
    CComPtr<IStream> m_pageInfo2Stream;
    CComPtr<IStream> m_foregroundStream;
    CComPtr<IStream> m_backgroundStream;
    PAGELISTINFO m_pageListInfo;
    std::vector<std::unique_ptr<PAGE>> m_pages;
};
