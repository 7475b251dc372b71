// One file of the working folder's managed set: who it is (path, token, size,
// CRC-32) and what drawing needs of it (decoded image, thumbnail, frame
// delays). The image can be dropped and decoded again; the rest stays. A file
// registered without decoding (the files of an opened lesson) is decoded
// when drawing first asks for any of it, so opening costs no decoding.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class SDBitmap;
class SDImage;

class CManagedTempFile
{
public:
    CManagedTempFile(const COrvelFilePath& path, const CAtlString& token, bool decodeNow = true);
    // The same with the file's checksum taken already (GetFileChecksum).
    CManagedTempFile(const COrvelFilePath& path, const CAtlString& token, bool decodeNow, DWORD checksum);

    // Refreshes the last use; decodes the file again after a flush.
    boost::shared_ptr<SDImage> GetImage();
    boost::shared_ptr<SDBitmap> GetThumbnail();
    // The number of stored frame delays, at least 1.
    unsigned GetNumberOfFrames();
    // The stored delay of a frame; 0 outside the stored delays (a still
    // image reports one frame but stores no delay).
    long GetFrameDelay(long index);
    void FlushImage();
    // Takes the file's image decoded elsewhere (SDImage::FromFiles) as
    // GetImage would have decoded it; nothing when one is held already.
    void TakeDecodedImage(const boost::shared_ptr<SDImage>& image);

    bool IsImageLoaded() const { return static_cast<bool>(m_Image); }
    DWORD GetFileSize() const { return m_nFileSize; }
    DWORD GetCRC() const { return m_nCRC; }
    DWORD GetLastUse() const { return m_nLastUse; }
    const COrvelFilePath& GetPath() const { return m_Path; }
    const CAtlString& GetToken() const { return m_strToken; }
    const GUID& GetFrameDimension();

    // Milliseconds of a wrapping 32-bit clock; tests replace the clock.
    typedef DWORD (*TickSource)();
    static void SetTickSource(TickSource source);
    static DWORD Now();

private:
    // Thumbnail and frames from a decoded image, once.
    void Describe(const boost::shared_ptr<SDImage>& image);
    void DescribeIfNeeded();
    boost::shared_ptr<SDImage> Decode() const;

    bool m_bDescribed;
    DWORD m_nFileSize;
    DWORD m_nCRC;
    DWORD m_nLastUse;
    COrvelFilePath m_Path;
    CAtlArray<long> m_FrameDelays;
    GUID m_FrameDimension;
    boost::shared_ptr<SDImage> m_Image;
    boost::shared_ptr<SDBitmap> m_Thumbnail;
    CAtlString m_strToken;
};

typedef boost::shared_ptr<CManagedTempFile> CManagedTempFilePtr;
static const CManagedTempFilePtr NULL_MANAGED_TEMP_FILE;
