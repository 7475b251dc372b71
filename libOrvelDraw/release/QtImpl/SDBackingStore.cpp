/*
 * Keeps an off-screen bitmap together with one drawing context that paints on it for the store's
 * whole life. Callers draw through the shared context, and Render or Save then passes the bitmap
 * on. The getters hand out the same objects, not copies, so later painting shows in a bitmap
 * obtained earlier.
 */
#include "SDBackingStore.h"

#include <QPainter>

#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "orvelfileutils.h"

namespace {

// The pixel-format argument is not used by bitmaps.
int const kPremultipliedArgb = 0x200A;
uint32_t const kDeepPink = 0xFFFF1493u;

// A caller may keep the context after the store has gone; its painter then
// keeps the bitmap it paints on, and ends painting before letting it go.
boost::shared_ptr<QPainter> PainterKeepingAlive(boost::shared_ptr<SDBitmap> const& bitmap)
{
    return boost::shared_ptr<QPainter>(new QPainter(bitmap->GetRawDevice()),
                                       [bitmap](QPainter* painter) { delete painter; });
}

} // namespace

SDBackingStore::SDBackingStore(int width, int height, bool transparent)
    : m_width(width), m_height(height), m_transparent(transparent)
{
    m_bitmap.reset(new SDBitmap(width, height, kPremultipliedArgb));
    m_context.reset(new SDGraphicsContext(PainterKeepingAlive(m_bitmap)));
    // Clip and fill reach one unit past the bitmap on the right and bottom.
    RectF const all(0.0f, 0.0f, float(width + 1), float(height + 1));
    m_context->SetClip(all);
    if (!transparent) {
        SDSolidBrush const pink{Color(kDeepPink)};
        m_context->FillRectangle(&pink, all);
    }
}

SDBackingStore::~SDBackingStore()
{
    m_width = 0;
    m_height = 0;
    // The painter must end before its device goes.
    m_context.reset();
    m_bitmap.reset();
}

int SDBackingStore::GetWidth() const
{
    return m_width;
}

int SDBackingStore::GetHeight() const
{
    return m_height;
}

boost::shared_ptr<SDGraphicsContext> SDBackingStore::GetGraphics() const
{
    return m_context;
}

boost::shared_ptr<SDBitmap> SDBackingStore::GetOneTimeReadOnlyBitmap() const
{
    return m_bitmap;
}

// Nothing to give back, since the getter made no copy.
void SDBackingStore::ReleaseOneTimeReadOnlyBitmap() {}

// The store keeps its own reference and goes on painting on the same bitmap.
boost::shared_ptr<SDBitmap> SDBackingStore::Detach() const
{
    return m_bitmap;
}

// Compares the size alone; the float overload also counts the position. In a 100 by 100 store, 60
// wide at x = 50 passes here but fails there.
bool SDBackingStore::CanPaint(int, int, int w, int h) const
{
    return w <= m_width && h <= m_height;
}

bool SDBackingStore::CanPaint(float x, float y, float w, float h) const
{
    return x + w <= float(m_width) && y + h <= float(m_height);
}

HRESULT SDBackingStore::Clear(Color const& color)
{
    SDSolidBrush const brush(color);
    if (color.GetValue() != 0)
        return m_context->FillRectangle(&brush, 0, 0, m_width, m_height);
    // Value 0 is fully transparent, and blending it over the old pixels would leave them as they
    // are; the Clear mode erases them instead. The old mode is put back because holders of the
    // context share this painter.
    QPainter* painter = m_context->Painter();
    if (!painter)
        return E_FAIL;
    QPainter::CompositionMode const saved = painter->compositionMode();
    painter->setCompositionMode(QPainter::CompositionMode_Clear);
    HRESULT const hr = m_context->FillRectangle(&brush, 0, 0, m_width, m_height);
    painter->setCompositionMode(saved);
    return hr;
}

HRESULT SDBackingStore::Render(boost::shared_ptr<SDGraphicsContext> const& target, float x,
                               float y, float w, float h, float sx, float sy, bool whole)
{
    if (!target)
        return E_INVALIDARG;
    // With `whole` set, w and h are ignored, though sx and sy still apply. Casts to int drop
    // fractions: 10.9 becomes 10.
    int const sw = whole ? m_width : int(w);
    int const sh = whole ? m_height : int(h);
    boost::shared_ptr<SDImage> const image = m_bitmap;
    return target->DrawImage(image, int(x), int(y), int(sx), int(sy), sw, sh, SDUnitPixel);
}

void SDBackingStore::Save(wchar_t const* file, wchar_t const* mime)
{
    if (!file)
        return;
    if (!mime)
        mime = OrvelDrawImageHelper::MimeTypeOfPath(COrvelFilePath(file));
    _GUID id;
    // An unknown MIME type leaves id unfilled, so the function must return before using it. The
    // caller is not told whether anything was written.
    if (OrvelDrawImageHelper::GetEncoderClsid(mime, &id) < 0)
        return;
    m_bitmap->Save(CAtlString(file), &id);
}
