/*
 * Turns the content given to a constructor into XML, text, image and gallery-item files on
 * request. Object content is flattened into m_objects at construction, and nearly every answer is
 * worked out from that array; pages and groups are kept as given and serve their own forms. Larger
 * results are cached in members, with a non-empty string or path, or m_galleryItemsMade, marking
 * them as made. Paths handed out point to temporary files that the destructor deletes, so a
 * receiver must finish with them before the provider goes.
 */
#include "ExternalDataProvider.h"

#include "AnnProp.h"
#include "AnnotationTypes.h"
#include "ComPtr.h"
#include "FileManipulator.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4Parent.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "UnixWinEmul.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kTextShape = 26;
const PROPERTYID kPlainText = 27;
const PROPERTYID kSourceFile = 38;
const PROPERTYID kTableHtml = 85;
const PROPERTYID kWidgetPackage = 170;
// Marks a provider made without a pointer; HasPointerIDXMLFromMyself compares against it.
const POINTER_ID kNoPointer = POINTER_ID(-1);

// The creation result is not passed on: a failure shows only as a null writer, which
// WrittenElement tests for.
CComPtr<IORVELXMLWriter> StringWriter()
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    return writer;
}

// The element the call writes, or nothing when the call or the writer
// failed: a half-written element would corrupt the whole form.
template <class Write>
bool WrittenElement(Write write, CAtlStringA& element)
{
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    if (!writer || FAILED(write(writer.p)))
        return false;
    // The text is taken before Close, so element may already be filled when Close fails. Callers
    // must go by the returned bool, not by whether element is empty.
    element = writer->get_output();
    return SUCCEEDED(writer->Close());
}

// A property that cannot be read and one that is empty give the same answer, so callers need a
// single IsEmpty test.
CAtlString StringProperty(IAnnotation4Base* object, PROPERTYID id)
{
    CStringProp property(id, CAtlString());
    return SUCCEEDED(object->GetProperty(&property)) ? property.m_value : CAtlString();
}

void RawPosition(IAnnotation4Base* object, float& left, float& top, float& right, float& bottom)
{
    // Zeroed first because the result of the call is ignored: an edge it does not write counts as
    // 0 instead of being an undefined value.
    left = top = right = bottom = 0.0f;
    object->get_RawPosition(&left, &top, &right, &bottom);
}

// A file that was started but not finished is no file of the provider.
void Discard(const COrvelFilePath& file)
{
    if (file.FileExists())
        CFileManipulator::DeleteFile(file);
}

} // namespace

// --- Making -------------------------------------------------------------------

CExternalDataProvider::CExternalDataProvider()
    : m_pointer(kNoPointer), m_galleryItemsMade(false), m_hasText(false), m_hasInk(false)
{
}

CExternalDataProvider::CExternalDataProvider(const CAnnotationArray& objects, const POINTER_ID& pointer)
    : CExternalDataProvider()
{
    // The delegated constructor has set kNoPointer; the real pointer replaces it here.
    m_pointer = pointer;
    TakeObjects(objects);
}

CExternalDataProvider::CExternalDataProvider(const CAnnotationArray& objects, CAtlString sourceFile,
                                             CAtlString sourcePage, const POINTER_ID& pointer)
    : CExternalDataProvider(objects, pointer)
{
    // These are assigned in the body because a delegating constructor cannot also initialise
    // members.
    m_sourceFile = sourceFile;
    m_sourcePage = sourcePage;
}

CExternalDataProvider::CExternalDataProvider(CAnnotationArray& objects, std::map<CAtlString, CAtlString>& tagIds)
    : CExternalDataProvider()
{
    TakeObjects(objects);
    // An empty map is not converted, because even then the XML would hold its root element and
    // HastagIDsOfOwnAnnotations would report tags that do not exist.
    if (!tagIds.empty())
        ConvertTagIDsMapToXML(tagIds);
}

CExternalDataProvider::CExternalDataProvider(const boost::shared_ptr<INotePageModel>& page) : CExternalDataProvider()
{
    m_page = page;
}

CExternalDataProvider::CExternalDataProvider(const boost::shared_ptr<CNotePageModelArray>& pages)
    : CExternalDataProvider()
{
    m_pages = pages;
}

CExternalDataProvider::CExternalDataProvider(const boost::shared_ptr<IGroupModel>& group) : CExternalDataProvider()
{
    m_group = group;
}

CExternalDataProvider::~CExternalDataProvider()
{
    if (!m_preview.IsEmptyPath())
        CFileManipulator::DeleteFile(m_preview);
    // Only files that were written successfully are in the list; failed ones were already removed
    // by Discard.
    for (size_t i = 0; i < m_galleryItemFiles.GetCount(); ++i)
        CFileManipulator::DeleteFile(m_galleryItemFiles[i]);
}

// The given objects, then the children of each that holds some (one level).
void CExternalDataProvider::TakeObjects(const CAnnotationArray& objects)
{
    // All given objects go in before any child, so their indexes stay the same. For example, A and
    // a parent G with children c1 and c2 become A, G, c1, c2. The second loop runs over the
    // argument, not over m_objects, which is why children of children are not added.
    for (size_t i = 0; i < objects.GetCount(); ++i)
        m_objects.Add(objects[i]);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (!CAnnotationManipulator::IsParentAnnotation(objects[i]))
            continue;
        CComPtr<IAnnotation4Parent> parent;
        if (FAILED(objects[i]->QueryInterface(UUID_IAnnotation4Parent, reinterpret_cast<void**>(&parent))) ||
            !parent)
            continue;
        // A null child is skipped, so this loop adds no empty entries.
        for (unsigned c = 0, count = parent->GetCount(); c < count; ++c)
            if (CComPtr<IAnnotation4Base> child = parent->GetSubAnnotationByIndex(c))
                m_objects.Add(child);
    }
    // Has to come last, since both flags are judged on the array with the children included. A
    // parent with one text child counts as two objects and so does not pass as text.
    ComputeFlags();
}

void CExternalDataProvider::ComputeFlags()
{
    m_hasText = CalculateIfHasText();
    m_hasInk = CalculateIfHasInk();
}

bool CExternalDataProvider::QueryAnnotationSize(float& width, float& height)
{
    // Children count here too, so a parent that brought any child gets false. On false, width and
    // height are left untouched.
    if (m_objects.GetCount() != 1 || !m_objects[0])
        return false;
    float left = 0, top = 0, right = 0, bottom = 0;
    RawPosition(m_objects[0], left, top, right, bottom);
    width = right - left;
    height = bottom - top;
    return true;
}

// --- The program's own forms -------------------------------------------------

bool CExternalDataProvider::HasAnnotationXMLFromMyself()
{
    return !m_objects.IsEmpty();
}

CAtlStringA CExternalDataProvider::GetAnnotationXMLFromMyself()
{
    // After the first call this is never empty, as even a copy without objects yields the svg
    // root, so the objects are written once at most.
    if (!m_objectXml.IsEmpty())
        return m_objectXml;
    CAtlStringA children;
    for (size_t i = 0; i < m_objects.GetCount(); ++i) {
        IAnnotation4Base* object = m_objects[i];
        CAtlStringA element;
        // Each object gets a writer of its own, so a failure in one cannot leave an open element
        // among the others. The raw pointer in the lambda is good for the call because m_objects
        // holds the object.
        if (object && WrittenElement([object](IORVELXMLWriter* w) { return object->SaveToXML(XSAVE(0), w, 0); },
                                     element))
            children += element;
        else
            ATLTRACE("An object could not write itself and is left out of the copy.\n");
    }
    m_objectXml = children.IsEmpty() ? CAtlStringA("<svg/>") : "<svg>" + children + "</svg>";
    return m_objectXml;
}

bool CExternalDataProvider::HasPageXMLFromMyself()
{
    return m_page || (m_pages && !m_pages->IsEmpty());
}

CAtlStringA CExternalDataProvider::GetPageXMLFromMyself()
{
    if (!m_pageXml.IsEmpty())
        return m_pageXml;
    // The list form is always cached, since its root element is written even if no page succeeds.
    // The single-page form stays empty when the page fails, so the next call tries again.
    if (m_pages) {
        CAtlStringA pages;
        for (size_t i = 0; i < m_pages->GetCount(); ++i) {
            INotePageModel* page = (*m_pages)[i].get();
            CAtlStringA element;
            if (page && WrittenElement([page](IORVELXMLWriter* w) { return page->WritePageToXML(w, XSAVE(5), 0); },
                                       element))
                pages += element;
        }
        CComPtr<IORVELXMLWriter> writer = StringWriter();
        writer->OutputXMLHeader();
        writer->startElement("ORVEL_SVG_XML_PAGE_LIST");
        // With no page written, the root element is left without content.
        if (!pages.IsEmpty())
            writer->WriteElementContents(pages.GetString());
        writer->endElement("ORVEL_SVG_XML_PAGE_LIST");
        m_pageXml = writer->get_output();
    } else if (m_page) {
        INotePageModel* page = m_page.get();
        CAtlStringA element;
        if (WrittenElement([page](IORVELXMLWriter* w) { return page->WritePageToXML(w, XSAVE(0), 0); }, element))
            m_pageXml = element;
    }
    return m_pageXml;
}

bool CExternalDataProvider::HasGroupXMLFromMyself()
{
    return bool(m_group);
}

CAtlStringA CExternalDataProvider::GetGroupXMLFromMyself()
{
    if (!m_group)
        return CAtlStringA();
    // Built anew on each call, unlike the page and object XML, so a changed title shows up the
    // next time.
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    writer->startElement("group");
    writer->WriteTextAttributeW("title", m_group->GetTitle().GetString());
    writer->WriteTextAttributeW("id", m_group->GetUniqueGroupID().GetString());
    writer->endElement("group");
    return writer->get_output();
}

bool CExternalDataProvider::HasPointerIDXMLFromMyself()
{
    return m_pointer != kNoPointer;
}

CAtlString CExternalDataProvider::GetPointerIDXMLFromMyself()
{
    if (!m_pointerXml.IsEmpty())
        return m_pointerXml;
    // The low eight bits are the board number and the rest the contact number: pointer 770 is
    // 0x302, which gives board 2 and contact 3. The value is made unsigned first so that the shift
    // brings in zeros and not copies of the sign bit.
    const uint32_t bits = uint32_t(m_pointer);
    CAtlStringA whole, board, contact;
    whole.Format("%i", int(m_pointer));
    board.Format("%i", int(bits & 0xFFu));
    contact.Format("%i", int(bits >> 8));
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    writer->startElement("pointer_id");
    writer->WriteTextAttribute("asInteger", whole.GetString());
    writer->WriteTextAttribute("boardNumber", board.GetString());
    writer->WriteTextAttribute("contactNumber", contact.GetString());
    writer->endElement("pointer_id");
    // The writer produces UTF-8, while this form is handed out as a wide string.
    m_pointerXml = MakeWideStringFromUTF8String(writer->get_output());
    return m_pointerXml;
}

CAtlString CExternalDataProvider::ConvertTagIDsMapToXML(std::map<CAtlString, CAtlString>& tagIds)
{
    if (!m_tagIdsXml.IsEmpty())
        return m_tagIdsXml;
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    writer->startElement("Annotation_TagIDs_Map");
    // The map iterates in key order, so equal maps give identical XML.
    for (const auto& entry : tagIds) {
        writer->startElement("Ann_Tag_IDs");
        writer->WriteTextAttributeW("Ann_ID", entry.first.GetString());
        writer->WriteTextAttributeW("Tag_IDs", entry.second.GetString());
        writer->endElement("Ann_Tag_IDs");
    }
    writer->endElement("Annotation_TagIDs_Map");
    m_tagIdsXml = MakeWideStringFromUTF8String(writer->get_output());
    return m_tagIdsXml;
}

// Tags alone are not enough: without objects there is nothing for them to belong to. The source
// page and source file answers follow the same rule.
bool CExternalDataProvider::HastagIDsOfOwnAnnotations()
{
    return !m_objects.IsEmpty() && !m_tagIdsXml.IsEmpty();
}

bool CExternalDataProvider::HasSourcePageIDOfOwnAnnotations()
{
    return !m_objects.IsEmpty() && !m_sourcePage.IsEmpty();
}

bool CExternalDataProvider::HasSourceFilePathOfOwnAnnotations()
{
    return !m_objects.IsEmpty() && !m_sourceFile.IsEmpty();
}

CAtlString CExternalDataProvider::GetSrcPageIDStrOfAnns()
{
    return m_objects.IsEmpty() ? CAtlString() : m_sourcePage;
}

CAtlString CExternalDataProvider::GetSrcFilePathStrOfAnns()
{
    return m_objects.IsEmpty() ? CAtlString() : m_sourceFile;
}

// --- Gallery items --------------------------------------------------------------

bool CExternalDataProvider::HasPositionedGalleryItems()
{
    return !m_objects.IsEmpty();
}

CAtlStringA CExternalDataProvider::GetPositionedGalleryItems()
{
    GenerateGalleryItemFiles();
    return m_positionedItems;
}

void CExternalDataProvider::GetGalleryItemFiles(COrvelFilePathArray& files)
{
    GenerateGalleryItemFiles();
    // Resizing first means the caller's array ends up holding exactly these files, whatever it
    // held before.
    files.SetCount(m_galleryItemFiles.GetCount());
    for (size_t i = 0; i < m_galleryItemFiles.GetCount(); ++i)
        files[i] = m_galleryItemFiles[i];
}

void CExternalDataProvider::GenerateGalleryItemFiles()
{
    if (m_galleryItemsMade)
        return;
    // Set before the work starts, so the files are made in one attempt only. A second run would
    // list every file twice, and items that failed are not tried again.
    m_galleryItemsMade = true;
    m_positionedItems = "<clipboard>";
    // The top left corner of all objects, children included, becomes the origin of the item
    // positions. With lefts 120 and 40 and tops 10 and 90 the corner is (40, 10), so the items get
    // (80, 0) and (0, 80). The first object seeds both minimums; starting from 0 would be wrong
    // for objects lying wholly at positive positions.
    float minLeft = 0.0f, minTop = 0.0f;
    for (size_t i = 0; i < m_objects.GetCount(); ++i) {
        float left, top, right, bottom;
        RawPosition(m_objects[i], left, top, right, bottom);
        if (i == 0 || left < minLeft)
            minLeft = left;
        if (i == 0 || top < minTop)
            minTop = top;
    }
    for (size_t i = 0; i < m_objects.GetCount(); ++i) {
        // A child goes with its parent's item when the copy holds both.
        if (m_objects.GetCount() > 1 && m_objects[i]->HasAnnotationParent())
            continue;
        WriteObjectItem(m_objects[i], minLeft, minTop);
    }
    m_positionedItems += "</clipboard>";

    // Pages come after the closing tag because they have no position: they add files to the list
    // but no item to the XML.
    if (m_page)
        WritePageItem(m_page.get());
    if (m_pages)
        for (size_t i = 0; i < m_pages->GetCount(); ++i)
            WritePageItem((*m_pages)[i].get());
}

bool CExternalDataProvider::WriteObjectItem(IAnnotation4Base* object, float minLeft, float minTop)
{
    // The name is chosen by rising priority: the fixed word, then the base name of the source
    // file, then the file name of the widget package. An object with both properties is named
    // after the package. A path that yields no name leaves the earlier choice standing.
    CAtlString base(L"folioset");
    const CAtlString source = StringProperty(object, kSourceFile);
    if (!source.IsEmpty() && !COrvelFilePath(source).GetBaseFileName().IsEmpty())
        base = COrvelFilePath(source).GetBaseFileName();
    const CAtlString package = StringProperty(object, kWidgetPackage);
    if (!package.IsEmpty() && !COrvelFilePath(package).GetFileName().IsEmpty())
        base = COrvelFilePath(package).GetFileName();
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(L".galleryitem", base);
    if (FAILED(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(object, file)) || !file.FileExists()) {
        // Listed, the clipboard would hand out a broken item.
        ATLTRACE("An object could not be saved as a gallery item and is not offered as one.\n");
        Discard(file);
        return false;
    }
    // Recorded as soon as the file is known to exist, so the destructor removes it from here on.
    m_galleryItemFiles.Add(file);

    float left, top, right, bottom;
    RawPosition(object, left, top, right, bottom);
    CAtlStringA x, y;
    // minLeft and minTop are the smallest edges found in GenerateGalleryItemFiles, so neither
    // offset is negative as long as the object has not moved since.
    x.Format("%f", double(left - minLeft));
    y.Format("%f", double(top - minTop));
    CComPtr<IORVELXMLWriter> writer = StringWriter();
    writer->startElement("item");
    writer->WriteTextAttributeW("xlink:href", file.GetFilePathString().GetString());
    writer->WriteTextAttribute("x", x.GetString());
    writer->WriteTextAttribute("y", y.GetString());
    writer->endElement("item");
    m_positionedItems += writer->get_output();
    return true;
}

void CExternalDataProvider::WritePageItem(INotePageModel* page)
{
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(L".galleryitem", L"folioset");
    // Both a good result and an existing file are required. A null page ends in the same branch,
    // which also clears away anything stored under the temporary name.
    if (!page || FAILED(page->SaveToGalleryItemFile(file)) || !file.FileExists()) {
        ATLTRACE("A page could not be saved as a gallery item and is not offered as one.\n");
        Discard(file);
        return;
    }
    m_galleryItemFiles.Add(file);
}

// --- Preview ---------------------------------------------------------------------

COrvelFilePath CExternalDataProvider::GetPreviewPNG()
{
    if (!m_preview.IsEmptyPath())
        return m_preview;
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(L".png", L"fskpreviewimage");
    // Starts as a failure so that content with nothing to draw, such as a group or objects with an
    // empty bounding box, falls through to the empty path below.
    HRESULT written = E_FAIL;
    if (!m_objects.IsEmpty()) {
        const CRect bounds = m_objects.GetArrayBoundingRect();
        if (bounds.Width() > 0 && bounds.Height() > 0) {
            boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(bounds.Width(), bounds.Height()));
            {
                // The inner block destroys the context before the bitmap is saved, so no drawing
                // is still attached to it.
                boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(boost::shared_ptr<SDImage>(bitmap)));
                context->SetSmoothingMode(SDSmoothingModeHighQuality);
                // Moves the corner of the bounding box to the bitmap's origin. For a box from
                // (100, 50) to (300, 150) the bitmap is 200 by 100, and the point (100, 50) is
                // drawn at (0, 0).
                context->TranslateTransform(float(-bounds.left), float(-bounds.top));
                // Array order is drawing order, so later objects and their tags cover earlier
                // ones.
                for (size_t i = 0; i < m_objects.GetCount(); ++i) {
                    if (!m_objects[i])
                        continue;
                    m_objects[i]->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), false, -1.0f);
                    m_objects[i]->DrawObjectTag(context, 1.0f);
                }
            }
            written = OrvelDrawImageHelper::OrvelDrawImageSave(bitmap, file.GetFilePathString(), nullptr);
        }
    } else if (m_page) {
        written = m_page->SaveToImage(file, 800, 600, false);
    } else if (m_pages && !m_pages->IsEmpty()) {
        // One file for the whole list: what stays is the last page.
        for (size_t i = 0; i < m_pages->GetCount(); ++i)
            written = (*m_pages)[i] ? (*m_pages)[i]->SaveToImage(file, 800, 600, false) : E_FAIL;
    }
    if (FAILED(written) || !file.FileExists()) {
        Discard(file);
        return COrvelFilePath();
    }
    // Stored only on success. A failed preview leaves the member empty, so the next call makes
    // another attempt, and the destructor has nothing to delete.
    m_preview = file;
    return m_preview;
}

// --- Text, tables, ink, address ------------------------------------------------------

bool CExternalDataProvider::HasText()
{
    return m_hasText;
}

bool CExternalDataProvider::CalculateIfHasText()
{
    if (m_objects.GetCount() != 1 || !CAnnotationManipulator::IsTextAnnotation(m_objects[0]))
        return false;
    CTextShape shape(kTextShape);
    // A text object that cannot tell its shape counts as having none, and so as plain text.
    return FAILED(m_objects[0]->GetProperty(&shape)) || !shape.m_object;
}

// Reads the first object without asking HasText, so a caller that wants text only from a lone text
// object checks that first. If the property cannot be read, the empty default is returned.
CAtlString CExternalDataProvider::GetPlainText()
{
    CStringProp text(kPlainText, CAtlString());
    if (!m_objects.IsEmpty() && m_objects[0])
        m_objects[0]->GetProperty(&text);
    return text.m_value;
}

CAtlStringA CExternalDataProvider::GetRichText()
{
    return CAtlStringA();
}

bool CExternalDataProvider::HasTableHTML()
{
    return m_objects.GetCount() == 1 && CAnnotationManipulator::IsTableAnnotation(m_objects[0]);
}

CAtlStringA CExternalDataProvider::GetHTML()
{
    if (!HasTableHTML())
        return CAtlStringA();
    CStringAProp html(kTableHtml, CAtlStringA());
    return SUCCEEDED(m_objects[0]->GetProperty(&html)) ? html.m_value : CAtlStringA();
}

// Looks at each object's own type at the time of the call, and one object that is not a pen
// stroke, or is null, makes the answer false.
bool CExternalDataProvider::HasInk()
{
    if (m_objects.IsEmpty())
        return false;
    for (size_t i = 0; i < m_objects.GetCount(); ++i)
        if (!m_objects[i] || m_objects[i]->GetAnnotationType() != ANNOTATION_PEN)
            return false;
    return true;
}

// ComputeFlags stores this answer in m_hasInk at construction, and GetInk goes by the stored
// value. Having no objects counts as having no ink.
bool CExternalDataProvider::CalculateIfHasInk()
{
    if (m_objects.IsEmpty())
        return false;
    for (size_t i = 0; i < m_objects.GetCount(); ++i)
        if (!CAnnotationManipulator::HasOnlyPenAnnotations(m_objects[i]))
            return false;
    return true;
}

void CExternalDataProvider::GetInk(CAnnotationArray& objects)
{
    // Without ink the caller's array is left as it was, not emptied.
    if (!m_hasInk)
        return;
    objects.SetCount(m_objects.GetCount());
    for (size_t i = 0; i < m_objects.GetCount(); ++i)
        objects[i] = m_objects[i];
}

bool CExternalDataProvider::HasUrl()
{
    // No constructor sets an address; it exists only after SetUrl.
    return !m_url.IsEmpty();
}

CAtlStringA CExternalDataProvider::GetUrl()
{
    return m_url;
}

void CExternalDataProvider::SetUrl(const CAtlStringA& url)
{
    m_url = url;
}

CAtlString CExternalDataProvider::GetProcessIdentifier()
{
    return CAtlString();
}

bool CExternalDataProvider::CalculateIfHasDelegateDataObject()
{
    return false;
}
