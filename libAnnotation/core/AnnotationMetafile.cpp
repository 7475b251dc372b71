/*
 * A group of child objects is shown as one picture: the children are rendered opaque into a cached
 * bitmap, which is then painted with the first child's transparency. Writes of look properties go
 * to the children and mark the bitmap stale, and GetCachedImage renders it again when it is
 * missing, stale or too far from the wanted size. Loading drops children without extent before the
 * bounds are computed. Saving writes the children inside one g element.
 */
#include "AnnotationMetafile.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDMatrix.h"
#include "createorvelxmlwriter.h"

namespace {

const PROPERTYID kPropFillColor = 2;
const PROPERTYID kPropFilled = 35;
const PROPERTYID kPropFill = 81;
// Look properties of the children that change the rendered picture.
const PROPERTYID kLookProperties[] = {52, 53, 54, 55, 56, 58};
// A transparent 32-bit ARGB bitmap.
const int kCachePixelFormat = 0x200A;
// A bitmap made for a width of 100 serves widths from 25 to 175. Beyond that, stretching it gives
// way to a new rendering. Height is tested the same way.
const float kGrowLimit = 1.75f;
const float kShrinkLimit = 0.25f;
// Children are rendered over an area large enough for any of them.
const RectF kRenderArea(-5000.0f, -5000.0f, 10000.0f, 10000.0f);

bool IsLookProperty(PROPERTYID id)
{
    for (PROPERTYID look : kLookProperties) {
        if (id == look)
            return true;
    }
    return false;
}

bool IsFilled(IAnnotation4Base* child)
{
    // The result of GetProperty is not looked at: a child that leaves the value alone counts as
    // not filled.
    CBoolProp filled(kPropFilled, false);
    child->GetProperty(&filled);
    return filled.m_value;
}

LONG Transparency(IAnnotation4Base* child, LONG preset)
{
    CLongProp alpha(PROPID_TRANSPARENCY, preset);
    child->GetProperty(&alpha);
    return alpha.m_value;
}

} // namespace

CoAnnotationMetafile::CoAnnotationMetafile(ITempFileManager* manager)
    : CCompoundAnnotation(manager), m_cacheRect(0.0f, 0.0f, 0.0f, 0.0f), m_bDirty(false)
{
}

CoAnnotationMetafile::~CoAnnotationMetafile()
{
    m_cachedImage.reset();
}

bool CoAnnotationMetafile::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_METAFILE, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationMetafile(manager);
    });
}

ANNOTATION_TYPE CoAnnotationMetafile::GetAnnotationType()
{
    return ANNOTATION_METAFILE;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationMetafile::StoreProperty(const CAnnProp& property)
{
    const PROPERTYID id = property.m_propertyID;
    if (id == PROPID_LINECOLOR)
        return E_NOTIMPL;
    if (id == kPropFillColor || id == kPropFill) {
        // Only filled children take a fill; the picture changes when one did.
        bool changed = false;
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            IAnnotation4Base* child = m_annotations[i];
            if (child != nullptr && IsFilled(child)) {
                child->PutProperty(property);
                changed = true;
            }
        }
        if (changed)
            m_bDirty = true;
        // Success is reported even when no child was filled and nothing changed.
        return S_OK;
    }
    if (id == PROPID_TRANSPARENCY || IsLookProperty(id)) {
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i] != nullptr)
                m_annotations[i]->PutProperty(property);
        }
        // The transparency is applied when the picture is drawn.
        if (id != PROPID_TRANSPARENCY)
            m_bDirty = true;
        return S_OK;
    }
    return CAnnotationBase::StoreProperty(property);
}

HRESULT CoAnnotationMetafile::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    const PROPERTYID id = property->m_propertyID;
    if (id == PROPID_LINECOLOR)
        return E_NOTIMPL;
    // Reads follow the rule of StoreProperty: the first filled child answers, since a stored fill
    // reaches the filled children only.
    if (id == kPropFillColor || id == kPropFill) {
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            IAnnotation4Base* child = m_annotations[i];
            if (child != nullptr && IsFilled(child))
                return child->GetProperty(property);
        }
        return E_NOTIMPL;
    }
    if (id == PROPID_TRANSPARENCY) {
        // Without children there is nothing to read.
        if (m_annotations.GetCount() == 0 || m_annotations[0] == nullptr)
            return E_NOTIMPL;
        // DrawAnnotation asks this same child, so the value read is the one the picture is painted
        // with.
        return m_annotations[0]->GetProperty(property);
    }
    return CCompoundAnnotation::GetProperty(property);
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationMetafile::LoadFromXML(TiXmlElement* element)
{
    CCompoundAnnotation::LoadFromXML(element);
    // Walking backwards keeps RemoveAt from shifting entries that are still to be visited.
    for (size_t i = m_annotations.GetCount(); i-- > 0;) {
        IAnnotation4Base* child = m_annotations[i];
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        if (child != nullptr)
            child->get_RawPosition(&left, &top, &right, &bottom);
        // Both extents must be zero: a horizontal line with top equal to bottom but left unlike
        // right is kept.
        if (child == nullptr || (left == right && top == bottom))
            m_annotations.RemoveAt(i);
    }
    return RecalculateBoundingRect(true);
}

HRESULT CoAnnotationMetafile::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The legacy form is complete in itself, so none of the link tags or the g element below are
    // written with it.
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    // The link tag encloses the g element, so its end must follow the closing g.
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement("g");
    writer->WriteTextAttribute("class", "metafile");
    // Attributes must precede the children, whose first element closes the start tag of g.
    AddAttributes(mode, writer);
    SaveSubAnnotationsToXML(mode, writer);
    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The cached picture

void CoAnnotationMetafile::UpdateCache()
{
    m_cachedImage.reset();
    m_cacheRect = RectF(0.0f, 0.0f, 0.0f, 0.0f);
}

boost::shared_ptr<SDImage> CoAnnotationMetafile::GetCachedImage(const RectF& rect)
{
    // Only size is compared, not position, so a picture that merely moved reuses its bitmap.
    bool render = !m_cachedImage || m_bDirty || rect.Width > kGrowLimit * m_cacheRect.Width ||
                  rect.Height > kGrowLimit * m_cacheRect.Height || rect.Width < kShrinkLimit * m_cacheRect.Width ||
                  rect.Height < kShrinkLimit * m_cacheRect.Height;
    if (!render)
        return m_cachedImage;

    // The old bitmap goes first. If rendering fails below, the cache stays empty and the next call
    // tries again.
    m_cachedImage.reset();
    // Fractions are cut off: a rectangle 100.5 wide gets 100 pixels, and one below 1 gets no
    // bitmap at all.
    int width = int(rect.Width);
    int height = int(rect.Height);
    if (width <= 0 || height <= 0)
        return m_cachedImage;
    boost::shared_ptr<SDImage> image(new SDBitmap(width, height, kCachePixelFormat));
    {
        boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(image);
        if (!gc)
            return m_cachedImage;
        gc->ConfigureForBestQualityDrawing(30);
        // Moves the rectangle's corner to pixel 0,0: with X at 40, a point at 45 lands in column
        // 5.
        gc->TranslateTransform(-rect.X, -rect.Y);
        // Each child is rendered opaque; the whole picture takes the
        // transparency when it is drawn. The page hears nothing of it.
        const CUntoldChanges untold;
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            IAnnotation4Base* child = m_annotations[i];
            if (child == nullptr)
                continue;
            // Read before it is overwritten, because the child gets its own value back after
            // drawing. Rendering it with that value would apply transparency twice, here and when
            // the picture is painted.
            LONG alpha = Transparency(child, 255);
            child->PutProperty(CLongProp(PROPID_TRANSPARENCY, 255));
            child->DrawAnnotation(gc, kRenderArea, false, 1.0f);
            child->PutProperty(CLongProp(PROPID_TRANSPARENCY, alpha));
        }
    }
    // The cache fields are set only after the drawing context is gone and the bitmap is complete.
    m_cacheRect = rect;
    m_cachedImage = image;
    m_bDirty = false;
    return m_cachedImage;
}

HRESULT CoAnnotationMetafile::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF invalid, bool, float)
{
    if (!gc)
        return E_INVALIDARG;
    // One unit of margin on each side keeps edge pixels that spill over the bounds: 10 to 60
    // becomes 9 to 61.
    RectF r(m_boundingRect.X - 1.0f, m_boundingRect.Y - 1.0f, m_boundingRect.Width + 2.0f,
            m_boundingRect.Height + 2.0f);
    boost::shared_ptr<SDImage> image = GetCachedImage(r);
    if (!image)
        return E_UNEXPECTED;

    // The early returns come before the transform is changed, so only this path has to restore it.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &invalid);
    LONG alpha = 255;
    if (m_annotations.GetCount() > 0 && m_annotations[0] != nullptr)
        alpha = Transparency(m_annotations[0], 255);
    if (alpha == 255)
        gc->DrawImage(image, r);
    else
        DrawTransparentImage(gc, image, 255 - alpha, r);
    gc->SetTransform(saved);
    return S_OK;
}
