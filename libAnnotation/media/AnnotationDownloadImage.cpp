#include "AnnotationDownloadImage.h"

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "createorvelxmlwriter.h"
#include "ITempFileManager.h"
#include "MatrixRestore.h"
#include "MediaFileReference.h"
#include "MediaObjectHelper.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

const wchar_t kImagesFolder[] = L"images";
const int kRedrawIntervalMs = 100;

void FillVertical(const SDGraphicsContextPtr& gc, RectF area, uint32_t top, uint32_t bottom)
{
    if (!(area.Width > 0.0f) || !(area.Height > 0.0f))
        return;
    SDLinearGradientBrush brush(area, Color(top), Color(bottom), SDLinearGradientModeVertical);
    gc->FillRectangle(&brush, area);
}

} // namespace

CoAnnotationDownloadImage::CoAnnotationDownloadImage(ITempFileManager* manager)
    : CoAnnotationRasterImage(manager), m_progress(0), m_bHasPicture(true), m_redrawTimerId(0)
{
}

CoAnnotationDownloadImage::~CoAnnotationDownloadImage()
{
    CancelTimer();
    m_pRedrawTimer.reset();
}

void CoAnnotationDownloadImage::TimerDeleter::operator()(AnnotationTimer<CoAnnotationDownloadImage>* timer) const
{
    // Through the event loop: the last reference may go while the timer is
    // still delivering its event.
    timer->deleteLater();
}

bool CoAnnotationDownloadImage::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_DOWNLOADIMAGE,
                                            [](ITempFileManager* manager) -> IAnnotation4Base* {
                                                return new CoAnnotationDownloadImage(manager);
                                            });
}

ANNOTATION_TYPE CoAnnotationDownloadImage::GetAnnotationType()
{
    return ANNOTATION_DOWNLOADIMAGE;
}

HRESULT CoAnnotationDownloadImage::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
    case PROPID_FILLCOLOR:
    case PROPID_TRANSPARENCY:
        return E_NOTIMPL;
    case PROPID_GROUPABLE:
        return CMediaObjectHelper::AnswerBool(property, false);
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

// ---------------------------------------------------------------------------
// The redraw timer

HRESULT CoAnnotationDownloadImage::RegisterAppRequest(IRedrawAdvise* advise)
{
    m_pRedrawAdvise = advise;
    if (advise != nullptr)
        ResumeTimer();
    else
        CancelTimer();
    return S_OK;
}

void CoAnnotationDownloadImage::GoingOutOfScope()
{
    RegisterAppRequest(nullptr);
}

void CoAnnotationDownloadImage::ResumeTimer()
{
    if (!m_pRedrawTimer)
        m_pRedrawTimer.reset(new AnnotationTimer<CoAnnotationDownloadImage>(this));
    if (m_redrawTimerId != 0)
        m_pRedrawTimer->killTimer(m_redrawTimerId);
    m_redrawTimerId = m_pRedrawTimer->startTimer(kRedrawIntervalMs);
}

void CoAnnotationDownloadImage::CancelTimer()
{
    if (m_pRedrawTimer && m_redrawTimerId != 0)
        m_pRedrawTimer->killTimer(m_redrawTimerId);
    m_redrawTimerId = 0;
}

void CoAnnotationDownloadImage::OnTimer()
{
    CancelTimer();
    if (m_pRedrawAdvise == nullptr)
        return;
    // The page may let the object go while it redraws.
    CComPtr<IAnnotation4Base> keepAlive(static_cast<IAnnotation4Base*>(this));
    m_pRedrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
    if (m_pRedrawAdvise != nullptr)
        ResumeTimer();
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CoAnnotationDownloadImage::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool drawAlways,
                                                  float zoom)
{
    if (!gc)
        return E_INVALIDARG;
    if (!drawAlways && CMediaObjectHelper::OutsideClip(*this, area))
        return S_OK;
    HRESULT result = S_OK;
    if (m_bHasPicture) {
        result = CoAnnotationRasterImage::DrawAnnotation(gc, area, drawAlways, zoom);
    } else {
        CMatrixRestore restore(gc);
        ApplyInteriorDrawingMatrix(gc, &area);
        result = DrawNoPreviewTile(gc, CMediaObjectHelper::Destination(*this, m_boundingRect));
    }
    if (SUCCEEDED(result))
        DrawProgress(gc, zoom);
    return result;
}

void CoAnnotationDownloadImage::DrawProgress(const SDGraphicsContextPtr& gc, float zoom)
{
    CMatrixRestore restore(gc);
    RectF area = m_boundingRect;
    ApplyInteriorDrawingMatrix(gc, &area);
    const float x = m_boundingRect.X;
    const float y = m_boundingRect.Y;
    const float w = m_boundingRect.Width;
    const float h = m_boundingRect.Height;
    const RectF bar(x + 0.1f * w + 0.1f * h + 1.0f, y + 0.8f * h, 0.8f * w - 0.1f * h, 0.1f * h);
    SDPen outline(Color(0x80000000), 2.0f);
    gc->DrawRectangle(&outline, bar);
    DrawProgressIndicator(gc, RectF(x + 0.1f * w - 1.0f, y + 0.8f * h - 1.0f, 0.1f * h, 0.1f * h + 2.0f), zoom,
                          Color(0x80808080));
    float done = 0.0f;
    if (m_progress > 0) {
        done = bar.Width * float(m_progress) / 100.0f;
        FillVertical(gc, RectF(bar.X, bar.Y, done, bar.Height), 0x80808080, 0x80ADFF2F);
    }
    FillVertical(gc, RectF(bar.X + done, bar.Y, bar.Width - done, bar.Height), 0x80808080, 0x80000000);
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationDownloadImage::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long link)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (CAnnotationBase::NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, link);
    const HRESULT hr = SaveImageToXML(mode, writer, -1);
    WriteEndLinkTagIfNeeded(mode, writer, link);
    return hr;
}

HRESULT CoAnnotationDownloadImage::SaveImageToXML(XSAVE mode, IORVELXMLWriter* writer, int)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The common attributes carry the snap hint: written once, it keeps the
    // element well formed.
    CMediaObjectHelper::StartElement(*this, "downloadimage", mode, writer);
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);
    if (m_bHasPicture)
        CMediaObjectHelper::WriteFileReference(writer, m_pTempFileManager, kImagesFolder, m_strToken,
                                               GetPathToTempFile(false));
    else
        writer->WriteTextAttribute("xlink:href", "");
    writer->endElement("downloadimage");
    return S_OK;
}

HRESULT CoAnnotationDownloadImage::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    const HRESULT placed = LoadPlacementFromXML(element);
    if (FAILED(placed))
        return placed;

    CAtlStringA href;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "xlink:href", href)))
        return E_FAIL;
    if (href.IsEmpty()) {
        m_bHasPicture = false;
        return S_OK;
    }
    m_bHasPicture = true;
    RoughlyCheckImageType(COrvelFilePath(MakeWideStringFromUTF8String(href)));
    CMediaFileReference reference(m_pTempFileManager, kImagesFolder, [this](const COrvelFilePath& file) {
        return HandleImageInternallySinceNoTempFileManager(file);
    });
    reference.SetNameHints(CAtlString(), m_strComment);
    const HRESULT hr = reference.ReadReference(href, m_strToken);
    if (FAILED(hr))
        return hr;
    // A refused reference brings no picture: the placeholder shows its box.
    if (hr == S_FALSE)
        m_bHasPicture = false;
    return S_OK;
}
