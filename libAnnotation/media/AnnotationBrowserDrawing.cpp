// The web-page object's drawing: the page picture (and the object's size
// following it), the frame, the button bar and its layout, the address
// field, the error screen and the loading spinner.
#include "AnnotationBrowser.h"

#include <cmath>
#include <cstdlib>

#include <QPixmap>

#include "BrowserButton.h"
#include "BrowserScreens.h"
#include "ButtonLooks.h"
#include "IAnnotationBrowserDelegate.h"
#include "MatrixRestore.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kPropWidgetFolder = 170;
const float kBarEntryHeight = 28.0f;

struct ButtonSpec {
    const wchar_t* key;
    int iconWidth;
    int iconHeight;
};

} // namespace

void CoAnnotationBrowser::CreateButtons()
{
    m_buttons.clear();
    const ButtonSpec plain[] = {{L"browserBack", 16, 16},
                                {L"browserForward", 16, 16},
                                {L"browserHome", 16, 16},
                                {L"browserDev", 16, 16},
                                {L"browserOnScreenKeyboard", 35, 16},
                                {L"browserFlip", 16, 16}};
    for (const ButtonSpec& spec : plain)
        m_buttons[CAtlString(spec.key)].reset(new BrowserButton(CAtlString(spec.key), spec.iconWidth, spec.iconHeight));
    m_buttons[CAtlString(L"seperator")].reset(new Seperator());
    m_buttons[CAtlString(L"setBrowserHome")].reset(new SetHomeBrowserButton(CAtlString(L"setBrowserHome"), 16, 16));
    m_buttons[CAtlString(L"browserStopGo")].reset(new StopGoBrowserButton(16, 16));
}

void CoAnnotationBrowser::ReCalculateButtonBar(RectF const& page)
{
    const float y = m_bBarOnTop ? page.Y - 34.0f : page.Y + page.Height + 6.0f;
    const float h = kBarEntryHeight;
    auto place = [&](const wchar_t* key, float x, float width) {
        if (boost::shared_ptr<BrowserButton> button = Button(key))
            button->setPosition(x, y, width, h);
    };
    const float developer = m_bDeveloperMode ? page.X + 122.0f : page.X + 93.0f;
    const float keyboard = developer + 38.0f;
    place(L"browserBack", page.X, 28.0f);
    place(L"browserForward", page.X + 29.0f, 28.0f);
    place(L"seperator", page.X + 57.0f, 6.0f);
    place(L"browserHome", page.X + 64.0f, 28.0f);
    place(L"setBrowserHome", page.X + 93.0f, 28.0f);
    place(L"browserDev", developer, 28.0f);
    place(L"browserOnScreenKeyboard", keyboard, 56.0f);
    place(L"browserStopGo", page.X + page.Width - 56.0f, 28.0f);
    place(L"browserFlip", page.X + page.Width - 28.0f, 28.0f);
    if (boost::shared_ptr<BrowserButton> dev = Button(L"browserDev"))
        dev->m_visible = m_bDeveloperMode;
    m_addressUrlRect = RectF(keyboard + 56.0f, y, page.X + page.Width - keyboard - 112.0f, h);
}

void CoAnnotationBrowser::DrawFrame(const SDGraphicsContextPtr& gc, RectF const& page, RectF const& annotation)
{
    const RectF frame(page.X - 8.0f, page.Y - 8.0f, page.Width + 16.0f, page.Height + 16.0f);
    SDRoundRect back(frame, 6, true);
    back.FillIt(gc, boost::shared_ptr<SDBrush>(new SDSolidBrush(
                        Color(m_bBarOnTop ? ButtonLooks::chromeFillWhenOnTopColor : ButtonLooks::chromeFillColor))));
    boost::shared_ptr<SDPen> pen(new SDPen(Color(ButtonLooks::chromeStrokeColor), 1.0f));
    gc->DrawRectangle(pen.get(), page);
    ReCalculateButtonBar(page);
    drawButtonBar(gc, annotation, page);
    const RectF outline = m_bBarOnTop ? RectF(frame.X, frame.Y - 32.0f, frame.Width, frame.Height + 32.0f)
                                      : RectF(frame.X, frame.Y, frame.Width, frame.Height + 32.0f);
    SDRoundRect(outline, 6, true).FrameIt(gc, pen, false);
}

void CoAnnotationBrowser::drawButtonBar(const SDGraphicsContextPtr& gc, RectF const& annotationRect,
                                        RectF const& page)
{
    const float y = m_bBarOnTop ? annotationRect.Y + 1.0f : page.Y + page.Height + 1.0f;
    RectF bar(annotationRect.X + 1.0f, y, annotationRect.Width - 2.0f, 40.0f);
    SDRoundRect shape(bar, m_bBarOnTop ? 6 : 0, m_bBarOnTop ? 0 : 6);
    shape.FillIt(gc, boost::shared_ptr<SDBrush>(new SDLinearGradientBrush(
                         bar, Color(0xFFF0F0F0), Color(0xFFA0A0A0), SDLinearGradientModeVertical)));
    if (m_delegate && !m_delegate->CurrentUrl().empty())
        drawAddressBar(gc);
    for (ButtonMap::const_iterator it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const boost::shared_ptr<BrowserButton>& button = it->second;
        // These two belong to the address field and are drawn with it.
        if (!button->m_visible || button->m_name == L"browserStopGo" || button->m_name == L"browserOnScreenKeyboard")
            continue;
        button->render(gc);
    }
}

void CoAnnotationBrowser::drawAddressBar(const SDGraphicsContextPtr& gc)
{
    boost::shared_ptr<BrowserButton> keyboard = Button(L"browserOnScreenKeyboard");
    boost::shared_ptr<BrowserButton> stopGo = Button(L"browserStopGo");
    if (!keyboard || !stopGo)
        return;
    const RectF k = keyboard->Rect();
    const RectF s = stopGo->Rect();
    RectF field = m_addressUrlRect;
    boost::shared_ptr<SDGraphicsPath> clip(new SDRoundRect(field, 3, true));
    SDRoundRect shape(RectF(k.X, field.Y, k.Width + field.Width + s.Width, field.Height), 3, true);
    shape.FillIt(gc, boost::shared_ptr<SDBrush>(new SDLinearGradientBrush(
                         field, Color(0xB2FFFFFF), Color(0x33FFFFFF), SDLinearGradientModeVertical)));
    gc->SetClip(clip);
    DrawAddress(gc);
    gc->ResetClip();
    stopGo->render(gc);
    keyboard->render(gc);
    boost::shared_ptr<SDPen> pen(new SDPen(Color(0x66000000), 1.0f));
    gc->DrawLine(pen.get(), PointF(s.X, s.Y + 1.0f), PointF(s.X, s.Y + s.Height - 1.0f));
    gc->DrawLine(pen.get(), PointF(k.X + k.Width, k.Y + 1.0f), PointF(k.X + k.Width, k.Y + k.Height - 1.0f));
    shape.FrameIt(gc, pen, false);
}

void CoAnnotationBrowser::DrawAddress(const SDGraphicsContextPtr& gc)
{
    if (!m_bShowAddress || !m_delegate)
        return;
    const CAtlString text = MakeWideStringFromUTF8String(CAtlStringA(m_delegate->CurrentUrl().c_str()));
    if (text.IsEmpty())
        return;
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    SDFont font(CAtlString(L"Arial"), 10.0f, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(SDSFTypeGenericDefault);
    RectF box;
    gc->MeasureString(text, -1, &font, PointF(0.0f, 0.0f), &format, &box);
    const RectF& field = m_addressUrlRect;
    if (m_progress != 0)
        RenderProgressBar(gc, field, m_progress);
    SDSolidBrush black(Color(0xFF000000));
    gc->DrawString(text, -1, &font,
                   RectF(field.X + 4.0f, field.Y + (field.Height - box.Height) / 2.0f, field.Width, field.Height),
                   &format, &black);
}

void CoAnnotationBrowser::TakePagePicture(const boost::shared_ptr<QPixmap>& picture, float zoom)
{
    const float oldWidth = m_preview ? float(m_preview->GetWidth()) : 0.0f;
    const float oldHeight = m_preview ? float(m_preview->GetHeight()) : 0.0f;
    m_preview.reset(new SDBitmap(*picture));
    const float width = float(picture->width());
    const float height = float(picture->height());
    const bool changed = std::fabs(width - oldWidth) > 1.0f || std::fabs(height - oldHeight) > 1.0f;
    const float wantedWidth = m_bChrome ? width + 36.0f : width + 18.0f;
    const float wantedHeight = m_bChrome ? height + 67.0f : height + 18.0f;
    const RectF& r = m_boundingRect;
    if (!changed || (std::abs(int(r.Width - wantedWidth)) <= 1 && std::abs(int(r.Height - wantedHeight)) <= 1))
        return;
    // The resize handle sits off the bounds by the selection margin: it is
    // put where it stands for the wanted bounds, so they come out exactly.
    RectF handle(r.X, r.Y, wantedWidth, wantedHeight);
    AdjustBoundingRectToSelectionRect(handle, zoom);
    AdjustSelectionRectToResizeHandleRect(handle, zoom);
    float factor = 0.0f;
    const RectF sized =
        PositionMoveHandle(zoom, PointF(handle.X + handle.Width, handle.Y + handle.Height), false, &factor);
    // The turned top-left corner stays where it is on the page.
    PointF corner(r.X, r.Y);
    TransformAroundPoint(corner, GetCenter());
    PointF sizedCorner(sized.X, sized.Y);
    TransformAroundPoint(sizedCorner, PointF(sized.X + sized.Width / 2.0f, sized.Y + sized.Height / 2.0f));
    const float left = sized.X + corner.X - sizedCorner.X;
    const float top = sized.Y + corner.Y - sizedCorner.Y;
    // The view keeps its layout size, so its next picture is the same size.
    put_RawPosition(left, top, left + sized.Width, top + sized.Height, false);
}

void CoAnnotationBrowser::DrawLoadingPreview(const SDGraphicsContextPtr& gc, RectF const& annotation)
{
    if (GetAnnotationType() == ANNOTATION_WIDGET && !m_preview) {
        CStringProp folder(kPropWidgetFolder);
        GetProperty(&folder);
        if (!folder.m_value.IsEmpty()) {
            COrvelDirectoryPath path = COrvelDirectoryPath::CreateDirectoryPath(folder.m_value);
            path.AddDirectoryToPath(CAtlString(L"_fs"));
            const COrvelFilePath file = path.CreateFilePath(CAtlString(L"preview.png"));
            if (file.FileExists()) {
                boost::shared_ptr<SDImage> picture = SDImage::FromFile(file.GetFilePathString());
                if (picture && picture->GetWidth() != 0)
                    gc->DrawImage(picture, RectF(float(int(annotation.X - 11.5f)), float(int(annotation.Y - 11.5f)),
                                                 float(picture->GetWidth()), float(picture->GetHeight())));
            }
        }
    }
    DrawProgressIndicator(gc,
                          RectF(annotation.X + (annotation.Width - 60.0f) / 2.0f,
                                annotation.Y + (annotation.Height - 60.0f) / 2.0f, 60.0f, 60.0f),
                          0.0f, Color(0));
}

HRESULT CoAnnotationBrowser::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool thumbnail, float zoom)
{
    if (!gc)
        return S_OK;
    CMatrixRestore restore(gc);
    ApplyInteriorDrawingMatrix(gc, &rect);
    const RectF page = BrowserRect();
    if (m_delegate && !m_delegate->ShouldShowOopsScreen() && !m_bLoading && !thumbnail && !m_bResizing) {
        boost::shared_ptr<QPixmap> picture = m_delegate->Render(page, false, zoom, true);
        if (picture && !picture->isNull())
            TakePagePicture(picture, zoom);
    }
    // The page picture may have resized the object.
    const RectF browser = BrowserRect();
    const RectF annotation = AnnotationRect();
    if (m_bChrome && !gc->IsPDF() && !gc->IsPrint() && m_bBarVisible)
        DrawFrame(gc, browser, annotation);
    if (m_delegate && m_delegate->ShouldShowOopsScreen()) {
        RenderOopsScreen(gc, browser, CAtlString(L"Oops, something went wrong."), CAtlString(L"To continue, press"),
                         m_refreshButtonRect);
        return S_OK;
    }
    if (m_preview) {
        if (m_bApplyMask)
            DrawImageWithColorMask(gc, m_preview, long(m_transparentColor), browser);
        else
            DrawTransparentImage(gc, m_preview, 255 - m_alpha, browser);
    }
    if (m_bLoading)
        DrawLoadingPreview(gc, annotation);
    return S_OK;
}
