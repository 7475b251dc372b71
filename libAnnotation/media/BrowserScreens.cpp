#include "BrowserScreens.h"

#include <algorithm>

#include "IAnnotationResource.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

namespace {

const wchar_t kFont[] = L"Arial";

void FillGradient(boost::shared_ptr<SDGraphicsContext> const& gc, RectF area, uint32_t top, uint32_t bottom)
{
    SDLinearGradientBrush brush(area, Color(top), Color(bottom), SDLinearGradientModeVertical);
    gc->FillRectangle(&brush, area);
}

} // namespace

void RenderProgressBar(boost::shared_ptr<SDGraphicsContext> const& gc, RectF const& rect, int percent)
{
    if (!gc || percent == 0)
        return;
    const RectF done(rect.X + 4.0f, rect.Y + 5.0f, (rect.Width - 8.0f) * float(percent) / 100.0f,
                     rect.Height - 10.0f);
    FillGradient(gc, done, 0x80D1FF78, 0x805AC824);
}

void RenderRefreshButton(boost::shared_ptr<SDGraphicsContext> const& gc, RectF const& rect, RectF& buttonRect)
{
    if (!gc)
        return;
    const CAtlString text(L"Refresh");
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    SDFont font(CAtlString(kFont), 10.0f, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(SDSFTypeGenericDefault);
    RectF measured;
    gc->MeasureString(text, -1, &font, rect, &format, &measured);
    buttonRect = RectF(rect.X, rect.Y, measured.Width + 24.0f, measured.Height + 6.0f);

    RectF span = buttonRect;
    SDRoundRect shape(buttonRect, 3, true);
    shape.FillIt(gc, boost::shared_ptr<SDBrush>(
                         new SDLinearGradientBrush(span, Color(0xFFA2D17D), Color(0xFF5DA22C),
                                                   SDLinearGradientModeVertical)));
    shape.FrameIt(gc, boost::shared_ptr<SDPen>(new SDPen(Color(0xFF5DA22C), 1.0f)), false);

    SDStringFormat centred(SDSFTypeGenericDefault);
    centred.SetAlignment(SDStringAlignmentCenter);
    centred.SetLineAlignment(SDStringAlignmentCenter);
    SDSolidBrush white(Color(0xFFFFFFFF));
    const float down = (buttonRect.Height - measured.Height - 3.0f) / 2.0f;
    gc->DrawString(text, -1, &font, RectF(buttonRect.X, buttonRect.Y + down, buttonRect.Width, buttonRect.Height),
                   &centred, &white);
}

void RenderOopsScreen(boost::shared_ptr<SDGraphicsContext> const& gc, RectF const& rect, CAtlString const& title,
                      CAtlString const& message, RectF& refreshRect)
{
    if (!gc)
        return;
    gc->SetClip(rect);
    boost::shared_ptr<SDImage> face;
    if (pAnnotationResource_G)
        face = pAnnotationResource_G->GetImage(CAtlString(L"browserOopsFace"));
    const float fw = face ? float(face->GetWidth()) : 0.0f;
    const float fh = face ? float(face->GetHeight()) : 0.0f;

    SDSolidBrush grey(Color(0x80808080));
    gc->FillRectangle(&grey, rect);

    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    SDStringFormat format(SDSFTypeGenericDefault);
    format.SetAlignment(SDStringAlignmentNear);
    SDFont titleFont(CAtlString(kFont), 13.0f, SDFontStyleRegular, SDUnitPoint);
    SDFont messageFont(CAtlString(kFont), 10.0f, SDFontStyleRegular, SDUnitPoint);
    const RectF layout(rect.X, rect.Y, rect.Width - (fw + 15.0f), rect.Height);
    RectF titleBox, messageBox;
    gc->MeasureString(title, -1, &titleFont, layout, &format, &titleBox);
    gc->MeasureString(message, -1, &messageFont, layout, &format, &messageBox);
    const float tw = titleBox.Width;
    const float th = titleBox.Height + 10.0f;
    const float mw = messageBox.Width;
    const float mh = messageBox.Height + 10.0f;

    const float widest = std::max(tw, mw);
    const float x0 = rect.X + (rect.Width - (fw + 60.0f + widest / 2.0f)) / 2.0f;
    const float y0 = rect.Y + (rect.Height - (2.0f * th + mh)) / 2.0f;

    RenderRefreshButton(gc, RectF(x0 + fw + 20.0f, y0 + th + mh, tw, th), refreshRect);
    if (face)
        gc->DrawImage(face, RectF(x0, y0, fw, fh));
    SDSolidBrush black(Color(0xFF000000));
    gc->DrawString(title, -1, &titleFont, RectF(x0 + fw + 20.0f, y0, tw, th), &format, &black);
    // The message box takes the title's width.
    gc->DrawString(message, -1, &messageFont, RectF(x0 + fw + 20.0f, y0 + th, tw, th), &format, &black);
    gc->ResetClip();
}
