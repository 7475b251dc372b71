#include "SDImage.h"

SDImage::SDImage() = default;

SDImage::SDImage(QPixmap const& pixmap) : m_pixmap(new QPixmap(pixmap)) {}

SDImage::~SDImage() = default;

unsigned int SDImage::GetWidth() const
{
    return m_pixmap ? unsigned(m_pixmap->width()) : 0u;
}

unsigned int SDImage::GetHeight() const
{
    return m_pixmap ? unsigned(m_pixmap->height()) : 0u;
}

QPixmap* SDImage::GetRawImage() const
{
    return m_pixmap.get();
}

QPaintDevice* SDImage::GetRawDevice() const
{
    return m_pixmap.get();
}
