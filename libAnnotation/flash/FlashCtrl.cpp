/*
 * Stands in for a Flash player by measuring a movie and drawing a placeholder picture, and
 * separately decides by checksum whether a movie wants numeric handwriting. Hooking up reads the
 * stage size and background colour from the movie file, while drawing takes its picture from the
 * shared annotation resources and does not depend on the hook-up. The checksum lookup uses the
 * process-wide set, so its answer depends on the set stored last.
 */
#include "FlashCtrl.h"

#include "IAnnotationResource.h"
#include "SDColorMatrix.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDImageAttributes.h"
#include "bytebuffer.h"
#include "calculatesizeofflashmovie.h"
#include "codecs.h"
#include "stringbuffer.h"

std::set<CAtlString> g_NumericFlashChecksums;

CFakeFlashContainer::CFakeFlashContainer(IFlashAnnotation* owner, int version)
    : m_owner(owner), m_movieSize(0, 0), m_version(version), m_backgroundColor(0xFFFFFF)
{
}

BOOL CFakeFlashContainer::HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize, IAppWindowInformation*,
                                             RectF const&)
{
    // The path is kept even when the movie is then refused; the background colour and movie size
    // change only on success.
    m_moviePath = movie;
    if (!movie.FileExists())
        return FALSE;
    // The caller's size is overwritten before the check, so a refused 9 x 200 stage is still
    // handed back.
    stageSize = CalculateSizeOfFlashMovie(movie);
    if (stageSize.cx <= 9 || stageSize.cy <= 9)
        return FALSE;
    m_backgroundColor = findBKColorOfFlashMovie(movie);
    ResizeInternalFlashControlToScreenPixels(stageSize);
    return TRUE;
}

BOOL CFakeFlashContainer::ResizeInternalFlashControlToScreenPixels(CSize size)
{
    m_movieSize = size;
    return TRUE;
}

void CFakeFlashContainer::DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination,
                                                 RectF, int alpha, bool)
{
    if (!gc || !pAnnotationResource_G)
        return;
    boost::shared_ptr<SDImage> image = pAnnotationResource_G->GetNoFlashImage();
    if (!image)
        return;
    const int width = int(image->GetWidth());
    const int height = int(image->GetHeight());
    // Full opacity needs no colour matrix, so the picture is drawn without attributes.
    if (alpha == 255) {
        gc->DrawImage(image, destination, 0, 0, width, height, SDUnitPixel, nullptr);
        return;
    }
    SDColorMatrix matrix;
    matrix.SetToIdentity();
    matrix.GetMutableRawMatrix()->m[3][3] = float(256 - alpha);
    SDImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    gc->DrawImage(image, destination, 0, 0, width, height, SDUnitPixel, &attributes);
}

void SetFlashNumericHandwritingChecksums(std::set<CAtlString> const& checksums)
{
    g_NumericFlashChecksums = checksums;
}

bool FlashUsesNumericHandwriting(COrvelFilePath const& movie)
{
    Tallix::ByteBuffer bytes;
    try {
        Tallix::StringBuffer path(movie.GetFilePathString());
        bytes.MemoryMap(static_cast<const unsigned short*>(path), false, 0, -1);
    } catch (const Tallix::MemoryMapException&) {
        return false;
    }
    CAtlString digest(Tallix::MD5(static_cast<const unsigned char*>(bytes), 0, bytes.Length));
    // The set orders its strings case-sensitively, so a lookup by key could miss a digest in other
    // letter case; hence the walk.
    for (const CAtlString& checksum : g_NumericFlashChecksums)
        if (digest.CompareNoCase(checksum) == 0)
            return true;
    return false;
}
