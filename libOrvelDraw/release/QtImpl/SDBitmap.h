// A pixel bitmap held as a QImage: drawing contexts made on it paint into its
// pixels, which can also be read, written and locked directly.
#pragma once

#include "SDImage.h"

class QIcon;
class QImage;
struct HINSTANCE__;

// Where LockBits hands out the bitmap's own pixel memory.
struct SDBitmapData
{
    uint32_t Width;
    uint32_t Height;
    int32_t Stride;
    int32_t PixelFormat;
    void* Scan0;
};

class SDBitmap : public SDImage
{
public:
    // Premultiplied ARGB, every pixel 0 (transparent). The pixel format and
    // the context are not used.
    SDBitmap(int width, int height);
    SDBitmap(int width, int height, int pixelFormat);
    SDBitmap(int width, int height, boost::shared_ptr<SDGraphicsContext> const& context);
    explicit SDBitmap(QPixmap const& pixmap);
    // The icon's 32 by 32 pixmap.
    explicit SDBitmap(QIcon* icon);
    // The format is detected from the contents; a bitmap never deletes its file.
    SDBitmap(CAtlString const& path, bool unused);
    // Nothing is loaded from these: the bitmap is 0 by 0.
    explicit SDBitmap(IStream* stream);
    SDBitmap(HINSTANCE__* instance, wchar_t const* resource);
    ~SDBitmap() override;

    static boost::shared_ptr<SDBitmap> FromPixmap(QPixmap const& pixmap);

    // The extension names the format; a known encoder only stands in for an
    // extension that no image writer knows.
    HRESULT Save(CAtlString const& path, _GUID const* encoder) override;
    HRESULT Save(IStream* stream, _GUID const* encoder) override;
    HRESULT Save(IStream* stream, _GUID const* encoder,
                 SDEncoderParameters const* parameters) override;
    HRESULT SaveAdd(boost::shared_ptr<SDImage> const& image,
                    SDEncoderParameters const* parameters) override;
    HRESULT SaveAdd(SDEncoderParameters const* parameters) override;
    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;
    float GetHorizontalResolution() const override;
    HRESULT GetBounds(RectF* bounds, eSDUnit* unit) const override;
    int GetPixelFormat() const override;
    unsigned int GetFrameDimensionsCount() const override;
    HRESULT GetFrameDimensionsList(_GUID* list, unsigned int count) override;
    unsigned int GetFrameCount(_GUID const* dimension) override;
    HRESULT SelectActiveFrame(_GUID const* dimension, unsigned int index) override;
    unsigned int GetPropertyItemSize(unsigned long id) override;
    HRESULT GetPropertyItem(unsigned long id, unsigned int size,
                            SDPropertyItem* item) override;
    HRESULT RotateFlip(eSDRotateFlipType type) override;
    HRESULT GetRawFormat(_GUID* format) override;
    int GetPaletteSize() override;
    HRESULT GetPalette(SDColorPalette* palette, int size) override;
    // Bitmaps are not cloned: an empty pointer.
    boost::shared_ptr<SDImage> Clone() const override;
    // A new pixmap of the current pixels on every call.
    boost::shared_ptr<QPixmap> GetRawImage() const override;
    QPaintDevice* GetRawDevice() const override;

    // Pixel values are passed as stored (premultiplied for bitmaps made by size).
    virtual HRESULT GetPixel(int x, int y, Color* color) const;
    virtual HRESULT SetPixel(int x, int y, Color const& color);
    virtual HRESULT GetHBITMAP(Color const& background, void** bitmap);
    virtual HRESULT GetHICON(QIcon** icon);
    // Only the whole bitmap can be locked; writes through Scan0 change it at once.
    // The pixels are 32-bit ARGB, not premultiplied (blue, green, red, alpha in
    // memory): a bitmap held in another form (a picture read from a file may
    // be paletted, grey or without alpha) is turned into this one first.
    virtual HRESULT LockBits(RectF const* rect, unsigned int flags, int format,
                             SDBitmapData* data);
    virtual HRESULT UnlockBits(SDBitmapData* data);
    virtual HRESULT SetPalette(SDColorPalette const* palette);

private:
    std::unique_ptr<QImage> m_image;
    mutable boost::shared_ptr<QPixmap> m_rawPixmap;
};
