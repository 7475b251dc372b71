// A drawing context that paints into its own off-screen bitmap, for the
// custom-drawn menu items and widgets, which hand the bitmap on as their picture.
#pragma once

#include "SDGraphicsContext.h"

class SDDoubleBufferingGraphicsContext : public SDGraphicsContext
{
public:
    // A transparent bitmap of the given size; the flag is only kept.
    SDDoubleBufferingGraphicsContext(int width, int height, bool flag);
    // Ends painting before the bitmap goes.
    ~SDDoubleBufferingGraphicsContext() override;

    // No window-system bitmap here.
    void* GetHBITMAP();
    // What has been painted so far.
    boost::shared_ptr<SDBitmap> GetBitmap() const;

private:
    SDDoubleBufferingGraphicsContext(boost::shared_ptr<SDBitmap> const& bitmap, bool flag);

    boost::shared_ptr<SDBitmap> m_bitmap;
    [[maybe_unused]] bool m_flag;
};
