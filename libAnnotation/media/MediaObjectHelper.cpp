/*
 * Holds no state between calls; the objects, paths and rectangles belong to the caller. Loading
 * goes through LoadCommonAndPlace, which reads the position with ReadPosition before it moves the
 * object. Saving begins with StartElement; WritePosition and WriteFileReference add attributes to
 * the element it left open, so they must run before a child is written. MakeOwnCopy and
 * DeleteOwnCopy look after one temporary file through a path the caller keeps, and the file stays
 * behind unless the caller ends with DeleteOwnCopy.
 */
#include "MediaObjectHelper.h"

#include "AnnotationBase.h"
#include "AnnProp.h"
#include <algorithm>

#include "FileManipulator.h"
#include "ITempFileManager.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

namespace {

const char kXLinkNamespace[] = "http://www.w3.org/1999/xlink";

} // namespace

HRESULT CMediaObjectHelper::MakeOwnCopy(const COrvelFilePath& source, const CAtlString& baseName,
                                        COrvelFilePath& ownCopy)
{
    // Checked before the old copy goes, so a missing source leaves the present copy and its path
    // untouched.
    if (source.IsEmptyPath() || !source.FileExists())
        return E_INVALIDARG;
    // A second file replaces the first copy, which would be left behind.
    DeleteOwnCopy(ownCopy);
    // The path is taken over before the copy is tried. After E_FAIL it therefore names a file that
    // may not exist, which DeleteOwnCopy allows for by asking FileExists first.
    ownCopy = COrvelFilePath::CreateTempFileName(source.GetFileExtension(), baseName);
    if (!CFileManipulator::CopyFileTo(source, ownCopy, false))
        return E_FAIL;
    return S_OK;
}

void CMediaObjectHelper::DeleteOwnCopy(COrvelFilePath& ownCopy)
{
    // The copy is the object's alone: nothing else knows its name.
    if (!ownCopy.IsEmptyPath() && ownCopy.FileExists())
        CFileManipulator::DeleteFile(ownCopy);
    ownCopy.Empty();
}

void CMediaObjectHelper::GrowByMargin(RectF& rect, float margin)
{
    rect.X -= margin;
    rect.Y -= margin;
    rect.Width += 2.0f * margin;
    rect.Height += 2.0f * margin;
}

void CMediaObjectHelper::ShrinkByMargin(RectF& rect, float margin)
{
    GrowByMargin(rect, -margin);
}

bool CMediaObjectHelper::InBounds(const RectF& b, PointF point)
{
    return b.X <= point.X && point.X < b.X + b.Width && b.Y <= point.Y && point.Y < b.Y + b.Height;
}

HRESULT CMediaObjectHelper::ReadPosition(TiXmlElement* element, RectF& box)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const char* const names[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, names[i], &values[i]);
        if (FAILED(hr))
            return hr;
    }
    box = RectF(values[0], values[1], values[2], values[3]);
    return S_OK;
}

HRESULT CMediaObjectHelper::LoadCommonAndPlace(CAnnotationBase& object, TiXmlElement* element)
{
    // The class name keeps the call from dispatching to the object's own LoadFromXML, which would
    // recurse without end if this was called from there.
    object.CAnnotationBase::LoadFromXML(element);
    RectF box;
    const HRESULT placed = ReadPosition(element, box);
    if (FAILED(placed))
        return placed;
    object.put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
    return S_OK;
}

void CMediaObjectHelper::WritePosition(IORVELXMLWriter* writer, const RectF& box)
{
    writer->WriteFloatAttribute("x", box.X);
    writer->WriteFloatAttribute("y", box.Y);
    writer->WriteFloatAttribute("width", box.Width);
    writer->WriteFloatAttribute("height", box.Height);
}

void CMediaObjectHelper::WriteFileReference(IORVELXMLWriter* writer, ITempFileManager* manager, const wchar_t* folder,
                                            const CAtlString& token, const CAtlString& ownFile)
{
    if (manager == nullptr) {
        AddBase64hrefToElement(ownFile, "xlink:href", writer);
        return;
    }
    // Only the file name goes into the reference, as in "images/a.png", so the saved page does not
    // depend on where the working folder lies.
    const CAtlString name = manager->GetPathNameForToken(token).GetFileName();
    writer->WriteTextAttributeW("xlink:href", (CAtlString(folder) + L"/" + name).GetString());
}

HRESULT CMediaObjectHelper::AnswerBool(CAnnProp* property, bool value)
{
    CBoolProp* answer = PropAs<CBoolProp>(property);
    if (answer == nullptr)
        return E_INVALIDARG;
    answer->m_value = value;
    return S_OK;
}

const char* CMediaObjectHelper::XLinkNamespace()
{
    return kXLinkNamespace;
}

void CMediaObjectHelper::StartElement(CAnnotationBase& object, const char* name, XSAVE mode,
                                      IORVELXMLWriter* writer)
{
    writer->startElement(name);
    writer->WriteTextAttribute("xmlns:xlink", kXLinkNamespace);
    object.AddAttributes(mode, writer);
}

bool CMediaObjectHelper::OutsideClip(CAnnotationBase& object, const RectF& clip)
{
    const tagRECT area = {LONG(clip.X), LONG(clip.Y), LONG(clip.X + clip.Width), LONG(clip.Y + clip.Height)};
    return object.HitTestAnnotationAgainstRedrawRect(area).IsNothing();
}

RectF CMediaObjectHelper::Destination(CAnnotationBase& object, const RectF& bounds)
{
    // The average of corners 0 and 3 is the middle of the turned box; half the unturned size taken
    // off it gives the top left. Corners (10, 20) and (110, 60) with bounds of 100 x 40 give (10,
    // 20) again.
    const CFloatBox corners = object.Transform2dRectangle(bounds);
    return RectF((corners.x0 + corners.x3) * 0.5f - bounds.Width * 0.5f,
                 (corners.y0 + corners.y3) * 0.5f - bounds.Height * 0.5f, bounds.Width, bounds.Height);
}

HRESULT CMediaObjectHelper::DrawTile(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& tile,
                                     const boost::shared_ptr<SDImage>& icon)
{
    if (!gc)
        return E_INVALIDARG;
    const float w = tile.Width;
    const float h = tile.Height;
    RectF gradientArea = tile;
    SDLinearGradientBrush background(gradientArea, Color(0x40808080), Color(0x40C8C8C8),
                                     SDLinearGradientModeVertical);
    gc->FillRectangle(&background, tile);
    SDPen border(Color(0x80000000), 2.0f);
    gc->DrawRectangle(&border, tile);
    // Width and height both limit the icon, and a fifth of the height is set aside below it. A 200
    // x 100 tile gives side 60 and a square at (70, 10), with 10 above and 30 below.
    const float side = std::min(0.8f * w, 0.6f * h);
    const RectF square(tile.X + (w - side) * 0.5f, tile.Y + (h - side - 0.2f * h) * 0.5f, side, side);
    // Tested only now, so the tile and its border are drawn even when the answer is E_FAIL.
    if (!icon)
        return E_FAIL;
    return gc->DrawImage(icon, square);
}
