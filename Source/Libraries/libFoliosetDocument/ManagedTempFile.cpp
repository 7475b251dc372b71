#include "ManagedTempFile.h"

#include <cstring>

#include "AtlTime.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"

namespace {

CManagedTempFile::TickSource tickSource = &GetTickCount;

} // namespace

void CManagedTempFile::SetTickSource(TickSource source)
{
    tickSource = source ? source : &GetTickCount;
}

DWORD CManagedTempFile::Now()
{
    return tickSource();
}

CManagedTempFile::CManagedTempFile(const COrvelFilePath& path, const CAtlString& token, bool decodeNow)
    : CManagedTempFile(path, token, decodeNow, path.GetFileChecksum())
{
}

CManagedTempFile::CManagedTempFile(const COrvelFilePath& path, const CAtlString& token, bool decodeNow,
                                   DWORD checksum)
    : m_bDescribed(false), m_nFileSize(path.GetFileSize()), m_nCRC(0), m_nLastUse(Now()), m_Path(path),
      m_strToken(token)
{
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
    return image && image->GetWidth() > 0 ? image : boost::shared_ptr<SDImage>();
}

} // namespace

boost::shared_ptr<SDImage> CManagedTempFile::Decode() const
{
    boost::shared_ptr<SDImage> image;
    if (SUCCEEDED(OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(image, m_Path)))
        return Usable(image);
    return boost::shared_ptr<SDImage>();
}

void CManagedTempFile::Describe(const boost::shared_ptr<SDImage>& image)
{
    m_bDescribed = true;
    if (!image)
        return;
    m_Thumbnail = OrvelDrawImageHelper::ScaleImage(80, 60, image);
    OrvelDrawImageHelper::GetNumberOfFrames(image, &m_FrameDimension);
    OrvelDrawImageHelper::GetFrameDelays(image, m_FrameDelays);
}

void CManagedTempFile::DescribeIfNeeded()
{
    // Only the description is kept: the image itself is held by GetImage.
    if (!m_bDescribed)
        Describe(m_Image ? m_Image : Decode());
}

boost::shared_ptr<SDImage> CManagedTempFile::GetImage()
{
    if (!m_Image) {
        m_Image = Decode();
        if (!m_bDescribed)
            Describe(m_Image);
    }
    m_nLastUse = Now();
    return m_Image;
}

boost::shared_ptr<SDBitmap> CManagedTempFile::GetThumbnail()
{
    DescribeIfNeeded();
    return m_Thumbnail;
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
    return count == 0 ? 1u : static_cast<unsigned>(count);
}

long CManagedTempFile::GetFrameDelay(long index)
{
    DescribeIfNeeded();
    if (static_cast<unsigned long>(index) >= m_FrameDelays.GetCount())
        return 0;
    return m_FrameDelays[static_cast<size_t>(index)];
}

void CManagedTempFile::FlushImage()
{
    m_Image.reset();
}

void CManagedTempFile::TakeDecodedImage(const boost::shared_ptr<SDImage>& image)
{
    if (m_Image)
        return;
    m_Image = Usable(image);
    if (!m_bDescribed)
        Describe(m_Image);
    m_nLastUse = Now();
}
