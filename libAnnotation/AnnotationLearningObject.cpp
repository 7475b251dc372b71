/*
 * Keeps a learning object on a page: its title, its box and one file, shown as a tile with a
 * picture and a label. With a temp file manager the file is known by the token in
 * m_strLearningObjectID; without one the object makes a private copy and deletes it itself.
 * Loading fills the title, box and file in that order, and saving writes either a reference to the
 * file or its contents. Paths, properties and XML all branch on whether the manager is there.
 */
#include "AnnotationLearningObject.h"

#include <algorithm>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "FileManipulator.h"
#include "IAnnotationResource.h"
#include "ITempFileManager.h"
#include "MediaFileReference.h"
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
const char kXLinkNamespace[] = "http://www.w3.org/1999/xlink";
const wchar_t kLearningObjectsFolder[] = L"learningobjects";
const wchar_t kUnknownTitle[] = L"Unknown";
const wchar_t kOwnCopyName[] = L"FSKFileTemp";

// Colours are 0xAARRGGBB.
const uint32_t kBackgroundTop = 0x40808080;
const uint32_t kBackgroundBottom = 0x40C8C8C8;
// The first byte is the opacity: 0x80 is about half, and the 0x40 of the fills about a quarter, so
// the page shows through the tile.
const uint32_t kBorder = 0x80000000;
const uint32_t kLabelBand = 0x40C4C4C4;
const uint32_t kTitleText = 0xFF000000;
const float kBorderWidth = 2.0f;
const float kTitleSize = 12.0f;

} // namespace

CoAnnotationLearningObject::CoAnnotationLearningObject(ITempFileManager* manager) : CAnnotationBase(manager) {}

// Without this the private copy would stay in the temporary folder after the object is gone.
CoAnnotationLearningObject::~CoAnnotationLearningObject()
{
    DeleteOwnCopy();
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
    // The margin is added on each side, so the size grows by twice as much: with a margin of 4, X
    // 10 and width 100 become 6 and 108. AdjustSelectionRectToBoundingRect undoes exactly this, so
    // the two must change together.
    rect.X -= m_fSelectionMargin;
    rect.Y -= m_fSelectionMargin;
    rect.Width += 2.0f * m_fSelectionMargin;
    rect.Height += 2.0f * m_fSelectionMargin;
}

void CoAnnotationLearningObject::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    rect.X += m_fSelectionMargin;
    rect.Y += m_fSelectionMargin;
    rect.Width -= 2.0f * m_fSelectionMargin;
    rect.Height -= 2.0f * m_fSelectionMargin;
}

HITTEST CoAnnotationLearningObject::HitTestBody(PointF point, float, unsigned long long)
{
    // The left and top edges belong to the box, the right and bottom do not: with X 10 and width
    // 20, 10 hits and 30 misses.
    const RectF& b = m_boundingRect;
    if (b.X <= point.X && point.X < b.X + b.Width && b.Y <= point.Y && point.Y < b.Y + b.Height)
        return HITTEST(HITTEST_BODY);
    return HITTEST(HITTEST_NOTHING);
}

void CoAnnotationLearningObject::put_RawPosition(float left, float top, float right, float bottom, bool remember)
{
    m_boundingRect = RectF(left, top, right - left, bottom - top);
    // The animation origin follows the move only where one is already set, each axis by itself; an
    // unset origin stays unset.
    if (remember) {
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
    if (m_pTempFileManager != nullptr)
        return m_pTempFileManager->GetPathNameForToken(m_strLearningObjectID).GetFilePathString();
    return m_ownTempFile.GetFilePathString();
}

// The path is checked before the old copy goes, so a missing file leaves the present copy in
// place. The new name is stored before copying; if the copy fails, a partial file can still be
// found and deleted by DeleteOwnCopy.
HRESULT CoAnnotationLearningObject::HandleFileInternallySinceNoTempFileManager(const COrvelFilePath& path)
{
    if (path.IsEmptyPath() || !path.FileExists())
        return E_INVALIDARG;
    // A second file replaces the first copy, which would be left behind.
    DeleteOwnCopy();
    m_ownTempFile = COrvelFilePath::CreateTempFileName(path.GetFileExtension(), kOwnCopyName);
    if (!CFileManipulator::CopyFileTo(path, m_ownTempFile, false))
        return E_FAIL;
    return S_OK;
}

void CoAnnotationLearningObject::DeleteOwnCopy()
{
    // The copy is the object's alone: nothing else knows its name.
    if (!m_ownTempFile.IsEmptyPath() && m_ownTempFile.FileExists())
        CFileManipulator::DeleteFile(m_ownTempFile);
    // Forgetting the name makes a second call do nothing, which the destructor relies on after an
    // earlier delete.
    m_ownTempFile.Empty();
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationLearningObject::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    CStringProp* asString = PropAs<CStringProp>(property);
    switch (property->m_propertyID) {
    case kPropFileToken:
        // The missing file is tested before the property's type, so an object without a token
        // answers E_NOTIMPL even to a property that is not a string.
        if (m_strLearningObjectID.IsEmpty())
            return E_NOTIMPL;
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_strLearningObjectID;
        return S_OK;
    case kPropFilePath:
        // The private copy is not offered here: without a manager the path counts as not
        // available.
        if (m_strLearningObjectID.IsEmpty() || m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_pTempFileManager->GetPathNameForToken(m_strLearningObjectID).GetFilePathString();
        return S_OK;
    // Refused here so that these never reach the base class, which handles the remaining ids.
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
    // These modes leave the object out and still succeed. The test stands before the writer check,
    // so they accept a null writer.
    if (mode == XSAVE_LEGACY_9 || mode == XSAVE_LEGACY_8 || mode == XSAVE_SVGEXPORT)
        return S_OK;
    if (writer == nullptr)
        return E_INVALIDARG;
    WriteStartLinkTagIfNeeded(mode, writer, page);
    // The result is held back so that the end of the link tag is written even after a failure and
    // the output stays balanced.
    const HRESULT hr = SaveLearningObjectToXML(mode, writer);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return hr;
}

HRESULT CoAnnotationLearningObject::SaveLearningObjectToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    writer->startElement("learningobject");
    writer->WriteTextAttribute("xmlns:xlink", kXLinkNamespace);
    AddAttributes(mode, writer);
    writer->WriteTextAttribute("title", MakeUTF8StringFromUnicodeString(m_strTitle).GetString());
    writer->WriteFloatAttribute("x", m_boundingRect.X);
    writer->WriteFloatAttribute("y", m_boundingRect.Y);
    writer->WriteFloatAttribute("width", m_boundingRect.Width);
    writer->WriteFloatAttribute("height", m_boundingRect.Height);
    // With a manager only a relative reference is written, such as learningobjects/abc.swf for a
    // file named abc.swf, and the file itself has to be stored separately. Without one the
    // contents go into the attribute as base64.
    if (m_pTempFileManager != nullptr) {
        const CAtlString name = m_pTempFileManager->GetPathNameForToken(m_strLearningObjectID).GetFileName();
        writer->WriteTextAttributeW("xlink:href",
                                    (CAtlString(kLearningObjectsFolder) + L"/" + name).GetString());
    } else {
        AddBase64hrefToElement(GetPathToTempFile(false), "xlink:href", writer);
    }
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
    // The base class's result is not looked at; only a missing box value or a file that cannot be
    // read makes loading fail.
    CAnnotationBase::LoadFromXML(element);

    // The four values are collected first, so a failure among them leaves the old position
    // untouched, though the title has already been replaced.
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const char* const names[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, names[i], &box[i]);
        if (FAILED(hr))
            return hr;
    }
    // Width and height become corners: x 10, y 20, width 100, height 50 gives 10, 20, 110, 70.
    put_RawPosition(box[0], box[1], box[0] + box[2], box[1] + box[3], true);

    CAtlStringA href;
    // An object without a reference is accepted and simply loads no file.
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "xlink:href", href)))
        return S_OK;
    // The lambda holds this, which is fine because the reference object lives no longer than this
    // call.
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
    // A thumbnail is drawn whatever the clip; otherwise a tile outside the redraw area is skipped
    // and counts as success.
    if (!thumbnail) {
        const tagRECT area = {LONG(clip.X), LONG(clip.Y), LONG(clip.X + clip.Width), LONG(clip.Y + clip.Height)};
        if (HitTestAnnotationAgainstRedrawRect(area).IsNothing())
            return S_OK;
    }
    const float w = m_boundingRect.Width;
    const float h = m_boundingRect.Height;
    const CFloatBox corners = Transform2dRectangle(m_boundingRect);
    // The tile keeps its unrotated size and is centred on the midpoint between transformed corners
    // 0 and 3; the rotation itself comes from the drawing matrix.
    const RectF tile((corners.x0 + corners.x3) * 0.5f - w * 0.5f, (corners.y0 + corners.y3) * 0.5f - h * 0.5f, w, h);

    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    // Everything up to SetTransform below draws under a changed matrix, so a return in between
    // would leave the context altered for the next object.
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &clip);

    RectF gradientArea = tile;
    SDLinearGradientBrush background(gradientArea, Color(kBackgroundTop), Color(kBackgroundBottom),
                                     SDLinearGradientModeVertical);
    gc->FillRectangle(&background, tile);
    SDPen border(Color(kBorder), kBorderWidth);
    gc->DrawRectangle(&border, tile);

    // For a tile of 200 by 100 the side is min(160, 60) = 60, placed 70 from the left and 10 from
    // the top. It ends at 70, clear of the label band that begins at 80.
    const float side = std::min(0.8f * w, 0.6f * h);
    const RectF icon(tile.X + (w - side) * 0.5f, tile.Y + (h - side - 0.2f * h) * 0.5f, side, side);
    boost::shared_ptr<IAnnotationResource> resources = pAnnotationResource_G;
    if (resources) {
        boost::shared_ptr<SDImage> picture = resources->GetLearningObjectImage();
        if (picture)
            gc->DrawImage(picture, icon);
    }

    SDStringFormat format(SDSFTypeGenericDefault);
    format.SetAlignment(SDStringAlignmentNear);
    format.SetTrimming(SDStringTrimmingEllipsisCharacter);
    SDFont font(CAtlString(L"Tahoma"), kTitleSize, SDFontStyleRegular, SDUnitPixel);
    SDSolidBrush black{Color(kTitleText)};
    RectF measured(0.0f, 0.0f, 0.0f, 0.0f);
    gc->MeasureString(m_strTitle, -1, &font, PointF(0.0f, 0.0f), &measured);
    const float mw = measured.Width;
    const float mh = measured.Height;

    // The band is a tenth of the tile high unless the title needs more: at height 100 a title of
    // 14 gives 16, one of 8 gives 10.
    const RectF band(tile.X + 0.1f * w, tile.Y + 0.8f * h, 0.8f * w, mh > 0.1f * h ? mh + 2.0f : 0.1f * h);
    SDSolidBrush bandBrush{Color(kLabelBand)};
    gc->FillRectangle(&bandBrush, band);
    // A title wider than the band gives a negative dx and starts one unit inside instead. In a
    // band of 160, a title of 200 gets a width of 158 and is cut with an ellipsis.
    const float dx = (band.Width - mw) * 0.5f;
    const float dy = (band.Height - mh) * 0.5f;
    const RectF text(dx < 0.0f ? band.X + 1.0f : band.X + dx, dy < 0.0f ? band.Y + 1.0f : band.Y + dy,
                     std::min(mw, band.Width - 2.0f), std::min(mh, band.Height - 2.0f));
    const HRESULT result = gc->DrawString(m_strTitle, -1, &font, text, &format, &black);
    gc->SetTransform(saved);

    if (resources) {
        // The activation icon needs the selection matrix instead of the interior one, so the
        // transform is saved and restored a second time. Drawn last, it lies on top of the tile.
        gc->GetTransform(saved);
        ApplySelectionDrawingMatrix(gc);
        resources->DrawActivationIcon(gc, GetLinkLocation(1.0f));
        gc->SetTransform(saved);
    }
    return result;
}
