// A picture of the drawing library, held as a Qt pixmap and usually loaded
// from a file (animated GIF frames included); drawing contexts can be made on it.
#pragma once

#include <memory>
#include <vector>

#include <QPixmap>

#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"

class QImage;
class QImageReader;
class QPaintDevice;
class QTransform;
class IStream;
class SDImageAttributes;
struct SDEncoderParameters;
struct SDColorPalette;

// Encoder identifiers: 13 zero bytes followed by the format's three letters.
extern const _GUID CLSID_ImagePNG;
extern const _GUID CLSID_ImageBMP;
extern const _GUID CLSID_ImageJPG;
extern const _GUID CLSID_ImageGIF;
extern const _GUID CLSID_ImageTIF;

// The one property images answer: the delays of an animation's frames.
const unsigned long SDPropertyTagFrameDelay = 0x5100;

struct SDPropertyItem
{
    uint32_t id;
    uint32_t length;
    uint16_t type;
    void* value;
};

class SDImage
{
public:
    // An empty image, without a pixmap: the base of a bitmap.
    SDImage();
    explicit SDImage(QPixmap const& pixmap);
    // A file that cannot be read gives a 0 by 0 picture and frame count 0.
    SDImage(CAtlString const& path, bool deleteFileWhenDestroyed);
    SDImage(SDImage const&) = delete;
    SDImage& operator=(SDImage const&) = delete;
    virtual ~SDImage();

    static boost::shared_ptr<SDImage> FromFile(CAtlString const& path);
    // The same for several files, decoded side by side: one image for each
    // path, in order. Called on the GUI thread, like FromFile.
    static std::vector<boost::shared_ptr<SDImage>> FromFiles(std::vector<CAtlString> const& paths);

    // A null encoder writes the format the extension names.
    virtual HRESULT Save(CAtlString const& path, _GUID const* encoder);
    virtual HRESULT Save(IStream* stream, _GUID const* encoder);
    virtual HRESULT Save(IStream* stream, _GUID const* encoder,
                         SDEncoderParameters const* parameters);
    // Always JPEG; the quality argument is not used.
    virtual HRESULT ReduceResolutionAndSave(CAtlString const& path, int quality);
    virtual HRESULT SaveAdd(boost::shared_ptr<SDImage> const& image,
                            SDEncoderParameters const* parameters);
    virtual HRESULT SaveAdd(SDEncoderParameters const* parameters);
    virtual unsigned int GetWidth() const;
    virtual unsigned int GetHeight() const;
    virtual float GetHorizontalResolution() const;
    virtual HRESULT GetBounds(RectF* bounds, eSDUnit* unit) const;
    virtual int GetPixelFormat() const;
    virtual unsigned int GetFrameDimensionsCount() const;
    virtual HRESULT GetFrameDimensionsList(_GUID* list, unsigned int count);
    virtual unsigned int GetFrameCount(_GUID const* dimension);
    // Makes that frame the one drawn and saved; asking for the frame shown
    // again keeps it. One past the last frame is accepted and changes nothing.
    virtual HRESULT SelectActiveFrame(_GUID const* dimension, unsigned int index);
    virtual unsigned int GetPropertyItemSize(unsigned long id);
    // The frame delays in hundredths of a second, in a new int32_t array
    // that the caller frees with delete[].
    virtual HRESULT GetPropertyItem(unsigned long id, unsigned int size,
                                    SDPropertyItem* item);
    virtual HRESULT RotateFlip(eSDRotateFlipType type);
    virtual HRESULT GetRawFormat(_GUID* format);
    virtual int GetPaletteSize();
    virtual HRESULT GetPalette(SDColorPalette* palette, int size);
    virtual boost::shared_ptr<SDImage> Clone() const;
    // Shared with the caller, so it stays valid however long the caller keeps it.
    virtual boost::shared_ptr<QPixmap> GetRawImage() const;
    // What a drawing context made on this image paints into (null when empty).
    virtual QPaintDevice* GetRawDevice() const;

    void SetFrameCount(CAtlString const& path);
    // The left-right mirrored copy, made on the first call and kept.
    boost::shared_ptr<SDImage> GetFlipImage();

private:
    // The file's frame count, reader and first frame: safe on any thread.
    QImage ReadFile(CAtlString const& path);
    void TakeFirstFrame(QImage first);

    boost::shared_ptr<QPixmap> m_pixmap;
    int m_frameCount;
    // The frame the reader read last (-1 before any).
    int m_activeFrame;
    std::vector<int32_t> m_frameDelays;
    std::unique_ptr<QImageReader> m_reader;
    CAtlString m_temporaryFile;
    boost::shared_ptr<SDImage> m_flipImage;
};

// Draws the image into target with its alpha scaled by (255 - transparency) / 255.
void DrawTransparentImage(boost::shared_ptr<SDGraphicsContext> const& context,
                          boost::shared_ptr<SDImage> const& image, long transparency,
                          RectF const& target);
// Draws the bitmap scaled into target with every pixel of the colour
// (a COLORREF, 0x00BBGGRR) left out, so that the page shows through.
void DrawImageWithColorMask(boost::shared_ptr<SDGraphicsContext> const& context,
                            boost::shared_ptr<SDBitmap> const& bitmap, long colour,
                            RectF const& target);
// Whether the colour mask keeps a pixel (0xAARRGGBB): it is not fully
// transparent and its colour is not the mask colour (0x00BBGGRR).
bool ColorMaskKeepsPixel(uint32_t pixel, long colour);

// Shared by images and bitmaps: the Qt format name an encoder identifier
// stands for, or null for an identifier that names none.
char const* SDImageFormatOfEncoder(_GUID const& encoder);
// Where the file name's extension dot stands in the path, or -1 when the
// file name has none (a dot in a folder's name, "/home/j.smith", is no
// extension).
int SDExtensionDotOfPath(CAtlString const& path);
// The file name's text after its last '.', upper-cased; empty when the file
// name has no '.'.
QByteArray SDImageFormatOfPath(CAtlString const& path);
// The transform RotateFlip applies to a picture of the given width; false
// when the type leaves the picture as it is.
bool SDRotateFlipTransform(eSDRotateFlipType type, int width, QTransform* out);
