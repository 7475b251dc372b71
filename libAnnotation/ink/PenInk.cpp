/*
 * Draws, exports and restores one ink from the page objects it holds, with the style choosing the
 * route. Solid and pattern inks draw with a cached pen from GetPen, which UpdatePen builds from
 * the first object, either from its colour, thickness and alpha or from a tile picture. Stamps
 * have no pen; DrawAnnoAt draws an object at a point in the size last set by SizeInk. For a tile
 * or a plain SVG export the objects are cloned before they are resized or refilled, so the held
 * ones stay as they are.
 */
#include "PenInk.h"

#include <algorithm>

#include "AnnProp.h"
#include "ICachableAnnotation.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDTextureBrush.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

const wchar_t* const CPenInk::XMLDescriptionPenStyle =
    L"Pen annotation's inkstyle parameter, specifies the pen style to draw.";
const wchar_t* const CPenInk::XMLDescriptionTiledSize =
    L"Pen annotation's tiled_size parameter, used while drawing and a tiled pen can only have one annotation "
    L"associated with it.";
const wchar_t* const CPenInk::XMLDescriptionAnnoNum = L"Pen annotation's anno_num parameter.";

namespace {

// The tile side of a pattern ink without a stored one.
const int kDefaultTileSide = 20;
// A pattern line is this much narrower than the stroke.
const float kPatternInset = 3.0f;

// Inks keep their pictures inline: copies have no working folder.
CComPtr<IAnnotation4Base> CopyObject(IAnnotation4Base* object)
{
    return CAnnotationManipulator::CloneAnnotation(object, nullptr);
}

// The object colour 0x00BBGGRR with an alpha as a drawing colour.
Color InkArgb(ULONG colour, LONG alpha)
{
    // The object colour has red in its lowest byte, the drawing colour has blue there, so
    // 0x00FF8040 with alpha 128 becomes 0x804080FF. Only the low 8 bits of alpha survive the
    // shift.
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    return Color((uint32_t(alpha) << 24) | (red << 16) | (green << 8) | blue);
}

void RoundEnds(SDPen* pen)
{
    pen->SetStartCap(SDLineCapRound);
    pen->SetEndCap(SDLineCapRound);
    pen->SetLineJoin(SDLineJoinRound);
}

CAtlStringA PointsText(const CAtlArray<PointF>& points)
{
    CAtlStringA text;
    for (size_t i = 0; i < points.GetCount(); ++i)
        text.AppendFormat("%.6f,%.6f ", double(points[i].X), double(points[i].Y));
    return text;
}

} // namespace

CPenInk::CPenInk()
    : m_lRefCount(1), m_fInkSize(1.0f), m_pPen(nullptr), m_pBrush(nullptr), m_iInkStyle(PENINK_SOLID),
      m_iTiledSize(0), m_iDefCount(0), m_fPenWidth(1.0f)
{
}

// Delegating first leaves the pointers null, which UpdatePen needs when it deletes the old pen.
// The tile picture is not shared with the source: a pattern copy renders its own.
CPenInk::CPenInk(CPenInk* source, float width) : CPenInk()
{
    if (!source)
        return;
    m_fInkSize = source->m_fInkSize;
    m_iInkStyle = source->m_iInkStyle;
    m_iTiledSize = source->m_iTiledSize;
    source->CloneAnnotations(m_aAnnotations);
    UpdatePen(width, false);
}

CPenInk::~CPenInk()
{
    for (size_t i = 0; i < m_aAnnotations.GetCount(); ++i)
        m_aAnnotations[i].Release();
    m_aAnnotations.RemoveAll();
    delete m_pPen;
    delete m_pBrush;
    m_spTileImage.reset();
}

void CPenInk::AddRef()
{
    ++m_lRefCount;
}

void CPenInk::Release()
{
    if (--m_lRefCount == 0)
        delete this;
}

CComPtr<IAnnotation4Base> CPenInk::GetAnnotation()
{
    if (m_aAnnotations.IsEmpty())
        return CComPtr<IAnnotation4Base>();
    return m_aAnnotations[0];
}

// Replaces what out held. An object that cannot be copied is left out, so later copies may sit at
// lower indexes than their originals.
void CPenInk::CloneAnnotations(CAnnotationArray& out)
{
    out.RemoveAll();
    for (size_t i = 0; i < m_aAnnotations.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> copy = CopyObject(m_aAnnotations[i]);
        if (copy)
            out.Add(copy);
    }
}

// The size is remembered for the whole ink, not for each object: DrawAnnoAt centres any index with
// the last size set here. An index out of range changes nothing.
void CPenInk::SizeInk(int index, float size)
{
    if (index < 0 || size_t(index) >= m_aAnnotations.GetCount())
        return;
    m_aAnnotations[size_t(index)]->put_RawPosition(0.0f, 0.0f, size, size, true);
    m_fInkSize = size;
}

// The width counts only while no pen is cached. The result can be null for a line ink too, for
// instance when it has no object. The pointer is good until the next UpdatePen without refresh,
// which deletes the pen.
SDPen* CPenInk::GetPen(float width)
{
    if (m_iInkStyle != PENINK_SOLID && m_iInkStyle != PENINK_PATTERN)
        return nullptr;
    if (!m_pPen)
        UpdatePen(width, false);
    return m_pPen;
}

int CPenInk::TileSide() const
{
    return m_iTiledSize != 0 ? m_iTiledSize : kDefaultTileSide;
}

// Needs at least one object, which UpdatePen checks before the call. When no tile can be made
// m_spTileImage stays null, and UpdatePen then leaves the ink without a pen.
void CPenInk::RenderTile()
{
    const int side = TileSide();
    if (side <= 0)
        return;
    CComPtr<IAnnotation4Base> copy = CopyObject(m_aAnnotations[0]);
    boost::shared_ptr<SDImage> tile(new SDBitmap(side, side));
    {
        SDGraphicsContextPtr gc = SDGraphicsContext::FromImage(tile);
        if (!gc)
            return;
        gc->SetSmoothingMode(SDSmoothingModeHighQuality);
        SDSolidBrush white(Color(0xFFFFFFFF));
        gc->FillRectangle(&white, RectF(-1.0f, -1.0f, 100.0f, 100.0f));
        if (copy) {
            copy->put_RawPosition(RectF(0.0f, 0.0f, float(side), float(side)));
            copy->DrawAnnotation(gc, RectF(0.0f, 0.0f, 10000.0f, 1000.0f), false, 1.0f);
        }
    }
    m_spTileImage = tile;
}

void CPenInk::UpdatePen(float width, bool refresh)
{
    if (refresh) {
        for (size_t i = 0; i < m_aAnnotations.GetCount(); ++i) {
            if (ICachableAnnotation* cached = dynamic_cast<ICachableAnnotation*>(m_aAnnotations[i].p))
                cached->UpdateCache();
        }
        return;
    }

    m_fPenWidth = width;
    // The pen goes first because a pattern pen was made over m_pBrush, which is replaced further
    // down. It must also become null, since the early returns below and the stamp style build no
    // new one.
    delete m_pPen;
    m_pPen = nullptr;

    if (m_iInkStyle == PENINK_SOLID) {
        if (m_aAnnotations.IsEmpty())
            return;
        IAnnotation4Base* model = m_aAnnotations[0];
        CColorProp colour(PROPID_LINECOLOR, 0xFFFFFFFE);
        CLongProp thickness(PROPID_LINETHICKNESS, 3);
        CLongProp alpha(PROPID_TRANSPARENCY, 255);
        model->GetProperty(&colour);
        model->GetProperty(&thickness);
        model->GetProperty(&alpha);
        // The model's own thickness is added to the stroke width: width 2 with thickness 3 gives a
        // pen of 5. A negative sum is held at 0.
        const float penWidth = std::max(width + float(thickness.m_value), 0.0f);
        m_pPen = new SDPen(InkArgb(colour.m_value, alpha.m_value), penWidth);
        RoundEnds(m_pPen);
    } else if (m_iInkStyle == PENINK_PATTERN) {
        // The tile is rendered once and kept, so a rebuild for another width makes just a new
        // brush and pen.
        if (!m_spTileImage) {
            if (m_aAnnotations.IsEmpty())
                return;
            RenderTile();
            if (!m_spTileImage)
                return;
        }
        SDTextureBrush* brush = new SDTextureBrush(m_spTileImage, SDWrapModeTile);
        delete m_pBrush;
        m_pBrush = brush;
        m_pPen = new SDPen(m_pBrush, width - kPatternInset);
        RoundEnds(m_pPen);
    }
}

// The pen is given the brush again after the reset, so that it draws with the brush's present
// transform. Without a brush there is nothing to undo.
void CPenInk::ResetTransform()
{
    if (!m_pBrush)
        return;
    m_pBrush->ResetTransform();
    if (m_pPen)
        m_pPen->SetBrush(m_pBrush);
}

void CPenInk::DrawAnnoAt(int index, float x, float y, float, const SDGraphicsContextPtr& gc, bool thumbnail)
{
    if (!gc || index < 0 || size_t(index) >= m_aAnnotations.GetCount())
        return;
    const float s = m_fInkSize;
    RectF clip;
    gc->GetVisibleClipBounds(&clip);
    // The visible area grows by the full size on each side, more than the half a picture reaches
    // from its centre. With size 20 and a view from 0 to 100, centres from -20 up to but not
    // including 120 are drawn.
    clip = RectF(clip.X - s, clip.Y - s, clip.Width + 2 * s, clip.Height + 2 * s);
    if (!(clip.X <= x && x < clip.X + clip.Width && clip.Y <= y && y < clip.Y + clip.Height))
        return;
    gc->TranslateTransform(x - s / 2, y - s / 2);
    m_aAnnotations[size_t(index)]->DrawAnnotation(gc, RectF(0.0f, 0.0f, 10000.0f, 10000.0f), thumbnail, 1.0f);
    // Takes back the first translation, as the caller goes on using gc: size 20 at (50, 30) moves
    // by (40, 20) and then by (-40, -20).
    gc->TranslateTransform(s / 2 - x, s / 2 - y);
}

// Line inks put their objects straight into the ink's element, while other styles wrap each one in
// an "imageink" group with its index. LoadFromXML chooses by the same two styles, so both must
// change together.
HRESULT CPenInk::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, int order, CAtlArray<PointF>* points, int width)
{
    if (!writer)
        return E_INVALIDARG;
    if (mode == XSAVE_SVGEXPORT)
        return SaveSVGExport(writer, order, points, width);

    writer->startElement("g");
    writer->WriteTextAttribute("class", "penink");
    writer->WriteLongAttribute("inkstyle", m_iInkStyle);
    writer->WriteLongAttribute("order", order);
    if (m_iTiledSize != 0)
        writer->WriteLongAttribute("tiled_size", m_iTiledSize);
    const bool lines = m_iInkStyle == PENINK_SOLID || m_iInkStyle == PENINK_PATTERN;
    for (size_t i = 0; i < m_aAnnotations.GetCount(); ++i) {
        if (!lines) {
            writer->startElement("g");
            writer->WriteTextAttribute("class", "imageink");
            writer->WriteLongAttribute("anno_num", LONG(i));
        }
        HRESULT hr = m_aAnnotations[i]->SaveToXML(mode, writer, 0);
        if (FAILED(hr))
            return hr;
        if (!lines)
            writer->endElement("g");
    }
    writer->endElement("g");
    return S_OK;
}

HRESULT CPenInk::SaveSVGExport(IORVELXMLWriter* writer, int order, CAtlArray<PointF>* points, int width)
{
    for (size_t i = 0; i < m_aAnnotations.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> copy = CopyObject(m_aAnnotations[i]);
        if (!copy)
            continue;
        if (m_iInkStyle == PENINK_SOLID) {
            if (!points || points->GetCount() < 2)
                continue;
            copy->InitializeAnnotationFromVectorList(*points);
            CLongProp thickness(PROPID_LINETHICKNESS, 3);
            copy->GetProperty(&thickness);
            copy->PutProperty(CLongProp(PROPID_LINETHICKNESS, width + thickness.m_value));
            copy->SaveToXML(XSAVE_SVGEXPORT, writer, 0);
        } else if (m_iInkStyle == PENINK_STAMP) {
            copy->put_RawPosition(RectF(0.0f, 0.0f, float(width), float(width)));
            CAtlStringA id;
            // The running count keeps ids apart when one ink defines several objects: with order 3
            // they are SDImage3_0, SDImage3_1 and so on. It is not reset between exports.
            id.Format("SDImage%d_%d", order, m_iDefCount++);
            writer->startElement("defs");
            writer->startElement("g");
            writer->WriteTextAttribute("class", "group");
            writer->WriteTextAttribute("id", id.GetString());
            copy->SaveToXML(XSAVE_SVGEXPORT, writer, 0);
            writer->endElement("g");
            writer->endElement("defs");
            const CAtlStringA href = "#" + id;
            // One definition serves the whole stroke, and each point refers to it shifted by half
            // the width: width 10 at (50, 30) gives translate(45.00,25.00). Null points leave the
            // definition without uses.
            for (size_t p = 0; points && p < points->GetCount(); ++p) {
                CAtlStringA transform;
                transform.Format("translate(%.2f,%.2f)", double((*points)[p].X - width / 2.0f),
                                 double((*points)[p].Y - width / 2.0f));
                writer->startElement("use");
                writer->WriteTextAttribute("xlink:href", href.GetString());
                writer->WriteTextAttribute("transform", transform.GetString());
                writer->endElement("use");
            }
        } else if (m_iInkStyle == PENINK_PATTERN) {
            // The tile that is drawn: 20 when no size is stored.
            const int side = TileSide();
            copy->put_RawPosition(RectF(0.0f, 0.0f, float(side), float(side)));
            CAtlStringA id;
            id.Format("SDImage%d_%d", order, m_iDefCount++);
            writer->startElement("defs");
            writer->startElement("pattern");
            writer->WriteTextAttribute("id", id.GetString());
            writer->WriteTextAttribute("patternUnits", "userSpaceOnUse");
            writer->WriteLongAttribute("x", 0);
            writer->WriteLongAttribute("y", 0);
            writer->WriteLongAttribute("width", side);
            writer->WriteLongAttribute("height", side);
            copy->SaveToXML(XSAVE_SVGEXPORT, writer, 0);
            writer->endElement("pattern");
            writer->endElement("defs");
            CAtlStringA stroke;
            stroke.Format("url(#%s)", id.GetString());
            writer->startElement("polyline");
            // The temporary text lives until the end of this call, so the pointer passed in stays
            // valid; null points give an empty list.
            writer->WriteTextAttribute("points", points ? PointsText(*points).GetString() : "");
            writer->WriteTextAttribute("stroke-linecap", "round");
            writer->WriteTextAttribute("stroke-linejoin", "round");
            writer->WriteTextAttribute("stroke", stroke.GetString());
            writer->WriteTextAttribute("fill", "none");
            // Narrower than the stroke by 3, as kPatternInset makes the drawn pen, but at least 1:
            // width 10 gives 7, width 4 or less gives 1.
            writer->WriteLongAttribute("stroke-width", width <= 4 ? 1 : width - 3);
            writer->endElement("polyline");
        }
    }
    return S_OK;
}

// The style is required; the tile size is optional, with 0 for none. No pen is built here, as
// GetPen does that later from the loaded objects.
HRESULT CPenInk::LoadFromXML(TiXmlElement* element)
{
    if (!element)
        return E_INVALIDARG;
    LONG style = 0;
    HRESULT hr = CXMLElementReader::GetLongAttributeFromNode(element, "inkstyle", &style, XMLDescriptionPenStyle);
    if (FAILED(hr))
        return hr;
    m_iInkStyle = int(style);
    LONG tiled = 0;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "tiled_size", &tiled, XMLDescriptionTiledSize)))
        tiled = 0;
    m_iTiledSize = int(tiled);

    if (m_iInkStyle == PENINK_SOLID || m_iInkStyle == PENINK_PATTERN) {
        hr = CXMLAnnotationHelper::LoadSubAnnotationsFromNode(m_aAnnotations, element, nullptr);
        return FAILED(hr) ? hr : S_OK;
    }

    CAtlArray<TiXmlElement*> groups;
    CXMLElementReader::GetChildNodes(element, groups);
    for (size_t i = 0; i < groups.GetCount(); ++i) {
        // The number is not used: the groups keep their document order.
        LONG number = -1;
        CXMLElementReader::GetLongAttributeFromNode(groups[i], "anno_num", &number, XMLDescriptionAnnoNum);
        hr = CXMLAnnotationHelper::LoadSubAnnotationsFromNode(m_aAnnotations, groups[i], nullptr);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
