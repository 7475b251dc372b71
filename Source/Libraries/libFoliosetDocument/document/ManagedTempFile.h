// One file of the working folder's managed set: who it is (path, token, size,
// CRC-32) and what drawing needs of it (decoded image, thumbnail, frame
// delays). The image can be dropped and decoded again; the rest stays. A file
// registered without decoding (the files of an opened lesson) is decoded
// when drawing first asks for any of it, so opening costs no decoding: a
// still PNG or JPEG is described from its header, and its thumbnail is
// decoded at thumbnail size when first asked for.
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
    // Whether the file gives a picture, known without keeping it decoded;
    // false once a decode has failed.
    bool HasPicture();
    // The frame count the drawing library reports (1 for a still picture).
    unsigned GetFrameCount();
    // The frame delays as the drawing library reports them; empty for a
    // still picture.
    const CAtlArray<long>& GetFrameDelays();
    // Bytes the decoded image holds; 0 when none is held.
    size_t GetDecodedBytes() const;

    // Takes the file's image decoded elsewhere (SDImage::FromFiles) as
    // GetImage would have decoded it; nothing when one is held already.
    void TakeDecodedImage(const boost::shared_ptr<SDImage>& image);

    // The page turn of the manager in which the image was last asked for.
    unsigned GetTurn() const { return m_nTurn; }
    void SetTurn(unsigned turn) { m_nTurn = turn; }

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
    // Files decoded whole by managed files so far (a test's measure).
    static unsigned long DecodeCount();

private:
    // Thumbnail and frames from a decoded image, once.
    void Describe(const boost::shared_ptr<SDImage>& image);
    void DescribeIfNeeded();
    // A still picture described from its header alone; false when the
    // header cannot tell.
    bool DescribeFromHeader();
    boost::shared_ptr<SDImage> Decode();

    bool m_bDescribed;
    // Described from the header: the thumbnail is made when first asked for.
    bool m_bThumbnailPending;
    bool m_bHasPicture;
    unsigned m_nFrames;
    unsigned m_nTurn = 0;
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
