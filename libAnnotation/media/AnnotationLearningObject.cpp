/*
 * Loads, saves and draws the page tile that stands for a learning object. LoadFromXML takes the
 * title and the placement first and then resolves the file reference, either to the token
 * m_strLearningObjectID in the temp file manager's folder or, without a manager, to a private copy
 * at m_ownTempFile. From then on the presence of m_pTempFileManager decides which of the two
 * GetPathToTempFile answers, and saving writes the reference with that path. Drawing needs just
 * the title, the bounds and the shared icons, so it also works when no file was resolved.
 */
#include "AnnotationLearningObject.h"

#include <algorithm>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "IAnnotationResource.h"
#include "ITempFileManager.h"
#include "MediaFileReference.h"
#include "MediaObjectHelper.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

const PROPERTYID kPropFileToken = 37;
const PROPERTYID kPropFilePath = 38;
const wchar_t kLearningObjectsFolder[] = L"learningobjects";
const wchar_t kUnknownTitle[] = L"Unknown";
const wchar_t kOwnCopyName[] = L"FSKFileTemp";

// Colours are 0xAARRGGBB.
const uint32_t kLabelBand = 0x40C4C4C4;
const uint32_t kTitleText = 0xFF000000;
const float kTitleSize = 12.0f;

} // namespace

CoAnnotationLearningObject::CoAnnotationLearningObject(ITempFileManager* manager) : CAnnotationBase(manager) {}

CoAnnotationLearningObject::~CoAnnotationLearningObject()
{
    // The private copy belongs to this object alone and goes with it. A file in the working folder
    // is known here by its token only and is left in place.
    CMediaObjectHelper::DeleteOwnCopy(m_ownTempFile);
}

bool CoAnnotationLearningObject::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_LEARNINGOBJECT,
                                            [](ITempFileManager* manager) -> IAnnotation4Base* {
                                                return new CoAnnotationLearningObject(manager);
                                            });
}

ANNOTATION_TYPE CoAnnotationLearningObject::GetAnnotationType()
{
    return ANNOTATION_LEARNINGOBJECT;
}

// ---------------------------------------------------------------------------
// Geometry and hit test

void CoAnnotationLearningObject::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    CMediaObjectHelper::GrowByMargin(rect, m_fSelectionMargin);
}

void CoAnnotationLearningObject::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    CMediaObjectHelper::ShrinkByMargin(rect, m_fSelectionMargin);
}

HITTEST CoAnnotationLearningObject::HitTestBody(PointF point, float, unsigned long long)
{
    return HITTEST(CMediaObjectHelper::InBounds(m_boundingRect, point) ? HITTEST_BODY : HITTEST_NOTHING);
}

void CoAnnotationLearningObject::put_RawPosition(float left, float top, float right, float bottom, bool remember)
{
    // The edges become a corner and a size: 10, 20, 110, 70 gives a rectangle at 10, 20 that is
    // 100 wide and 50 high. Swapped edges are not reordered, so they would give a negative size.
    SetBoundingRect(RectF(left, top, right - left, bottom - top));
    if (remember) {
        // Remembering moves an animation start that exists but does not create one. The axes are
        // tested separately, so with only X set, left is stored and Y stays unset.
        if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalX = left;
        if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalY = top;
    }
}

// ---------------------------------------------------------------------------
// The file

CAtlString CoAnnotationLearningObject::GetPathToTempFile(bool)
{
    // The manager wins even while the token is still empty, so a caller that must know whether
    // there is a file has to test the token first, as GetProperty does.
    if (m_pTempFileManager != nullptr)
        return m_pTempFileManager->GetPathNameForToken(m_strLearningObjectID).GetFilePathString();
    return m_ownTempFile.GetFilePathString();
}

// LoadFromXML hands this to the file reference as its callback. The path of the copy lands in
// m_ownTempFile, where GetPathToTempFile and the destructor find it.
HRESULT CoAnnotationLearningObject::HandleFileInternallySinceNoTempFileManager(const COrvelFilePath& path)
{
    return CMediaObjectHelper::MakeOwnCopy(path, kOwnCopyName, m_ownTempFile);
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationLearningObject::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    // Null when the property holds another value type. The cases test for a file first, so an
    // object without one answers E_NOTIMPL even to a wrongly typed property.
    CStringProp* asString = PropAs<CStringProp>(property);
    switch (property->m_propertyID) {
    case kPropFileToken:
        if (m_strLearningObjectID.IsEmpty())
            return E_NOTIMPL;
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_strLearningObjectID;
        return S_OK;
    case kPropFilePath:
        // Only a working-folder file is offered here; an object with a private copy answers
        // E_NOTIMPL although GetPathToTempFile has a path for it.
        if (m_strLearningObjectID.IsEmpty() || m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_pTempFileManager->GetPathNameForToken(m_strLearningObjectID).GetFilePathString();
        return S_OK;
    case PROPID_LINECOLOR:
    case PROPID_FILLCOLOR:
    case PROPID_TRANSPARENCY:
        return E_NOTIMPL;
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationLearningObject::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    // Skipping counts as success, so that saving the rest of the page goes on. The mode is tested
    // before the writer, so a null writer is accepted in these modes.
    if (mode == XSAVE_LEGACY_9 || mode == XSAVE_LEGACY_8 || mode == XSAVE_SVGEXPORT)
        return S_OK;
    if (writer == nullptr)
        return E_INVALIDARG;
    WriteStartLinkTagIfNeeded(mode, writer, page);
    // The result is held back until the end link tag is written; returning early on a failure
    // would leave a started link open.
    const HRESULT hr = SaveLearningObjectToXML(mode, writer);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return hr;
}

HRESULT CoAnnotationLearningObject::SaveLearningObjectToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    CMediaObjectHelper::StartElement(*this, "learningobject", mode, writer);
    writer->WriteTextAttribute("title", MakeUTF8StringFromUnicodeString(m_strTitle).GetString());
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);
    CMediaObjectHelper::WriteFileReference(writer, m_pTempFileManager, kLearningObjectsFolder, m_strLearningObjectID,
                                           GetPathToTempFile(false));
    writer->endElement("learningobject");
    return S_OK;
}

HRESULT CoAnnotationLearningObject::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAtlString title;
    m_strTitle = SUCCEEDED(CXMLAnnotationHelper::GetTextAttributeW(element, "title", title)) ? title
                                                                                            : CAtlString(kUnknownTitle);
    const HRESULT placed = CMediaObjectHelper::LoadCommonAndPlace(*this, element);
    if (FAILED(placed))
        return placed;

    CAtlStringA href;
    // A missing reference is no error: the object keeps its title and place and simply gets no
    // file from this element.
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "xlink:href", href)))
        return S_OK;
    // The callback captures this, which is sound because the reference is a local that is gone
    // before the method returns.
    CMediaFileReference reference(m_pTempFileManager, kLearningObjectsFolder, [this](const COrvelFilePath& file) {
        return HandleFileInternallySinceNoTempFileManager(file);
    });
    reference.SetNameHints(m_strTitle, m_strTitle);
    const HRESULT hr = reference.ReadReference(href, m_strLearningObjectID);
    return FAILED(hr) ? hr : S_OK;
}

// ---------------------------------------------------------------------------
// The tile

HRESULT CoAnnotationLearningObject::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float)
{
    if (!gc)
        return E_INVALIDARG;
    if (!thumbnail && CMediaObjectHelper::OutsideClip(*this, clip))
        return S_OK;
    const float w = m_boundingRect.Width;
    const float h = m_boundingRect.Height;
    const RectF tile = CMediaObjectHelper::Destination(*this, m_boundingRect);

    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &clip);

    boost::shared_ptr<IAnnotationResource> resources = pAnnotationResource_G;
    CMediaObjectHelper::DrawTile(gc, tile,
                                 resources ? resources->GetLearningObjectImage() : boost::shared_ptr<SDImage>());

    SDStringFormat format(SDSFTypeGenericDefault);
    format.SetAlignment(SDStringAlignmentNear);
    format.SetTrimming(SDStringTrimmingEllipsisCharacter);
    SDFont font(CAtlString(L"Tahoma"), kTitleSize, SDFontStyleRegular, SDUnitPixel);
    SDSolidBrush black{Color(kTitleText)};
    RectF measured(0.0f, 0.0f, 0.0f, 0.0f);
    gc->MeasureString(m_strTitle, -1, &font, PointF(0.0f, 0.0f), &measured);
    const float mw = measured.Width;
    const float mh = measured.Height;

    // The band takes the middle 80 percent of the width and starts at 80 percent of the height. It
    // grows for tall text: on a tile 200 by 100, a title 14 high gives a band 160 by 16 instead of
    // 160 by 10.
    const RectF band(tile.X + 0.1f * w, tile.Y + 0.8f * h, 0.8f * w, mh > 0.1f * h ? mh + 2.0f : 0.1f * h);
    SDSolidBrush bandBrush{Color(kLabelBand)};
    gc->FillRectangle(&bandBrush, band);
    const float dx = (band.Width - mw) * 0.5f;
    const float dy = (band.Height - mh) * 0.5f;
    // A title that fits is centred; a wider one starts 1 inside the band and is cut with an
    // ellipsis. In a band 160 wide, a title of 100 starts at 30, while one of 180 starts at 1 with
    // a width of 158.
    const RectF text(dx < 0.0f ? band.X + 1.0f : band.X + dx, dy < 0.0f ? band.Y + 1.0f : band.Y + dy,
                     std::min(mw, band.Width - 2.0f), std::min(mh, band.Height - 2.0f));
    const HRESULT result = gc->DrawString(m_strTitle, -1, &font, text, &format, &black);
    gc->SetTransform(saved);

    if (resources) {
        // The activation icon is placed under the selection matrix, so the interior matrix had to
        // be undone first. The same matrix object is filled again for the second restore.
        gc->GetTransform(saved);
        ApplySelectionDrawingMatrix(gc);
        resources->DrawActivationIcon(gc, GetLinkLocation(1.0f));
        gc->SetTransform(saved);
    }
    return result;
}
