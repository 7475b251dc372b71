// The package metadata "metadata.xml": writers, the metadata of a new
// document and the software requirements of a document about to be saved.
#include "GalleryItemFileHelper.h"

#include <cstdarg>
#include <ctime>

#include <tinyxml.h>
#include <uuid/uuid.h>

#include "ComPtr.h"
#include "PackageNamespaces.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

CAtlStringA CGalleryItemFileHelper::m_csSoftwareVersionInfo;

namespace {

const char kDocumentFormat[] = "application/x-orveltech-folioset";
const char kBrowser[] = "browser";
const char kFolioset[] = "x-orveltech-folioset";
const char kPlainRequirement[] = "ms-windows:9.5;macos:9.5;unix:9.5";
const char kQuestionRequirement[] = "ms-windows:10.0;macos:10.0;unix:10.0";
const char kResponseRequirement[] = "ms-windows:2.1;macos:2.1;unix:2.1";

CAtlStringA NewIdentifierEntry()
{
    uuid_t id;
    uuid_generate(id);
    char text[37];
    uuid_unparse_upper(id, text);
    CAtlStringA entry;
    entry.Format(PackageNamespaces::kRandomIdPattern, text);
    return entry;
}

CAtlStringA CreationTime()
{
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    CAtlStringA text;
    text.Format("%d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Stops at the first failing step and keeps its result.
class CheckedWriter
{
public:
    explicit CheckedWriter(IORVELXMLWriter& writer) : m_writer(writer) {}

    HRESULT result() const { return m_result; }
    bool ok() const { return SUCCEEDED(m_result); }

    void start(const char* name) { check(m_writer.startElement(name)); }
    void end(const char* name) { check(m_writer.endElement(name)); }
    void escapedText(const char* text) { check(m_writer.WriteEscapedElementContents(text)); }
    void rawText(const char* text) { check(m_writer.WriteElementContents(text)); }

    // Written in one step and not checked, as the element texts are fixed.
    void simple(const char* name, const char* text)
    {
        if (ok())
            m_writer.WriteEscapedSimpleTextElement(name, text);
    }
    void attribute(const char* name, const char* value)
    {
        if (ok())
            m_writer.WriteTextAttribute(name, value);
    }

    void vocabulary(const char* name, const char* value)
    {
        start(name);
        simple("lom:source", "LOMv1.0");
        simple("lom:value", value);
        end(name);
    }

    void langString(const char* name, const char* text, bool escaped)
    {
        start(name);
        start("lom:string");
        attribute("language", "en");
        if (escaped)
            escapedText(text);
        else
            rawText(text);
        end("lom:string");
        end(name);
    }

private:
    void check(HRESULT hr)
    {
        if (ok() && FAILED(hr))
            m_result = hr;
    }

    IORVELXMLWriter& m_writer;
    HRESULT m_result = S_OK;
};

HRESULT WriteMetadataBody(IORVELXMLWriter& raw, const CAtlString& format, const CAtlString& title,
                          const CAtlString& description, const CAtlString& version, const CStringList& keywords)
{
    CheckedWriter w(raw);
    raw.OutputXMLHeader();
    w.start("lom:lom");
    w.attribute("xmlns:lom", PackageNamespaces::kLom);
    w.attribute("xmlns:orvelgallery", PackageNamespaces::kFoliosetGallery);

    w.start("lom:metaMetadata");
    w.start("lom:identifier");
    w.simple("lom:catalog", "URI");
    w.simple("lom:entry", PackageNamespaces::kScormMetadataObject);
    w.end("lom:identifier");
    w.simple("lom:metadataSchema", "LOMv1.0");
    w.simple("lom:metadataSchema", "SCORM_CAM_v1.3");
    w.end("lom:metaMetadata");

    w.start("lom:general");
    w.start("lom:identifier");
    w.simple("lom:category", "URI");
    w.simple("lom:entry", NewIdentifierEntry());
    w.end("lom:identifier");
    w.langString("lom:title", FormatUnicodeStrMetadataXml(title), true);
    w.langString("lom:description", FormatUnicodeStrMetadataXml(description), true);
    if (keywords.GetCount() == 0)
        w.langString("lom:keyword", FormatUnicodeStrMetadataXml(CAtlString()), true);
    for (size_t i = 0; i < keywords.GetCount(); ++i)
        w.langString("lom:keyword", FormatUnicodeStrMetadataXml(keywords[i]), true);
    w.end("lom:general");

    w.start("lom:technical");
    w.simple("lom:format", FormatUnicodeStrMetadataXml(format));
    w.start("lom:requirement");
    w.start("lom:orComposite");
    w.vocabulary("lom:type", kBrowser);
    w.vocabulary("lom:name", kFolioset);
    w.simple("lom:minimumVersion", kPlainRequirement);
    w.end("lom:orComposite");
    w.end("lom:requirement");
    w.end("lom:technical");

    w.start("lom:rights");
    w.vocabulary("lom:cost", "no");
    w.vocabulary("lom:copyrightAndOtherRestrictions", "yes");
    w.langString("lom:description", FormatUnicodeStrMetadataXml(CAtlString()), false);
    w.end("lom:rights");

    const CAtlStringA created = CreationTime();
    w.start("lom:lifeCycle");
    w.simple("orvelgallery:creationdatetime", created);
    w.langString("lom:version", version.IsEmpty() ? created : MakeUTF8StringFromUnicodeString(version), false);
    w.vocabulary("lom:status", "final");
    w.end("lom:lifeCycle");

    w.end("lom:lom");
    return w.result();
}

const char* ChildValueText(TiXmlElement* composite, const char* name)
{
    TiXmlElement* value = GetTiXmlChildElement(composite, name, "lom:value", nullptr);
    return value && value->GetText() ? value->GetText() : "";
}

TiXmlElement* FindComposite(TiXmlElement* requirement, const char* type, const char* name)
{
    for (TiXmlElement* element = requirement; element; element = element->NextSiblingElement("lom:requirement")) {
        for (TiXmlElement* composite = element->FirstChildElement("lom:orComposite"); composite;
             composite = composite->NextSiblingElement("lom:orComposite")) {
            if (strcmp(ChildValueText(composite, "lom:type"), type) == 0 &&
                strcmp(ChildValueText(composite, "lom:name"), name) == 0)
                return composite;
        }
    }
    return nullptr;
}

void AppendVocabulary(TiXmlElement* parent, const char* name, const char* value)
{
    TiXmlElement element(name);
    TiXmlElement source("lom:source");
    source.LinkEndChild(new TiXmlText("LOMv1.0"));
    TiXmlElement text("lom:value");
    text.LinkEndChild(new TiXmlText(value));
    element.InsertEndChild(source);
    element.InsertEndChild(text);
    parent->InsertEndChild(element);
}

TiXmlElement* WalkPath(TiXmlElement* element, bool create, va_list names)
{
    for (const char* name = va_arg(names, const char*); element && name; name = va_arg(names, const char*)) {
        TiXmlElement* child = element->FirstChildElement(name);
        if (!child && create)
            child = element->InsertEndChild(TiXmlElement(name))->ToElement();
        element = child;
    }
    return element;
}

} // namespace

CAtlStringA FormatUnicodeStrMetadataXml(const CAtlString& text)
{
    if (text.IsEmpty())
        return CAtlStringA("\xEF\xBB\xBF");
    return MakeUTF8StringFromUnicodeString(text);
}

TiXmlElement* GetTiXmlChildElementCreate(TiXmlElement* element, ...)
{
    va_list names;
    va_start(names, element);
    TiXmlElement* result = WalkPath(element, true, names);
    va_end(names);
    return result;
}

TiXmlElement* GetTiXmlChildElement(TiXmlElement* element, ...)
{
    va_list names;
    va_start(names, element);
    TiXmlElement* result = WalkPath(element, false, names);
    va_end(names);
    return result;
}

void SetTiXmlElementText(TiXmlElement* element, const char* text)
{
    if (!element)
        return;
    TiXmlNode* first = element->FirstChild();
    if (first && first->ToText()) {
        first->SetValue(text);
        return;
    }
    element->Clear();
    element->LinkEndChild(new TiXmlText(text));
}

TiXmlElement* GetOrComposite(TiXmlElement* requirement, const char* type, const char* name, bool create)
{
    if (!requirement)
        return nullptr;
    if (TiXmlElement* found = FindComposite(requirement, type, name))
        return found;
    if (!create)
        return nullptr;
    TiXmlElement* composite = requirement->InsertEndChild(TiXmlElement("lom:orComposite"))->ToElement();
    AppendVocabulary(composite, "lom:type", type);
    AppendVocabulary(composite, "lom:name", name);
    return composite;
}

HRESULT CGalleryItemFileHelper::WriteMetadataXml(IORVELXMLWriter& writer, const CAtlString& format,
                                                 const CAtlString& title, const CAtlString& description,
                                                 const CAtlString& version, const CStringList& keywords)
{
    return WriteMetadataBody(writer, format, title, description, version, keywords);
}

HRESULT CGalleryItemFileHelper::WriteMetadataXml(const COrvelFilePath& path, const CAtlString& format,
                                                 const CAtlString& title, const CAtlString& description,
                                                 const CAtlString& version, const CStringList& keywords)
{
    IORVELXMLWriter* raw = nullptr;
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriter(&raw, path);
    if (FAILED(hr) || !raw)
        return FAILED(hr) ? hr : E_FAIL;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    hr = WriteMetadataBody(*writer, format, title, description, version, keywords);
    // A file cut short on the disk is a failure too.
    const HRESULT closed = writer->Close();
    return FAILED(hr) ? hr : closed;
}

HRESULT CGalleryItemFileHelper::WriteMetadataXml(const COrvelFilePath& path, const CAtlString& format,
                                                 const CAtlString& title)
{
    return WriteMetadataXml(path, format, title, CAtlString(), CAtlString(L"1.0"), CStringList());
}

namespace {

// A new document's metadata, written and parsed once: each document takes a
// copy and gives it its own identifier and creation time.
const TiXmlDocument& NewMetadataTemplate()
{
    static const boost::shared_ptr<TiXmlDocument> made = [] {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        IORVELXMLWriter* raw = nullptr;
        if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw)) || !raw)
            return document;
        CComPtr<IORVELXMLWriter> writer;
        writer.Attach(raw);
        WriteMetadataBody(*writer, CAtlString(kDocumentFormat), CAtlString(), CAtlString(), CAtlString(L"1.0"),
                          CStringList());
        TiXmlHelper::InitializeTiXmlDocumentFromText(document, writer->get_output());
        return document;
    }();
    return *made;
}

} // namespace

boost::shared_ptr<TiXmlDocument> CGalleryItemFileHelper::NewFoliosetMetadataXml()
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument(NewMetadataTemplate()));
    TiXmlElement* root = document->RootElement();
    SetTiXmlElementText(GetTiXmlChildElement(root, "lom:general", "lom:identifier", "lom:entry", nullptr),
                        NewIdentifierEntry());
    SetTiXmlElementText(GetTiXmlChildElement(root, "lom:lifeCycle", "orvelgallery:creationdatetime", nullptr),
                        CreationTime());
    return document;
}

void CGalleryItemFileHelper::UpdateMetadataRequirements(boost::shared_ptr<TiXmlDocument>& metadata,
                                                        bool hasQuestions)
{
    TiXmlElement* root = metadata ? metadata->RootElement() : nullptr;
    TiXmlElement* requirement = GetTiXmlChildElementCreate(root, "lom:technical", "lom:requirement", nullptr);
    TiXmlElement* browser = GetOrComposite(requirement, kBrowser, kFolioset, true);
    TiXmlElement* minimum = GetTiXmlChildElementCreate(browser, "lom:minimumVersion", nullptr);
    if (hasQuestions) {
        SetTiXmlElementText(minimum, kQuestionRequirement);
        TiXmlElement* response = GetOrComposite(requirement, kFolioset, PackageNamespaces::kResponseSystemCore, true);
        SetTiXmlElementText(GetTiXmlChildElementCreate(response, "lom:minimumVersion", nullptr),
                            kResponseRequirement);
        return;
    }
    SetTiXmlElementText(minimum, kPlainRequirement);
    TiXmlElement* response = GetOrComposite(requirement, kFolioset, PackageNamespaces::kResponseSystemCore, false);
    if (response && response->Parent())
        response->Parent()->RemoveChild(response);
}

void CGalleryItemFileHelper::SetClientSoftwareVersionInfo(const CAtlStringA& text)
{
    m_csSoftwareVersionInfo = text;
}
