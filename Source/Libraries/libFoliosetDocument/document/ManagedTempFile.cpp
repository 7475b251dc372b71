/*
 * Keeps a picture file's description (thumbnail, frame count, delays) apart from its decoded
 * image, so that the image can be flushed while the description stays. The description is made
 * once, on the first call that needs it, from an image already held, else from the header, else
 * from a full decode. GetImage decodes again whenever no image is held. The clock and the decode
 * counter are shared by all instances.
 */
#include "ManagedTempFile.h"

#include <cstring>

#include "AtlTime.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"

namespace {

CManagedTempFile::TickSource tickSource = &GetTickCount;
unsigned long decodes = 0;

} // namespace

void CManagedTempFile::SetTickSource(TickSource source)
{
    // Null puts the system clock back.
    tickSource = source ? source : &GetTickCount;
}

DWORD CManagedTempFile::Now()
{
    return tickSource();
}

unsigned long CManagedTempFile::DecodeCount()
{
    return decodes;
}

CManagedTempFile::CManagedTempFile(const COrvelFilePath& path, const CAtlString& token, bool decodeNow)
    : CManagedTempFile(path, token, decodeNow, path.GetFileChecksum())
{
}

CManagedTempFile::CManagedTempFile(const COrvelFilePath& path, const CAtlString& token, bool decodeNow,
                                   DWORD checksum)
    : m_bDescribed(false), m_bThumbnailPending(false), m_bHasPicture(false), m_nFrames(0),
      m_nFileSize(path.GetFileSize()), m_nCRC(0), m_nLastUse(Now()), m_Path(path), m_strToken(token)
{
    // Clears the dimension up front because Describe leaves it alone when there is no image.
    std::memset(&m_FrameDimension, 0, sizeof(m_FrameDimension));
    // A file that cannot be read has the checksum 0.
    if (m_nFileSize != 0xFFFFFFFF)
        m_nCRC = checksum;
    if (decodeNow) {
        m_Image = Decode();
        Describe(m_Image);
    }
}

namespace {

boost::shared_ptr<SDImage> Usable(const boost::shared_ptr<SDImage>& image)
{
    // An image without width is treated as no image, so the callers need only test for null.
    return image && image->GetWidth() > 0 ? image : boost::shared_ptr<SDImage>();
}

} // namespace

boost::shared_ptr<SDImage> CManagedTempFile::Decode()
{
    // Counted before the load, so failed decodes count too; thumbnails loaded at reduced size do
    // not.
    ++decodes;
    boost::shared_ptr<SDImage> image;
    if (SUCCEEDED(OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(image, m_Path)))
        image = Usable(image);
    // A header that promised a picture the body cannot give.
    if (!image)
        m_bHasPicture = false;
    return image;
}

void CManagedTempFile::Describe(const boost::shared_ptr<SDImage>& image)
{
    // Set even when there is no image, so that DescribeIfNeeded does not decode a broken file
    // again on each query.
    m_bDescribed = true;
    m_bThumbnailPending = false;
    m_bHasPicture = static_cast<bool>(image);
    if (!image)
        return;
    m_Thumbnail = OrvelDrawImageHelper::ScaleImage(80, 60, image);
    m_nFrames = OrvelDrawImageHelper::GetNumberOfFrames(image, &m_FrameDimension);
    OrvelDrawImageHelper::GetFrameDelays(image, m_FrameDelays);
}

bool CManagedTempFile::DescribeFromHeader()
{
    CSize size(0, 0);
    // Nothing has been changed when this fails, and DescribeIfNeeded then falls back to a full
    // decode.
    if (!OrvelDrawImageHelper::ReadStillPictureHeader(m_Path, size))
        return false;
    // What a decoded still picture reports: one frame, no delays, the
    // all-zero dimension.
    m_bDescribed = true;
    m_bThumbnailPending = true;
    m_bHasPicture = true;
    m_nFrames = 1;
    m_FrameDelays.RemoveAll();
    std::memset(&m_FrameDimension, 0, sizeof(m_FrameDimension));
    return true;
}

void CManagedTempFile::DescribeIfNeeded()
{
    // Only the description is kept: the image itself is held by GetImage.
    if (m_bDescribed)
        return;
    // An image already held is used first, which saves reading the file. In the last case the
    // decoded image is released as soon as it has been described.
    if (m_Image)
        Describe(m_Image);
    else if (!DescribeFromHeader())
        Describe(Decode());
}

boost::shared_ptr<SDImage> CManagedTempFile::GetImage()
{
    if (!m_Image) {
        m_Image = Decode();
        // Describing here uses the image just decoded; after a flush the earlier description still
        // holds and is not made again.
        if (!m_bDescribed)
            Describe(m_Image);
    }
    m_nLastUse = Now();
    return m_Image;
}

boost::shared_ptr<SDBitmap> CManagedTempFile::GetThumbnail()
{
    DescribeIfNeeded();
    if (m_bThumbnailPending) {
        // Cleared before the attempt, so a thumbnail that cannot be made is not tried again on
        // every call.
        m_bThumbnailPending = false;
        m_Thumbnail = m_Image ? OrvelDrawImageHelper::ScaleImage(80, 60, m_Image)
                              : OrvelDrawImageHelper::LoadScaledFromFile(m_Path, 80, 60);
    }
    return m_Thumbnail;
}

bool CManagedTempFile::HasPicture()
{
    DescribeIfNeeded();
    return m_bHasPicture;
}

unsigned CManagedTempFile::GetFrameCount()
{
    DescribeIfNeeded();
    return m_nFrames;
}

const CAtlArray<long>& CManagedTempFile::GetFrameDelays()
{
    DescribeIfNeeded();
    return m_FrameDelays;
}

size_t CManagedTempFile::GetDecodedBytes() const
{
    // Multiplied as size_t: a held image of 1920 by 1080 gives 8294400 bytes.
    if (!m_Image)
        return 0;
    // Four bytes a pixel, as the drawing library holds pictures.
    return size_t(m_Image->GetWidth()) * size_t(m_Image->GetHeight()) * 4u;
}

const GUID& CManagedTempFile::GetFrameDimension()
{
    DescribeIfNeeded();
    return m_FrameDimension;
}

unsigned CManagedTempFile::GetNumberOfFrames()
{
    DescribeIfNeeded();
    size_t count = m_FrameDelays.GetCount();
    // Counts delays, not frames as GetFrameCount does: a picture with no stored delays gives 1,
    // one with 12 delays gives 12.
    return count == 0 ? 1u : static_cast<unsigned>(count);
}

long CManagedTempFile::GetFrameDelay(long index)
{
    DescribeIfNeeded();
    // The cast turns a negative index into a huge value, so this one test rejects both ends: with
    // 3 delays, -1 and 3 both give 0.
    if (static_cast<unsigned long>(index) >= m_FrameDelays.GetCount())
        return 0;
    return m_FrameDelays[static_cast<size_t>(index)];
}

void CManagedTempFile::FlushImage()
{
    // Drops only this object's reference; a caller still holding the pointer from GetImage keeps
    // the image alive.
    m_Image.reset();
}

void CManagedTempFile::TakeDecodedImage(const boost::shared_ptr<SDImage>& image)
{
    if (m_Image)
        return;
    // Passes the same width test as Decode, so an unusable image is stored as null.
    m_Image = Usable(image);
    if (!m_bDescribed)
        Describe(m_Image);
    m_nLastUse = Now();
}
