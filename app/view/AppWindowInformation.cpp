/*
 * Forwards questions about zoom and coordinates to the whiteboard view and the parent widget, and
 * gathers objects for a drag. The image, text and link creators take the temp file manager of the
 * current document, make their objects with it and append them to the view's m_dragBasket.
 * StartDragAndDrop hands that basket to the current page and then empties it, so the creators have
 * to run before it. Both stored pointers are plain ones that are used unchecked and not deleted
 * here.
 */
#include "AppWindowInformation.h"

#include <QWidget>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "IFoliosetDocument.h"
#include "ITempFileManager.h"
#include "IWhiteboardPage3.h"
#include "TextSpans.h"
#include "annotationhelper.h"
#include "TextSpansLinux.h"
#include "WhiteBoardView.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kAddOnUrlProperty = static_cast<PROPERTYID>(173);

CAtlString Wide(const std::string& text)
{
    // Passing c_str() means that text after an embedded null character is lost.
    return MakeWideStringFromUTF8String(CAtlStringA(text.c_str()));
}

void PutLink(IAnnotation4Base* object, const std::string& link)
{
    // With an empty link the property is not written at all, rather than written as an empty
    // string.
    if (object && !link.empty())
        object->PutProperty(CStringProp(kAddOnUrlProperty, Wide(link)));
}

} // namespace

CAppWindowInformation::CAppWindowInformation(QWidget* parentWindow, CWhiteBoardView* view)
    : m_parentWindow(parentWindow), m_view(view)
{
}

float CAppWindowInformation::GetRenderZoom()
{
    boost::shared_ptr<IWhiteboardPage3> page = m_view->currentPage();
    // Without a current page the zoom is 1, so callers still get a usable factor.
    return page ? page->GetRawZoom() : 1.0f;
}

float CAppWindowInformation::GetRawZoom()
{
    return GetRenderZoom();
}

QWidget* CAppWindowInformation::GetParentWindow()
{
    return m_parentWindow;
}

std::string CAppWindowInformation::GetTranslatedString(const std::string& text)
{
    return text;
}

PointF CAppWindowInformation::ConvertFromDocumentToScreenCoordinates(PointF point)
{
    const PointF window = m_view->ConvertFromActiveDocumentToWindowCoordinates(point);
    // The view answers in window coordinates and mapToGlobal adds the place of the parent widget
    // on the screen. The casts cut towards zero: 10.9 becomes 10.
    const QPoint screen =
        m_parentWindow->mapToGlobal(QPoint(static_cast<int>(window.X), static_cast<int>(window.Y)));
    return PointF(static_cast<float>(screen.x()), static_cast<float>(screen.y()));
}

PointF CAppWindowInformation::ConvertFromDocumentToDeviceCoordinates(PointF point)
{
    // Here the fraction is dropped before the conversion, so 10.9 is converted as 10.
    const CPoint device =
        m_view->ConvertFromDocumentToDeviceCoordinates(CPoint(static_cast<int>(point.X), static_cast<int>(point.Y)));
    return PointF(static_cast<float>(device.x), static_cast<float>(device.y));
}

CRect CAppWindowInformation::ConvertDocumentRectToDeviceRect(CRect rect)
{
    return m_view->ConvertDocumentRectToDeviceRect(rect);
}

// --- Objects for a drag ---------------------------------------------------------------

namespace {

ITempFileManager* WorkingFolder(CWhiteBoardView* view)
{
    const boost::shared_ptr<CFoliosetContext>& context = view->currentContext();
    // Null without a context or document; the creators below then add nothing.
    return context && context->m_pDocument ? context->m_pDocument->GetTempFileManager() : nullptr;
}

} // namespace

void CAppWindowInformation::CreateImageAnnotation(const std::string& file, const std::string& link)
{
    ITempFileManager* folder = WorkingFolder(m_view);
    if (!folder)
        return;
    COrvelFilePathArray paths;
    paths.Add(COrvelFilePath(Wide(file)));
    CAnnotationArray& basket = m_view->m_dragBasket;
    // Earlier calls may have left objects in the basket. With 2 there and 3 added, only indexes 2
    // to 4 get this link.
    const size_t before = basket.GetCount();
    folder->CreateAnnotationsOnFiles(paths, basket);
    for (size_t i = before; i < basket.GetCount(); ++i)
        PutLink(basket[i], link);
}

void CAppWindowInformation::CreateTextAnnotation(const std::string& text, const std::string& font, float size,
                                                 const std::string& link)
{
    ITempFileManager* folder = WorkingFolder(m_view);
    if (!folder)
        return;
    CFontInfo info;
    info.m_strFace = Wide(font);
    info.m_fSize = size;
    CComPtr<IAnnotation4Base> object = CTextHelper::CreateTextAnnotation(Wide(text), &info, folder, 800, 400, true);
    if (!object)
        return;
    PutLink(object, link);
    m_view->m_dragBasket.Add(object);
}

void CAppWindowInformation::CreateTextAnnotationForLinks(const std::vector<std::string>& links)
{
    ITempFileManager* folder = WorkingFolder(m_view);
    if (!folder)
        return;
    for (const std::string& link : links) {
        const CAtlString text = Wide(link);
        CComPtr<IAnnotation4Base> object;
        // A link whose object can't be made is skipped, and the rest still reach the basket.
        if (CAnnotationManipulator::CreateTextAnnotationForLink(text, text, folder, &object, 20) < 0 || !object)
            continue;
        PutLink(object, link);
        m_view->m_dragBasket.Add(object);
    }
}

void CAppWindowInformation::StartDragAndDrop()
{
    if (boost::shared_ptr<IWhiteboardPage3> page = m_view->currentPage()) {
        // No drag position is known here: the page's browser layer places the
        // objects by its own pointer.
        page->StartBrowserDragAndDrop(m_view->m_dragBasket, CPoint(0, 0));
    }
    // Emptied even when there was no page, so that these objects don't turn up in the next drag.
    m_view->m_dragBasket.RemoveAll();
}
