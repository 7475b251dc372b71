// One page file as a lesson brings it: the input is read as the page
// readers read a page text, written and read back, and read once more from
// a file both ways the lesson loader reads page files (itself, and through
// the prefetch that parses ahead). What was read must write and read back
// with as many objects and the same height, its title must stay once
// written, and the two file paths
// must agree (the stroke points their texts were counted for too, never
// fewer than the page read holds); nothing outside the temporary folder
// (and the fonts) may be opened, whatever the page names.
#include "FuzzSupport.h"
#include "LessonFuzz.h"
#include "SaveProblems.h"

#include "ComPtr.h"
#include "FoliosetDocument.h"
#include "IAnnotation4List.h"
#include "PageFilePrefetch.h"
#include "PagePointBudget.h"
#include "TemplateInfo.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"

#include <QString>

#include <tinyxml.h>

#include <string>

namespace {

std::string temporary;
boost::shared_ptr<CFoliosetDocument> document;

CAtlString Atl(const std::string& text)
{
    return CAtlString(QString::fromStdString(text).toStdWString().c_str());
}

std::string Written(CTemplateInfo& page, HRESULT& result)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    result = page.WritePageToXML(writer, XSAVE_NORMAL, 0);
    return writer->get_output().GetString();
}

// A group that shows nothing: none of its members are left or show anything
// (they were unreadable). It is written as an empty group, which a reader
// refuses, so it does not count; nothing of the page is lost with it.
bool ShowsNothing(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4List> list;
    if (!object || object->GetAnnotationType() != ANNOTATION_COLLECTION ||
        FAILED(object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list.p))) || !list)
        return false;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (!ShowsNothing(list->GetSubAnnotationByIndex(i)))
            return false;
    return true;
}

size_t ShownObjects(CTemplateInfo& page)
{
    size_t shown = 0;
    for (size_t i = 0; i < page.m_Annotations.GetCount(); ++i)
        if (!ShowsNothing(page.m_Annotations[i]))
            ++shown;
    return shown;
}

// The form read from a page text; null when the text holds no page.
boost::shared_ptr<CTemplateInfo> Read(const std::string& text, HRESULT& result)
{
    boost::shared_ptr<TiXmlDocument> parsed(new TiXmlDocument());
    result = TiXmlHelper::InitializeTiXmlDocumentFromText(parsed, text.c_str());
    if (FAILED(result) || !parsed->RootElement())
        return boost::shared_ptr<CTemplateInfo>();
    boost::shared_ptr<CTemplateInfo> page(new CTemplateInfo(document->GetTempFileManager()));
    result = page->ReadPageFromXML(parsed->RootElement(), false, false);
    return page;
}

void CheckRoundTrip(const std::string& text)
{
    HRESULT hr;
    boost::shared_ptr<CTemplateInfo> page = Read(text, hr);
    if (!page || FAILED(hr))
        return;
    const std::string first = Written(*page, hr);
    if (FAILED(hr))
        return;
    boost::shared_ptr<CTemplateInfo> back = Read(first, hr);
    FuzzSupport::Check(back && SUCCEEDED(hr), "a written page does not read back");
    FuzzSupport::Check(ShownObjects(*back) == ShownObjects(*page),
                       "a written page reads back with another number of objects");
    // The title loses what XML cannot hold on the first write only.
    const std::string second = Written(*back, hr);
    boost::shared_ptr<CTemplateInfo> again = Read(second, hr);
    FuzzSupport::Check(again && again->m_strTitle == back->m_strTitle,
                       "a written page reads back with another title each time");
    FuzzSupport::Check(back->m_nPageHeight == page->m_nPageHeight, "a written page reads back with another height");
    FuzzSupport::Check((back->m_pProtectedNonRepeatingPattern != nullptr) ==
                               (page->m_pProtectedNonRepeatingPattern != nullptr) &&
                           (back->m_pProtectedRepeatingPattern != nullptr) ==
                               (page->m_pProtectedRepeatingPattern != nullptr),
                       "a written page reads back with other protected patterns");
}

void CheckFilePaths(const uint8_t* data, size_t size)
{
    const std::string path = temporary + "/page0.svg";
    FuzzSupport::WriteFile(path, data, size);
    const COrvelFilePath file(Atl(path));
    CTemplateInfo direct(document->GetTempFileManager());
    const HRESULT read = direct.ReadPageFromSVGFile(file, false);
    if (SUCCEEDED(read) && direct.StrokePointsRead() != SIZE_MAX) {
        size_t longest = 0;
        FuzzSupport::Check(CPagePointBudget::StrokePointsOf(direct, longest) <= direct.StrokePointsRead(),
                           "a page read holds more stroke points than counted");
    }
    CPageFilePrefetch prefetch({path});
    size_t points = SIZE_MAX;
    const boost::shared_ptr<TiXmlDocument> parsed = prefetch.Take(0, &points);
    if (parsed) {
        CTemplateInfo ahead(document->GetTempFileManager());
        FuzzSupport::Check(ahead.ReadPageFromParsedSVGFile(file, *parsed, false, points) == read,
                           "the prefetched page reads with another result");
        FuzzSupport::Check(ahead.StrokePointsRead() == direct.StrokePointsRead(),
                           "the prefetched page was counted otherwise");
        FuzzSupport::Check(ahead.m_Annotations.GetCount() == direct.m_Annotations.GetCount() &&
                               ahead.m_strTitle == direct.m_strTitle && ahead.m_nPageHeight == direct.m_nPageHeight,
                           "the prefetched page reads otherwise");
    }
    FuzzSupport::RemoveTree(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartLessonHarness("fuzz-page");
    document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    FuzzSupport::Check(document && SUCCEEDED(document->InitializeNewEmptyFolioset()), "no document");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (128u << 10))
        return 0;
    FuzzSupport::ForgetSaveProblems forget;
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(text.substr(0, text.find('\0')));
    CheckFilePaths(data, size);
    return 0;
}
