#include "SDGraphicsNullObject.h"

boost::shared_ptr<SDGraphicsContext> SDGraphicsNullObject::nilObject;

SDGraphicsNullObject::SDGraphicsNullObject() = default;

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, RectF const&, float,
                                        float, float, float, eSDUnit, SDImageAttributes*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, RectF, int, int, int,
                                        int, eSDUnit, SDImageAttributes*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, int, int, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, float, float, float,
                                        float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, PointF)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, int, int, int, int,
                                        int, int, eSDUnit)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::GetTransform(boost::shared_ptr<SDMatrix> const&) const
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::MultiplyTransform(boost::shared_ptr<SDMatrix const> const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetTransform(boost::shared_ptr<SDMatrix const> const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::TranslateTransform(float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::ScaleTransform(float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::RotateTransform(float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::ResetTransform()
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetSmoothingMode(eSDSmoothingMode)
{
    return S_OK;
}

eSDSmoothingMode SDGraphicsNullObject::GetSmoothingMode() const
{
    return eSDSmoothingMode(0);
}

HRESULT SDGraphicsNullObject::SetInterpolationMode(eSDInterpolationMode)
{
    return S_OK;
}

eSDTextRenderingHint SDGraphicsNullObject::GetTextRenderingHint() const
{
    return eSDTextRenderingHint(0);
}

HRESULT SDGraphicsNullObject::SetTextRenderingHint(eSDTextRenderingHint)
{
    return S_OK;
}

QPaintDevice* SDGraphicsNullObject::GetHDC()
{
    return nullptr;
}

HRESULT SDGraphicsNullObject::ReleaseHDC(QPaintDevice*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::GetVisibleClipBounds(RectF*) const
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetClip(RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetClip(RectF const&, SDCombineMode)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetClip(boost::shared_ptr<SDGraphicsPath> const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::ResetClip()
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SaveContext()
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::RestoreContext()
{
    return S_OK;
}
