// The shared context that draws nothing: handed to code that needs a context
// outside painting (pointer and mouse input handling).
#pragma once

#include "SDGraphicsContext.h"

class SDGraphicsNullObject : public SDGraphicsContext
{
public:
    SDGraphicsNullObject();

    // The one instance, made on first request by SDGraphicsContext::GetNullObject.
    static boost::shared_ptr<SDGraphicsContext> nilObject;

    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst, float srcX,
                      float srcY, float srcWidth, float srcHeight, eSDUnit unit,
                      SDImageAttributes* attributes) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF dst, int srcX, int srcY,
                      int srcWidth, int srcHeight, eSDUnit unit,
                      SDImageAttributes* attributes) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y, int width,
                      int height) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, float x, float y, float width,
                      float height) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, PointF point) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y, int srcX,
                      int srcY, int srcWidth, int srcHeight, eSDUnit unit) override;

    HRESULT GetTransform(boost::shared_ptr<SDMatrix> const& matrix) const override;
    HRESULT MultiplyTransform(boost::shared_ptr<SDMatrix const> const& matrix) override;
    HRESULT SetTransform(boost::shared_ptr<SDMatrix const> const& matrix) override;
    HRESULT TranslateTransform(float dx, float dy) override;
    HRESULT ScaleTransform(float sx, float sy) override;
    HRESULT RotateTransform(float degrees) override;
    HRESULT ResetTransform() override;

    HRESULT SetSmoothingMode(eSDSmoothingMode mode) override;
    eSDSmoothingMode GetSmoothingMode() const override;
    HRESULT SetInterpolationMode(eSDInterpolationMode mode) override;
    eSDTextRenderingHint GetTextRenderingHint() const override;
    HRESULT SetTextRenderingHint(eSDTextRenderingHint hint) override;

    QPaintDevice* GetHDC() override;
    HRESULT ReleaseHDC(QPaintDevice* device) override;

    HRESULT GetVisibleClipBounds(RectF* out) const override;
    HRESULT SetClip(RectF const& rect) override;
    HRESULT SetClip(RectF const& rect, SDCombineMode mode) override;
    HRESULT SetClip(boost::shared_ptr<SDGraphicsPath> const& path) override;
    HRESULT ResetClip() override;

    HRESULT SaveContext() override;
    HRESULT RestoreContext() override;
};
