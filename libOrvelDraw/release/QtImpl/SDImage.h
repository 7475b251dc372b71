// A picture of the drawing library, held as a Qt pixmap; drawing contexts can
// be made on it.
#pragma once

#include <memory>

#include <QPixmap>

#include "SDTypes.h"

class QPaintDevice;

class SDImage
{
public:
    // An empty image, without a pixmap.
    SDImage();
    explicit SDImage(QPixmap const& pixmap);
    SDImage(SDImage const&) = delete;
    SDImage& operator=(SDImage const&) = delete;
    virtual ~SDImage();

    virtual unsigned int GetWidth() const;
    virtual unsigned int GetHeight() const;
    virtual QPixmap* GetRawImage() const;
    // What a drawing context made on this image paints into (null when empty).
    virtual QPaintDevice* GetRawDevice() const;

private:
    std::unique_ptr<QPixmap> m_pixmap;
};
