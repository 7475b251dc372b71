// CGalleryMetadata as LOM XML: the "lom:lom" tree written inside manifests
// and as the "metadata.xml" of gallery item files, the update of that
// entry in place, and the reader over a TinyXML element.
#include "GalleryMetadata.h"

#include "ComPtr.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "GalleryItemFileHelper.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryXmlWriter.h"
#include "PackageNamespaces.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"
#include "ziphelper.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <cstring>

#include <unistd.h>

const wchar_t* const CGalleryMetadata::MetadataXml = L"metadata.xml";
const char* const CGalleryMetadata::GalleryNamespace = "http://www.orveltech.com/2006-01/gallery";

namespace {

// The text that stands for an empty value: U+FEFF in UTF-8.
const char kMarker[] = "\xEF\xBB\xBF";
// The requirement types the reader takes.
const char kBrowserType[] = "browser";
const char kFoliosetType[] = "x-orveltech-folioset";

// A null text gives the empty string, so the getters of texts that were not set can be passed in
// without a check.
CAtlStringA Utf8(const wchar_t* text)
{
    return CGallery::ConvertUTF8(text ? text : L"");
}

// A null or empty text becomes the marker, so the element is written with a text even when the
// record has no value for it.
CAtlStringA Utf8OrMarker(const wchar_t* text)
{
    return CGallery::IsEmptyString(text) ? CAtlStringA(kMarker) : Utf8(text);
}

// Writes the general section from top to bottom: identifier, titles, description, keywords, then
// the gallery's own optional elements. A record without titles or keywords still gets one "en"
// string with the marker for each, so these elements exist whatever the record holds. With titles
// in "de" and "fr", two lom:string elements are written and the description repeats the "de" text.
void WriteGeneral(CGalleryXmlWriter& w, const CGalleryMetadata& m)
{
    const CGalleryLanguageStringCollection* titles = m.GetTitle();
    const CGalleryLanguageStringCollection* keywords = m.GetKeywords();
    const uint32_t titleCount = titles ? titles->GetCount() : 0;
    const uint32_t keywordCount = keywords ? keywords->GetCount() : 0;

    w.Start("lom:general");
    w.Start("lom:identifier");
    w.Element("lom:category", "URI");
    w.Element("lom:entry", Utf8(m.GetIdentifier()));
    w.End("lom:identifier");

    w.Start("lom:title");
    for (uint32_t i = 0; i < titleCount; ++i)
        w.String(Utf8(titles->GetLanguageAt(i)), Utf8OrMarker(titles->GetStringAt(i)));
    if (titleCount == 0)
        w.String("en", kMarker);
    w.End("lom:title");

    // The record has no description of its own, so the first title stands in for it. Load does not
    // read this element back.
    if (titleCount > 0)
        w.LangString("lom:description", Utf8(titles->GetLanguageAt(0)), Utf8OrMarker(titles->GetStringAt(0)));
    else
        w.LangString("lom:description", "en", kMarker);

    for (uint32_t i = 0; i < keywordCount; ++i)
        w.LangString("lom:keyword", Utf8(keywords->GetLanguageAt(i)), Utf8(keywords->GetStringAt(i)));
    if (keywordCount == 0)
        w.LangString("lom:keyword", "en", kMarker);

    // The four optional elements are left out when empty. A missing element tells Load to keep the
    // value the record already has.
    if (!CGallery::IsEmptyString(m.GetSortOverride()))
        w.LangString("orvelgallery:sortoverride", "en", Utf8(m.GetSortOverride()));
    if (!CGallery::IsEmptyString(m.GetOriginalId()))
        w.Element("orvelgallery:originalid", Utf8(m.GetOriginalId()));
    if (!CGallery::IsEmptyString(m.GetShowInLanguages()))
        w.Element("orvelgallery:showinlanguages", Utf8(m.GetShowInLanguages()));
    if (!CGallery::IsEmptyString(m.GetHideInLanguages()))
        w.Element("orvelgallery:hideinlanguages", Utf8(m.GetHideInLanguages()));
    w.End("lom:general");
}

void WriteTechnical(CGalleryXmlWriter& w, const CGalleryMetadata& m)
{
    w.Start("lom:technical");
    w.Element("lom:format", Utf8OrMarker(m.GetFormat()));
    // The names come once each, so a program gives one requirement even when it has both limits.
    // With a minimum for A and maximums for A and B, two requirements are written: A with both
    // versions, B with a maximumVersion alone.
    CAtlArray<CAtlString> programs;
    m.GetDefinedRequirements(programs);
    for (size_t i = 0; i < programs.GetCount(); ++i) {
        const wchar_t* minimum = m.GetMinimumRequirements() ? m.GetMinimumRequirements()->GetString(programs[i]) : nullptr;
        const wchar_t* maximum = m.GetMaximumRequirements() ? m.GetMaximumRequirements()->GetString(programs[i]) : nullptr;
        w.Start("lom:requirement");
        w.Start("lom:orComposite");
        w.Vocabulary("lom:type", kBrowserType);
        w.Vocabulary("lom:name", Utf8(programs[i]));
        // A program named in one table has no text in the other, so each limit is tested on its
        // own and its element is left out when there is nothing to say.
        if (!CGallery::IsEmptyString(minimum))
            w.Element("lom:minimumVersion", Utf8(minimum));
        if (!CGallery::IsEmptyString(maximum))
            w.Element("lom:maximumVersion", Utf8(maximum));
        w.End("lom:orComposite");
        w.End("lom:requirement");
    }
    w.End("lom:technical");
}

// --- Update in place ---------------------------------------------------------

TiXmlElement* Path(TiXmlElement* root, const char* a, const char* b = nullptr, const char* c = nullptr,
                   const char* d = nullptr)
{
    // Walks down from root by name and creates the elements that are missing on the way, so it
    // must not be used merely to look. The names not given stay null and end the list.
    return CGallery::GetTiXmlChildElementCreate(root, a, b, c, d, static_cast<const char*>(nullptr));
}

TiXmlElement* Find(TiXmlElement* root, const char* a, const char* b = nullptr, const char* c = nullptr,
                   const char* d = nullptr)
{
    // The looking counterpart of Path: nothing is created, and the answer is null when a step is
    // missing. TinyXML does not resolve namespaces, so names are compared with their prefix as
    // written; a document using other prefixes for the same namespaces reads as having no such
    // elements.
    return CGallery::GetTiXmlChildElement(root, a, b, c, d, static_cast<const char*>(nullptr));
}

void RemoveChildren(TiXmlElement* parent, const char* name)
{
    // The first match is asked for anew each time because RemoveChild deletes the child, and
    // stepping on from a deleted node to its sibling would read freed memory.
    while (TiXmlElement* child = parent->FirstChildElement(name))
        parent->RemoveChild(child);
}

TiXmlElement* AppendElement(TiXmlElement* parent, const char* name)
{
    // LinkEndChild takes over the new element, so the parent's tree frees it and it must not be
    // deleted here.
    TiXmlNode* added = parent->LinkEndChild(new TiXmlElement(name));
    return added ? added->ToElement() : nullptr;
}

void AppendString(TiXmlElement* parent, const wchar_t* language, const wchar_t* text)
{
    TiXmlElement* string = AppendElement(parent, "lom:string");
    if (!string)
        return;
    string->SetAttribute("language", Utf8(language));
    CGalleryMetadata::SetElementTextValue(string, text);
}

void SetText(TiXmlElement* element, const wchar_t* text)
{
    CGalleryMetadata::SetElementTextValue(element, text);
}

// Sets this record's fields in an existing tree and leaves the elements it does not name
// untouched, which is the point of updating instead of writing anew. Single values are overwritten
// in place through Path; lists are removed and rebuilt from the record, so entries dropped from
// the record disappear from the file as well.
void ApplyUpdate(TiXmlElement* root, const CGalleryMetadata& m)
{
    SetText(Path(root, "lom:general", "lom:identifier", "lom:entry"), m.GetIdentifier());

    TiXmlElement* title = Path(root, "lom:general", "lom:title");
    // Drops the old strings but not the element, which keeps its place among its siblings. Without
    // titles it stays empty; no marker string is added here, unlike in WriteGeneral.
    title->Clear();
    for (uint32_t i = 0; m.GetTitle() && i < m.GetTitle()->GetCount(); ++i)
        AppendString(title, m.GetTitle()->GetLanguageAt(i), m.GetTitle()->GetStringAt(i));

    SetText(Path(root, "lom:lifeCycle", "lom:version", "lom:string"), m.GetVersion());

    TiXmlElement* general = Path(root, "lom:general");
    // Keywords share their parent with the identifier, the title and other elements, so they are
    // removed by name; clearing the parent would lose the rest. The new ones go to the end of
    // lom:general.
    RemoveChildren(general, "lom:keyword");
    for (uint32_t i = 0; m.GetKeywords() && i < m.GetKeywords()->GetCount(); ++i) {
        if (TiXmlElement* keyword = AppendElement(general, "lom:keyword"))
            AppendString(keyword, m.GetKeywords()->GetLanguageAt(i), m.GetKeywords()->GetStringAt(i));
    }

    // Path creates these elements even for empty values, which then hold the marker. This
    // overwrites an older value in the file; skipping the empty ones would leave the old text
    // standing.
    SetText(Path(root, "lom:general", "orvelgallery:sortoverride", "lom:string"), m.GetSortOverride());
    SetText(Path(root, "lom:general", "orvelgallery:originalid"), m.GetOriginalId());
    SetText(Path(root, "lom:general", "orvelgallery:showinlanguages"), m.GetShowInLanguages());
    SetText(Path(root, "lom:general", "orvelgallery:hideinlanguages"), m.GetHideInLanguages());
    // Set even when the time is 0, where a new document leaves the element out. It still reads
    // back as 0, since ParseDateTime takes dates from 1971 to 2037 and answers 0 for the rest.
    SetText(Path(root, "lom:lifeCycle", "orvelgallery:creationdatetime"),
            CGalleryMetadata::FormatDateTime(m.GetCreationDateTime(), true));
    SetText(Path(root, "lom:technical", "lom:format"), m.GetFormat());

    TiXmlElement* technical = Path(root, "lom:technical");
    // The old requirements go before the test for an empty record, so that removing the last
    // requirement from the record also removes it from the file.
    RemoveChildren(technical, "lom:requirement");
    const CGalleryKeyedStringCollection* minimum = m.GetMinimumRequirements();
    const CGalleryKeyedStringCollection* maximum = m.GetMaximumRequirements();
    if ((minimum ? minimum->GetCount() : 0) + (maximum ? maximum->GetCount() : 0) == 0)
        return;
    CAtlArray<CAtlString> programs;
    m.GetDefinedRequirements(programs);
    for (size_t i = 0; i < programs.GetCount(); ++i) {
        TiXmlElement* requirement = AppendElement(technical, "lom:requirement");
        if (!requirement)
            continue;
        // The first Path call creates lom:orComposite and lom:type; the later ones find and reuse
        // them, so source and value end up under the same parents.
        SetText(Path(requirement, "lom:orComposite", "lom:type", "lom:source"), L"LOMv1.0");
        SetText(Path(requirement, "lom:orComposite", "lom:type", "lom:value"), L"browser");
        SetText(Path(requirement, "lom:orComposite", "lom:name", "lom:source"), L"LOMv1.0");
        SetText(Path(requirement, "lom:orComposite", "lom:name", "lom:value"), programs[i]);
        const wchar_t* low = minimum ? minimum->GetString(programs[i]) : nullptr;
        const wchar_t* high = maximum ? maximum->GetString(programs[i]) : nullptr;
        // Tested before Path is called, because Path would create the version element and leave it
        // in the file with just the marker.
        if (!CGallery::IsEmptyString(low))
            SetText(Path(requirement, "lom:orComposite", "lom:minimumVersion"), low);
        if (!CGallery::IsEmptyString(high))
            SetText(Path(requirement, "lom:orComposite", "lom:maximumVersion"), high);
    }
}

// A writer on the file; closing it tells whether everything reached it.
template <class Body>
HRESULT WriteXmlFile(const COrvelFilePath& path, Body body)
{
    IORVELXMLWriter* raw = nullptr;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriter(&raw, path);
    if (FAILED(result) || !raw)
        return FAILED(result) ? result : E_FAIL;
    CComPtr<IORVELXMLWriter> writer;
    // Attach takes over the reference that came with the new writer without adding one, so the
    // writer is released when this function returns.
    writer.Attach(raw);
    result = writer->OutputXMLHeader();
    if (SUCCEEDED(result))
        result = body(writer.p);
    // Close is called after a failed body too. The earlier failure is the one answered; the result
    // of Close counts when all before it went well, since buffered output may fail only at that
    // point.
    const HRESULT closed = writer->Close();
    return FAILED(result) ? result : closed;
}

// --- Reading -------------------------------------------------------------

CAtlString TextOf(const TiXmlElement* element)
{
    // GetText answers null for an element without children or whose first child is not text. That
    // and a null element both give the empty string, so the result of Find can be passed in
    // directly.
    const char* text = element ? element->GetText() : nullptr;
    return CGallery::ConvertUTF8(text ? text : "");
}

// The text, or the empty string for the empty marker.
CAtlString ValueOf(const TiXmlElement* element)
{
    const CAtlString text = TextOf(element);
    return CGallery::IsEmptyString(text) ? CAtlString() : text;
}

// A keyword's text as it is. TinyXML steps over a text that is only U+FEFF
// as over a byte-order mark and keeps no text at all, so a string without
// text is taken for the marker the writer put there: a record without
// keywords then reads back as the one marker keyword it was written with,
// and is written the same again. An empty keyword reads the same way;
// every reader takes both for empty.
CAtlString KeywordOf(const TiXmlElement* element)
{
    return element->GetText() ? TextOf(element) : CAtlString(CGallery::EmptyXmlString);
}

CAtlString LanguageOf(const TiXmlElement* element)
{
    // A string without a language attribute is kept, under the empty language.
    const char* language = element->Attribute("language");
    return CGallery::ConvertUTF8(language ? language : "");
}

// Adds what it finds to the two collections without emptying them. A requirement may hold several
// composites, and each is read by itself. One without an accepted type or without a program name
// is skipped, as its versions could not be assigned to anything.
void ReadRequirements(TiXmlElement* technical, CGalleryKeyedStringCollection* minimum,
                      CGalleryKeyedStringCollection* maximum)
{
    for (TiXmlElement* requirement = technical->FirstChildElement("lom:requirement"); requirement;
         requirement = requirement->NextSiblingElement("lom:requirement")) {
        for (TiXmlElement* composite = requirement->FirstChildElement("lom:orComposite"); composite;
             composite = composite->NextSiblingElement("lom:orComposite")) {
            const char* type = nullptr;
            if (TiXmlElement* value = Find(composite, "lom:type", "lom:value"))
                type = value->GetText();
            // Both accepted types are treated alike from here on. The type itself is not stored,
            // and both ways of writing put "browser" for it.
            if (!type || (std::strcmp(type, kBrowserType) != 0 && std::strcmp(type, kFoliosetType) != 0))
                continue;
            const CAtlString program = TextOf(Find(composite, "lom:name", "lom:value"));
            if (program.IsEmpty())
                continue;
            if (TiXmlElement* low = composite->FirstChildElement("lom:minimumVersion"); low && minimum)
                minimum->Add(program, TextOf(low));
            if (TiXmlElement* high = composite->FirstChildElement("lom:maximumVersion"); high && maximum)
                maximum->Add(program, TextOf(high));
        }
    }
}

} // namespace

// Writes the sections in a fixed order through the wrapper w, which keeps the first failure, so
// the steps need no checks of their own and w.Result() tells the outcome at the end.
HRESULT CGalleryMetadata::Write(IORVELXMLWriter* writer, bool embedded) const
{
    if (!writer)
        return E_INVALIDARG;
    CGalleryXmlWriter w(writer);
    w.Start("lom:lom");
    // An embedded record relies on the surrounding document to declare the two prefixes. The
    // attributes must follow directly on the start of the root, before its first child is written.
    if (!embedded) {
        w.Attribute("xmlns:lom", PackageNamespaces::kLom);
        w.Attribute("xmlns:orvelgallery", GalleryNamespace);
    }

    w.Start("lom:metaMetadata");
    w.Start("lom:identifier");
    w.Element("lom:catalog", "URI");
    w.Element("lom:entry", PackageNamespaces::kScormMetadataObject);
    w.End("lom:identifier");
    w.Element("lom:metadataSchema", "LOMv1.0");
    w.Element("lom:metadataSchema", "SCORM_CAM_v1.3");
    w.End("lom:metaMetadata");

    WriteGeneral(w, *this);
    WriteTechnical(w, *this);

    w.Start("lom:rights");
    w.Vocabulary("lom:cost", "no");
    w.Vocabulary("lom:copyrightAndOtherRestrictions", "yes");
    w.LangString("lom:description", "en", kMarker);
    w.End("lom:rights");

    w.Start("lom:lifeCycle");
    // A time of 0 means that none is known. Leaving the element out makes Load keep the value it
    // has.
    if (m_creationDateTime != 0)
        w.Element("orvelgallery:creationdatetime", Utf8(FormatDateTime(m_creationDateTime, true)));
    w.LangString("lom:version", "en", Utf8OrMarker(m_pwszVersion));
    w.Vocabulary("lom:status", "final");
    w.End("lom:lifeCycle");

    w.End("lom:lom");
    return w.Result();
}

// Builds the new entry in a temporary file and touches the archive in a single step at the end.
// Without whole, the existing entry is read, updated and copied; if any of that fails, a new
// document is written to the same temporary file instead, and elements foreign to this record are
// then lost.
HRESULT CGalleryMetadata::Write(const COrvelFilePath& itemFile, bool whole) const
{
    // Made, not only named, so that two updates at once never share it.
    const COrvelDirectoryPath folder = COrvelDirectoryPath::GetFoliosetTempDirectoryPath();
    CDirectoryManipulator::CreateDirectory(folder);
    COrvelFilePath temporary;
    const int descriptor = CGallery::CreateUniqueFile(folder, "metadata", ".xml", temporary);
    if (descriptor < 0)
        return E_FAIL;
    ::close(descriptor);

    HRESULT result = E_FAIL;
    if (!whole) {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
        result = CGalleryItemFileHelper::GetDocumentForInternalXMLFile(itemFile, MetadataXml, document);
        // A document can be read and still have no root element. That is turned into a failure
        // below, so that it too is replaced by a new document.
        TiXmlElement* root = SUCCEEDED(result) ? document->RootElement() : nullptr;
        if (root) {
            ApplyUpdate(root, *this);
            result = WriteXmlFile(temporary, [&](IORVELXMLWriter* writer) {
                return writer->CopyElementToXMLWriter(root);
            });
        } else {
            result = E_FAIL;
        }
    }
    // A new document in place of one that could not be read or copied.
    if (whole || FAILED(result))
        result = WriteXmlFile(temporary, [&](IORVELXMLWriter* writer) { return Write(writer, false); });
    if (SUCCEEDED(result) && !CZipHelper::ReplaceFileInArchive(itemFile, MetadataXml, temporary))
        result = E_FAIL;
    // Nothing returns early once the temporary file exists, so it is deleted after success and
    // failure alike.
    CFileManipulator::DeleteFile(temporary);
    return result;
}

// Takes over the fields one by one. Single values go through the setters, while titles and
// keywords replace the present ones. The collections must exist beforehand: a null title or
// keyword collection is passed over and its elements are ignored.
HRESULT CGalleryMetadata::Load(TiXmlElement* root)
{
    if (!root)
        return E_INVALIDARG;
    if (TiXmlElement* entry = Find(root, "lom:general", "lom:identifier", "lom:entry"))
        SetIdentifier(TextOf(entry));
    if (TiXmlElement* title = Find(root, "lom:general", "lom:title"); title && m_pTitle) {
        // Emptied only once a title element was found, so a document without one leaves the
        // present titles alone.
        m_pTitle->RemoveAll();
        for (TiXmlElement* string = title->FirstChildElement("lom:string"); string;
             string = string->NextSiblingElement("lom:string"))
            m_pTitle->Add(LanguageOf(string), ValueOf(string));
    }
    if (TiXmlElement* version = Find(root, "lom:lifeCycle", "lom:version", "lom:string"))
        SetVersion(TextOf(version));
    if (TiXmlElement* general = Find(root, "lom:general"); general && m_pKeywords) {
        // This depends on lom:general, not on a keyword being there: a general section without
        // keywords empties the collection.
        m_pKeywords->RemoveAll();
        for (TiXmlElement* keyword = general->FirstChildElement("lom:keyword"); keyword;
             keyword = keyword->NextSiblingElement("lom:keyword")) {
            // One keyword element may carry strings in several languages. They are stored as
            // separate entries, and the grouping is not kept.
            for (TiXmlElement* string = keyword->FirstChildElement("lom:string"); string;
                 string = string->NextSiblingElement("lom:string"))
                m_pKeywords->Add(LanguageOf(string), KeywordOf(string));
        }
    }
    if (TiXmlElement* format = Find(root, "lom:technical", "lom:format"))
        SetFormat(TextOf(format));
    if (TiXmlElement* technical = Find(root, "lom:technical"))
        ReadRequirements(technical, m_pMinimumRequirements, m_pMaximumRequirements);
    if (TiXmlElement* sortOverride = Find(root, "lom:general", "orvelgallery:sortoverride")) {
        // An element that is present but empty clears the override, while a missing one keeps it.
        // This differs from the three values further down, where an empty text and a missing
        // element both keep the old value.
        SetSortOverride(nullptr);
        if (TiXmlElement* string = sortOverride->FirstChildElement("lom:string"); string && !ValueOf(string).IsEmpty())
            SetSortOverride(ValueOf(string));
    }
    if (TiXmlElement* created = Find(root, "lom:lifeCycle", "orvelgallery:creationdatetime"))
        m_creationDateTime = ParseDateTime(TextOf(created));
    const CAtlString originalId = ValueOf(Find(root, "lom:general", "orvelgallery:originalid"));
    if (!originalId.IsEmpty())
        SetOriginalId(originalId);
    const CAtlString showIn = ValueOf(Find(root, "lom:general", "orvelgallery:showinlanguages"));
    if (!showIn.IsEmpty())
        SetShowInLanguages(showIn);
    const CAtlString hideIn = ValueOf(Find(root, "lom:general", "orvelgallery:hideinlanguages"));
    if (!hideIn.IsEmpty())
        SetHideInLanguages(hideIn);
    return S_OK;
}

HRESULT CGalleryMetadata::Load(const COrvelFilePath& itemFile)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    const HRESULT read = CGalleryItemFileHelper::GetDocumentForInternalXMLFile(itemFile, MetadataXml, document);
    if (FAILED(read))
        return read;
    // A document without a root passes null on, which the other Load answers with E_INVALIDARG.
    return Load(document->RootElement());
}

// Ignores a null element, so callers can pass the result of a lookup without testing it.
void CGalleryMetadata::SetElementTextValue(TiXmlElement* element, const wchar_t* text)
{
    if (!element)
        return;
    TiXmlText* value = nullptr;
    // Looks past elements and comments to the first text node, so the text is found even when it
    // does not come first, and the nodes before it stay where they are.
    for (TiXmlNode* child = element->FirstChild(); child && !value; child = child->NextSibling())
        value = child->ToText();
    if (!value) {
        TiXmlNode* added = element->LinkEndChild(new TiXmlText(""));
        value = added ? added->ToText() : nullptr;
    }
    if (value)
        value->SetValue(CGallery::IsEmptyString(text) ? CAtlStringA(kMarker) : Utf8(text));
}
