// Moving pictures between files and SDImage objects: loading, saving by MIME
// type or extension, PNG conversion, scaling, thumbnails, file sizes, animation
// frames and delays, colour masks; and a registry of cache clean-up functions.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "orvelfileutils.h"

class IStream;

class OrvelDrawImageHelper
{
public:
    // 1 and the encoder of a known MIME type (exact, case-sensitive); -1 and
    // nothing written for any other text.
    static int GetEncoderClsid(wchar_t const* mimeType, _GUID* id);
    // The MIME type the path's extension names (any case); PNG for the rest.
    static wchar_t const* MimeTypeOfPath(COrvelFilePath const& path);

    // Without a MIME type the path's extension chooses; unknown ones give PNG.
    static HRESULT OrvelDrawImageSave(boost::shared_ptr<SDImage> const& image,
                                      CAtlString const& path, wchar_t const* mimeType);
    static HRESULT OrvelDrawImageSave(boost::shared_ptr<SDImage> const& image, IStream*& stream,
                                      wchar_t const* mimeType);
    // E_FAIL and `image` untouched when the file does not exist.
    static HRESULT OrvelDrawImageLoadfromFile(boost::shared_ptr<SDImage>& image,
                                              COrvelFilePath const& path);
    static bool CreatePNGFromImageFile(COrvelFilePath const& source,
                                       COrvelFilePath const& target);
    // A new bitmap of the given size with the whole image drawn into it;
    // empty for a size below 1 or an empty image.
    static boost::shared_ptr<SDBitmap> ScaleImage(int width, int height,
                                                  boost::shared_ptr<SDImage> const& image);
    // Writes a copy scaled so its longer side meets the box; the other side
    // follows the aspect ratio but is capped at its bound, which stretches.
    // JPEG for .jpg/.jpeg paths, otherwise PNG.
    static bool ShrinkToFile(boost::shared_ptr<SDImage> const& image, COrvelFilePath const& path,
                             int maxWidth, int maxHeight);
    // The file is decoded to measure it: (0, 0) for a file that cannot be
    // read, whatever its header says.
    static CSize GetImageFileSize(COrvelFilePath const& path);
    // The size a still PNG or JPEG names in its header, read without
    // decoding the picture; false for other kinds, unreadable headers and
    // files that do not end as a whole PNG or JPEG does.
    static bool ReadStillPictureHeader(COrvelFilePath const& path, CSize& size);
    // The file decoded straight into a bitmap of this size, stretched, so
    // that a large picture need not be decoded whole for a small copy;
    // empty when it cannot be decoded.
    static boost::shared_ptr<SDBitmap> LoadScaledFromFile(COrvelFilePath const& path, int width, int height);
    // 1 for a bitmap or a still picture, 0 for an empty image or no dimension.
    static unsigned int GetNumberOfFrames(boost::shared_ptr<SDImage> const& image,
                                          _GUID* dimension);
    // One display time per frame in milliseconds, at least 100 each; E_FAIL
    // for a picture that is not animated.
    static HRESULT GetFrameDelays(boost::shared_ptr<SDImage> const& image,
                                  CAtlArray<long>& delays);
    // Pixels near the key colour (each component within the tolerance's)
    // become the opaque key colour, all others transparent white.
    static void SetColorTransparency(SDBitmap* bitmap, Color key, Color tolerance);
};

// Registry of functions that empty the caches of other parts of the program;
// usable during static initialisation.
void InstallOrvelDrawCacheCleanupFunction(void (*function)());
void PerformOrvelDrawCacheCleanup();
