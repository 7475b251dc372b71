// Download placeholders: the download tag of objects, the process-wide
// registry of tags with their share counts and helpers, the forwarding to
// the helper, and placeholder and learning objects made from element text.
#include "annotationhelper.h"

#include <cstdio>

#include "AnnProp.h"
#include "AnnotationDownloadImage.h"
#include "IAnnotationDownloadHelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

CAtlArray<LONG> CAnnotationManipulator::s_aDownloadTags;
CAtlArray<IAnnotationDownloadHelper*> CAnnotationManipulator::s_aDownloadHelpers;
CAtlArray<CAnnotationDownloadRefCounter*> CAnnotationManipulator::s_aDownloadCounters;

namespace {

const LONG kNoDownloadTag = -1;

LONG ReadDownloadTag(IAnnotation4Base* object, LONG preset)
{
    CLongProp tag(PROPID_DOWNLOADTAG, preset);
    object->GetProperty(&tag);
    return tag.m_value;
}

CAtlStringA SixDecimals(float value)
{
    CAtlStringA text;
    text.Format("%f", double(value));
    return text;
}

// Builds "<name attr=... />" with the values escaped by the writer; the
// attributes are written in the order given.
struct ElementText {
    CComPtr<IORVELXMLWriter> writer;
    const char* name;

    explicit ElementText(const char* elementName) : name(elementName)
    {
        if (SUCCEEDED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)))
            writer->startElement(name);
    }
    void Number(const char* attribute, float value)
    {
        if (writer)
            writer->WriteTextAttribute(attribute, SixDecimals(value));
    }
    void Text(const char* attribute, const CAtlString& value)
    {
        if (writer)
            writer->WriteTextAttributeW(attribute, value.GetString());
    }
    CAtlStringA Finish()
    {
        if (!writer)
            return CAtlStringA();
        writer->endElement(name);
        return writer->get_output();
    }
};

// The caller names a file of its own choosing, so the load is trusted with
// local paths.
CComPtr<IAnnotation4Base> CreateFromElementText(const CAtlStringA& text, ITempFileManager* manager)
{
    CComPtr<IAnnotation4Base> object;
    if (text.IsEmpty())
        return object;
    IAnnotation4Base* made = nullptr;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, manager, &made, true)) && made)
        object.Attach(made);
    return object;
}

} // namespace

int CAnnotationManipulator::FindDownloadIndexForTag(long tag)
{
    for (size_t i = 0; i < s_aDownloadTags.GetCount(); ++i) {
        if (s_aDownloadTags[i] == LONG(tag))
            return int(i);
    }
    return -1;
}

bool CAnnotationManipulator::IsDownloadAnnotation(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    return ReadDownloadTag(object, 0) != kNoDownloadTag;
}

long CAnnotationManipulator::GetDownloadTag(IAnnotation4Base* object)
{
    if (object == nullptr)
        return kNoDownloadTag;
    return ReadDownloadTag(object, kNoDownloadTag);
}

void CAnnotationManipulator::CopyDownloadProperties(IAnnotation4Base* source, IAnnotation4Base* target)
{
    if (source == nullptr || target == nullptr)
        return;
    target->PutProperty(CLongProp(PROPID_DOWNLOADTAG, ReadDownloadTag(source, 0)));
}

void CAnnotationManipulator::InitializeDownloadProperties(IAnnotation4Base* object, long tag,
                                                          IAnnotationDownloadHelper* helper, bool addReference)
{
    if (object == nullptr)
        return;
    object->PutProperty(CLongProp(PROPID_DOWNLOADTAG, LONG(tag)));
    if (FindDownloadIndexForTag(tag) < 0) {
        s_aDownloadTags.Add(LONG(tag));
        s_aDownloadHelpers.Add(helper);
        s_aDownloadCounters.Add(new CAnnotationDownloadRefCounter());
    }
    if (addReference)
        IncrementDownloadRefCount(object);
}

bool CAnnotationManipulator::IncrementDownloadRefCount(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    if (index < 0)
        return false;
    ++s_aDownloadCounters[index]->m_count;
    return true;
}

bool CAnnotationManipulator::DecrementDownloadRefCount(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    if (index < 0)
        return false;
    CAnnotationDownloadRefCounter* counter = s_aDownloadCounters[index];
    if (counter->m_count > 0)
        --counter->m_count;
    return true;
}

long CAnnotationManipulator::GetDownloadRefCount(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    if (index < 0)
        return 0;
    return s_aDownloadCounters[index]->m_count;
}

HRESULT CAnnotationManipulator::ClearDownloadProperties(IAnnotation4Base* object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    if (index >= 0 && s_aDownloadCounters[index]->m_count == 0) {
        delete s_aDownloadCounters[index];
        s_aDownloadCounters.RemoveAt(index);
        s_aDownloadHelpers.RemoveAt(index);
        s_aDownloadTags.RemoveAt(index);
    }
    return object->PutProperty(CLongProp(PROPID_DOWNLOADTAG, kNoDownloadTag));
}

void CAnnotationManipulator::SetDownloadProgress(IAnnotation4Base* object, long percent)
{
    if (object == nullptr || !IsDownloadAnnotation(object))
        return;
    if (FindDownloadIndexForTag(GetDownloadTag(object)) < 0)
        return;
    CoAnnotationDownloadImage* placeholder = dynamic_cast<CoAnnotationDownloadImage*>(object);
    if (placeholder != nullptr)
        placeholder->m_progress = LONG(percent);
}

namespace {

// The helper at a registry index; null when the tag is not registered or
// was registered without a helper, which callers treat alike.
IAnnotationDownloadHelper* HelperAt(int index, const CAtlArray<IAnnotationDownloadHelper*>& helpers)
{
    return index < 0 ? nullptr : helpers[index];
}

ANNOTATION_ID AnnotationIdOf(IAnnotation4Base* object)
{
    if (object == nullptr)
        return -1;
    CLongProp id(PROPID_ANNOTATIONID, -1);
    object->GetProperty(&id);
    return ANNOTATION_ID(id.m_value);
}

} // namespace

bool CAnnotationManipulator::ConfirmDownloadAnnotationDelete(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    IAnnotationDownloadHelper* helper = HelperAt(index, s_aDownloadHelpers);
    if (helper == nullptr)
        return true;
    helper->ConfirmAnnotationDelete(AnnotationIdOf(object));
    return false;
}

bool CAnnotationManipulator::PerformDownloadAnnotationDelete(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    IAnnotationDownloadHelper* helper = HelperAt(index, s_aDownloadHelpers);
    if (helper == nullptr)
        return true;
    helper->PerformAnnotationDelete(CComPtr<IAnnotation4Base>(object));
    return false;
}

bool CAnnotationManipulator::ConfirmDownloadCancellation(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    IAnnotationDownloadHelper* helper = HelperAt(index, s_aDownloadHelpers);
    if (helper == nullptr)
        return true;
    return helper->ConfirmDownloadCancellation(CComPtr<IAnnotation4Base>(object));
}

bool CAnnotationManipulator::ConfirmDownloadCancellationForPage(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    IAnnotationDownloadHelper* helper = HelperAt(index, s_aDownloadHelpers);
    if (helper == nullptr)
        return true;
    return helper->ConfirmDownloadCancellationForPage(CComPtr<IAnnotation4Base>(object));
}

bool CAnnotationManipulator::HandleRedoDownload(IAnnotation4Base* object)
{
    int index = FindDownloadIndexForTag(GetDownloadTag(object));
    IAnnotationDownloadHelper* helper = HelperAt(index, s_aDownloadHelpers);
    if (helper == nullptr)
        return false;
    return helper->HandleRedoDownload(CComPtr<IAnnotation4Base>(object));
}

CComPtr<IAnnotation4Base> CAnnotationManipulator::CreateDownloadAnnotation(ITempFileManager* manager, float x,
                                                                           float y, float width, float height,
                                                                           CAtlString source)
{
    ElementText element("downloadimage");
    element.Number("x", x);
    element.Number("y", y);
    element.Number("width", width);
    element.Number("height", height);
    element.Text("xlink:href", source);
    return CreateFromElementText(element.Finish(), manager);
}

CComPtr<IAnnotation4Base> CAnnotationManipulator::CreateLearningObjectAnnotation(ITempFileManager* manager,
                                                                                 CAtlString title,
                                                                                 CAtlString source, float x,
                                                                                 float y, float width,
                                                                                 float height)
{
    ElementText element("learningobject");
    element.Text("title", title);
    element.Number("x", x);
    element.Number("y", y);
    element.Number("width", width);
    element.Number("height", height);
    element.Text("xlink:href", source);
    return CreateFromElementText(element.Finish(), manager);
}
