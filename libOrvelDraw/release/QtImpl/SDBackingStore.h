// An off-screen picture of a fixed size with the context that paints into it:
// the view keeps the page and its overlay in two of them, and page images and
// thumbnails are drawn into one and saved.
#pragma once

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDBackingStore
{
public:
    // An opaque store starts deep pink (0xFFFF1493), so anything left
    // unpainted shows; a transparent one starts fully transparent.
    SDBackingStore(int width, int height, bool transparent);
    SDBackingStore(SDBackingStore const&) = delete;
    SDBackingStore& operator=(SDBackingStore const&) = delete;
    virtual ~SDBackingStore();

    int GetWidth() const;
    int GetHeight() const;
    boost::shared_ptr<SDGraphicsContext> GetGraphics() const;
    boost::shared_ptr<SDBitmap> GetOneTimeReadOnlyBitmap() const;
    void ReleaseOneTimeReadOnlyBitmap();
    // The bitmap; the store keeps it and its context.
    boost::shared_ptr<SDBitmap> Detach() const;

    // Only the size is compared with the store's.
    bool CanPaint(int x, int y, int w, int h) const;
    // The far edges must lie within the store.
    bool CanPaint(float x, float y, float w, float h) const;

    // Fills with the colour (blending when it is translucent); transparent
    // black (0) empties the store instead.
    HRESULT Clear(Color const& color);
    // Copies the part at (sx, sy), of size w by h or the whole store, unscaled
    // to (x, y) on the target; all values truncated to integers.
    HRESULT Render(boost::shared_ptr<SDGraphicsContext> const& target, float x, float y, float w,
                   float h, float sx, float sy, bool whole);
    // Without a MIME type the file's extension chooses the format.
    void Save(wchar_t const* file, wchar_t const* mime);

private:
    boost::shared_ptr<SDBitmap> m_bitmap;
    boost::shared_ptr<SDGraphicsContext> m_context;
    int m_width;
    int m_height;
    [[maybe_unused]] bool m_transparent;
};
