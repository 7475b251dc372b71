#include "CFSKdoc.h"

#include "AnnotationListLoader.h"
#include "CException.h"
#include "CSerializer.h"
#include "FileManipulator.h"
#include "FskMessages.h"
#include "StreamFactory.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <cstdio>
#include <cwchar>
#include <new>

CAtlString szProductNameLong_G;

namespace {

const wchar_t kUnexpectedError[] =
    L"%ls was unable to read the file due to an unexpected error.\n(Location %i.  Code 0x%x)";

void Print(const wchar_t* text)
{
    PrintFskMessage(L"%ls", text);
}

void PrintUnexpectedError(int location, HRESULT code)
{
    PrintFskMessage(kUnexpectedError, szProductNameLong_G.GetString(), location,
                    static_cast<unsigned>(code));
}

HRESULT OpenStream(IStorage* storage, const wchar_t* name, CComPtr<IStream>& slot)
{
    IStream* stream = nullptr;
    const HRESULT hr = storage->OpenStream(name, nullptr, CFSKdoc::kStreamMode, 0, &stream);
    if (FAILED(hr))
        return hr;
    slot.Attach(stream);
    return hr;
}

} // namespace

CFSKdoc::CFSKdoc()
{
    szProductNameLong_G = L"Orvel Folioset";
}

CFSKdoc::~CFSKdoc()
{
    m_pages.clear();
    HandsOffPageStorage();
    HandsOffPageListStorage();
    m_versionStream.Release();
    m_sourceStorage.Release();
    if (!m_tempCopyName.IsEmpty())
        DeleteFile(m_tempCopyName);
}

HRESULT CFSKdoc::StorageIsFile(const wchar_t* path)
{
    return StgIsStorageFile(path);
}

HRESULT CFSKdoc::StorageOpen(const wchar_t* path, DWORD mode, IStorage** out)
{
    return StgOpenStorage(path, nullptr, mode, nullptr, 0, out);
}

HRESULT CFSKdoc::StorageCreateScratch(DWORD mode, IStorage** out)
{
    return StgCreateDocfile(nullptr, mode, 0, out);
}

bool CFSKdoc::IsFSK(const COrvelFilePath& path)
{
    return path.GetFileExtension().CompareNoCase(L".fsk") == 0;
}

bool CFSKdoc::IsLegacyFSKFile(const COrvelFilePath& path)
{
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(path);
    if (!stream)
        return false;
    try {
        fsk::CIStreamSerializer serializer(stream);
        return serializer.GetDWord() == 0x3A3F85E0u;
    } catch (CException* exception) {
        exception->Delete();
        return false;
    }
}

HRESULT CFSKdoc::ConvertFSKToQVK(const COrvelFilePath& source, const COrvelFilePath& target)
{
    // Failures the record readers leave to their callers end the whole
    // conversion here, with their code.
    try {
        const HRESULT hr = OpenFSK(source);
        if (FAILED(hr))
            return hr;
        return SaveToQVKFile(target);
    } catch (CException* exception) {
        return TakeExceptionCode(exception);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CFSKdoc::ReportOpenFailure(const COrvelFilePath& path, HRESULT code)
{
    COleException exception;
    exception.m_sc = code;
    wchar_t details[1024];
    exception.GetErrorMessage(details, 1024);
    const CAtlString file = path.GetFilePathString();
    PrintFskMessage(L"%ls was unable to open the file '%ls'.  See details below for exact "
                    L"cause.\nPossible Problems:\n-The file may be locked and in use by another "
                    L"person.\n-You may not have access to the file or the file may not "
                    L"exist.\n\nDetails: %ls",
                    szProductNameLong_G.GetString(), file.GetString(), details);
    return code;
}

HRESULT CFSKdoc::OpenFSK(const COrvelFilePath& path)
{
    const CAtlString file = path.GetFilePathString();
    const HRESULT test = StorageIsFile(file);
    if (FAILED(test)) {
        if (test == STG_E_FILENOTFOUND) {
            PrintFskMessage(L"%ls could not open the file '%ls'.  The file was not found.",
                            szProductNameLong_G.GetString(), file.GetString());
            return STG_E_FILENOTFOUND;
        }
        return ReportOpenFailure(path, test);
    }
    HANDLE handle = CreateFile(file, 0x13, 2, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        Print(L"Unable to convert the specified file.  The file you are trying to convert "
              L"doesn't exist.");
        return E_ABORT;
    }
    const DWORD size = GetFileSize(handle, nullptr);
    CloseHandle(handle);
    if (size == 0 || size == 0xFFFFFFFFu) {
        Print(L"Unable to convert the specified file.  The file you are trying to convert is "
              L"empty.");
        return E_ABORT;
    }
    if (test != S_OK) {
        if (IsLegacyFSKFile(path))
            Print(L"The file you are trying to convert is in the Folioset software 1.1 format "
                  L"which is no longer supported. Unable to convert your file to the new QVK "
                  L"file format.");
        return E_NOTIMPL;
    }
    const HRESULT hr = LoadOleCompoundDocument(path);
    return hr > 0 ? S_OK : hr;
}

HRESULT CFSKdoc::OpenSourceStorage(const COrvelFilePath& path, bool& lockViolation)
{
    const CAtlString file = path.GetFilePathString();
    IStorage* storage = nullptr;
    const HRESULT first = StorageOpen(file, m_normalMode, &storage);
    lockViolation = first == STG_E_LOCKVIOLATION;
    if (SUCCEEDED(first)) {
        m_sourceStorage.Attach(storage);
        return first;
    }
    if (first != STG_E_ACCESSDENIED && first != STG_E_LOCKVIOLATION)
        return first;
    storage = nullptr;
    HRESULT last = StorageOpen(file, m_fallbackMode, &storage);
    if (SUCCEEDED(last)) {
        m_sourceStorage.Attach(storage);
        return last;
    }
    // Refused twice: read a copy in the temp folder instead.
    wchar_t folder[MAX_PATH + 1] = {};
    if (GetTempPath(MAX_PATH, folder) == 0)
        return last;
    if (!m_tempCopyName.IsEmpty()) {
        DeleteFile(m_tempCopyName);
        m_tempCopyName.Empty();
    }
    wchar_t name[MAX_PATH + 1] = {};
    GetTempFileName(folder, L"tfs", 0, name);
    if (name[0] == L'\0')
        return last;
    m_tempCopyName = name;
    // The name was claimed by creating the file, so the copy replaces it.
    if (!CFileManipulator::CopyFileTo(path, COrvelFilePath(m_tempCopyName), false))
        return last;
    storage = nullptr;
    last = StorageOpen(m_tempCopyName, m_fallbackMode, &storage);
    if (SUCCEEDED(last))
        m_sourceStorage.Attach(storage);
    return last;
}

HRESULT CFSKdoc::LoadOleCompoundDocument(const COrvelFilePath& path)
{
    CComPtr<IStorage> scratch;
    try {
        IStorage* created = nullptr;
        HRESULT hr = StorageCreateScratch(0x04001012, &created);
        if (FAILED(hr))
            AfxThrowOleException(hr);
        scratch.Attach(created);
        bool lockViolation = false;
        const HRESULT opened = OpenSourceStorage(path, lockViolation);
        if (FAILED(opened))
            AfxThrowOleException(opened);
        hr = m_sourceStorage->CopyTo(0, nullptr, nullptr, scratch);
        if (FAILED(hr))
            AfxThrowOleException(hr);
        if (lockViolation)
            m_sourceStorage.Release();
    } catch (COleException* exception) {
        scratch.Release();
        return ReportOpenFailure(path, TakeExceptionCode(exception));
    }
    return Load(scratch);
}

HRESULT CFSKdoc::Load(IStorage* storage)
{
    if (m_versionStream) {
        PrintUnexpectedError(1, 0);
        return E_UNEXPECTED;
    }
    if (!storage)
        return E_POINTER;
    const HRESULT opened = OpenStream(storage, L"ORVELFOLIOSET", m_versionStream);
    if (FAILED(opened)) {
        Print(L"Unable to open ORVELFOLIOSET stream.");
        return opened;
    }
    fsk::CIStreamSerializer serializer(m_versionStream);
    const LONG version = static_cast<LONG>(serializer.GetDWord());
    if (version > 4) {
        Print(L"Unable to convert the file because it not an old file format.  The file "
              L"version was newer than expected.\n(Location 4.)");
        return E_FAIL;
    }
    const HRESULT hr = LoadPageList(storage);
    if (FAILED(hr)) {
        PrintUnexpectedError(5, hr);
        return hr;
    }
    return S_OK;
}

HRESULT CFSKdoc::LoadPageList(IStorage* storage)
{
    if (m_pageListStream)
        return E_UNEXPECTED;
    if (!storage)
        return E_POINTER;
    const HRESULT opened = OpenStream(storage, L"PAGELISTINFO", m_pageListStream);
    if (FAILED(opened)) {
        Print(L"Unable to open PAGELISTINFO stream.");
        return opened;
    }
    fsk::CIStreamSerializer serializer(m_pageListStream);
    m_pageListInfo.count = static_cast<LONG>(serializer.GetDWord());
    m_pageListInfo.pageNumbers.clear();
    m_pages.clear();
    serializer.GetDWord();
    // Numbers are added as they are read: a count larger than the stream
    // sizes nothing.
    for (LONG j = 0; j < m_pageListInfo.count; ++j)
        m_pageListInfo.pageNumbers.push_back(serializer.GetDWord());
    if (m_pageListInfo.count > 0)
        m_pages.resize(static_cast<std::size_t>(m_pageListInfo.count));
    for (LONG j = 0; j < m_pageListInfo.count; ++j) {
        wchar_t name[16];
        std::swprintf(name, 16, L"P%d", static_cast<int>(m_pageListInfo.pageNumbers[j]));
        IStorage* opened = nullptr;
        if (FAILED(storage->OpenStorage(name, nullptr, kStreamMode, nullptr, 0, &opened)) ||
            !opened)
            continue;
        CComPtr<IStorage> pageStorage;
        pageStorage.Attach(opened);
        m_pages[j] = std::make_unique<PAGE>();
        const HRESULT hr = LoadPage(pageStorage, m_pages[j].get());
        if (FAILED(hr)) {
            pageStorage.Release();
            HandsOffPageListStorage();
            return hr;
        }
    }
    HandsOffPageListStorage();
    return S_OK;
}

HRESULT CFSKdoc::LoadPage(IStorage* pageStorage, PAGE* page)
{
    if (m_pageInfoStream || m_pageInfo2Stream || m_foregroundStream || m_backgroundStream)
        return E_UNEXPECTED;
    auto fail = [this](HRESULT code) {
        HandsOffPageStorage();
        return code;
    };
    HRESULT hr = OpenStream(pageStorage, L"PAGEINFO", m_pageInfoStream);
    if (FAILED(hr)) {
        Print(L"Unable to open the PAGEINFO stream");
        return fail(hr);
    }
    {
        fsk::CIStreamSerializer serializer(m_pageInfoStream);
        page->colour = serializer.GetColor();
        const tagPOINT size = serializer.GetPoint();
        page->width = size.x;
        page->height = size.y;
        serializer.GetString(page->title);
    }
    if (SUCCEEDED(OpenStream(pageStorage, L"PAGEINFO2", m_pageInfo2Stream))) {
        fsk::CIStreamSerializer serializer(m_pageInfo2Stream);
        const unsigned entries = serializer.GetWord();
        for (unsigned i = 0; i < entries; ++i) {
            serializer.GetWord();
            fsk::SkipBytes(m_pageInfo2Stream, serializer.GetWord());
        }
    } else {
        Print(L"Unable to open the PAGEINFO2 stream");
        IStream* created = nullptr;
        hr = pageStorage->CreateStream(L"PAGEINFO2", 0x1012, 0, 0, &created);
        if (FAILED(hr))
            return fail(hr);
        m_pageInfo2Stream.Attach(created);
    }
    hr = OpenStream(pageStorage, L"FGANN", m_foregroundStream);
    if (FAILED(hr)) {
        Print(L"Unable to open the FGANN stream");
        return fail(hr);
    }
    hr = LoadAnnotationList(m_foregroundStream, page->foreground);
    if (FAILED(hr)) {
        Print(L"Unsuccessful loading FGANN list.");
        return fail(hr);
    }
    hr = OpenStream(pageStorage, L"BGANN", m_backgroundStream);
    if (FAILED(hr)) {
        Print(L"Unable to open the BGANN stream");
        return fail(hr);
    }
    hr = LoadAnnotationList(m_backgroundStream, page->background);
    if (FAILED(hr)) {
        Print(L"Unsuccessful loading BGANN list.");
        return fail(hr);
    }
    HandsOffPageStorage();
    return S_OK;
}

void CFSKdoc::HandsOffPageListStorage()
{
    m_pageListStream.Release();
}

void CFSKdoc::HandsOffPageStorage()
{
    m_pageInfoStream.Release();
    m_pageInfo2Stream.Release();
    m_foregroundStream.Release();
    m_backgroundStream.Release();
}

HRESULT CFSKdoc::SaveToQVKFile(const COrvelFilePath& path)
{
    const CAtlString file = path.GetFilePathString();
    const DWORD attributes = GetFileAttributes(file);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Print(L"Error, trying to save to a read only file.\n");
        return E_ACCESSDENIED;
    }
    CFileManipulator::DeleteFile(path);
    CComPtr<IORVELXMLWriter> writer;
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriter(&writer, path);
    if (FAILED(hr))
        return hr;
    hr = writer->OutputXMLHeader();
    if (SUCCEEDED(hr)) {
        writer->startElement("qvk");
        writer->WriteTextAttribute("xmlns", "http://www.orvel.example/folioset/qvk");
        writer->WriteTextAttribute("xmlns:svg", "http://www.w3.org/2000/svg");
        writer->WriteTextAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
        writer->startElement("FileSource");
        writer->endElement("FileSource");
        hr = SaveWhiteboardToXML(writer);
        if (SUCCEEDED(hr))
            writer->endElement("qvk");
    }
    const HRESULT closed = writer->Close();
    writer.Release();
    if (SUCCEEDED(hr) && FAILED(closed))
        hr = closed;
    // An incomplete lesson must not be taken for a converted one.
    if (FAILED(hr)) {
        CFileManipulator::DeleteFile(path);
        return hr;
    }
    return S_OK;
}

HRESULT CFSKdoc::SaveWhiteboardToXML(IORVELXMLWriter* writer)
{
    writer->startElement("Whiteboard");
    for (const auto& page : m_pages) {
        if (!page)
            continue;
        const HRESULT hr = WritePageToXML(page.get(), writer);
        if (FAILED(hr))
            return hr;
    }
    writer->endElement("Whiteboard");
    return S_OK;
}

HRESULT CFSKdoc::WritePageToXML(PAGE* page, IORVELXMLWriter* writer)
{
    writer->startElement("svg");
    writer->WriteLongAttribute("width", page->width < 1 ? 800 : page->width);
    writer->WriteLongAttribute("height", page->height < 1 ? 600 : page->height);
    if (!page->title.IsEmpty())
        writer->WriteEscapedSimpleTextElement("title",
                                              MakeUTF8StringFromUnicodeString(page->title));
    if (page->colour != 0xFFFFFFu) {
        writer->startElement("rect");
        writer->WriteTextAttribute("x", "0");
        writer->WriteTextAttribute("y", "0");
        writer->WriteTextAttribute("width", "100%");
        writer->WriteTextAttribute("height", "100%");
        writer->WriteColorAttribute("fill", page->colour);
        writer->endElement("rect");
    }
    const struct
    {
        const char* name;
        const CAnnotationArray& list;
    } layers[] = {{"background", page->background}, {"foreground", page->foreground}};
    for (const auto& layer : layers) {
        if (layer.list.empty())
            continue;
        writer->startElement("g");
        writer->WriteTextAttribute("class", layer.name);
        const HRESULT hr = WriteAnnotationsToXML(writer, layer.list);
        if (FAILED(hr))
            return hr;
        writer->endElement("g");
    }
    writer->endElement("svg");
    return S_OK;
}

HRESULT CFSKdoc::WriteAnnotationsToXML(IORVELXMLWriter* writer, const CAnnotationArray& list)
{
    return WriteAnnotations(writer, list);
}
