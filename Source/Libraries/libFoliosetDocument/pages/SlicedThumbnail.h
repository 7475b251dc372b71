// The small thumbnail of a very full page drawn a slice at a time, so that
// drawing it never holds the window for long: the page's objects as they
// stand when it begins are drawn a few milliseconds at a time between
// turns of the event loop, into a bitmap of its own, and the page takes
// that bitmap as its thumbnail once the last object is drawn. The bitmap
// is the one SynchronizeThumbnailBitmap draws at once; a page that changes
// meanwhile, by whatever route, is drawn again from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"

class CNotePageModel;
class SDBitmap;
class SDGraphicsContext;

class CSlicedThumbnail
{
public:
    explicit CSlicedThumbnail(boost::shared_ptr<CNotePageModel> page);
    ~CSlicedThumbnail();
    CSlicedThumbnail(const CSlicedThumbnail&) = delete;
    CSlicedThumbnail& operator=(const CSlicedThumbnail&) = delete;

    // Draws objects for about that long (at least one); true once the page
    // has its new thumbnail.
    bool DrawSlice(int ms);
    bool IsDone() const { return m_bDone; }
    const boost::shared_ptr<CNotePageModel>& Page() const { return m_pPage; }

private:
    void Begin();

    boost::shared_ptr<CNotePageModel> m_pPage;
    boost::shared_ptr<SDBitmap> m_pBitmap;
    boost::shared_ptr<SDGraphicsContext> m_pContext;
    // The page's foreground as it was at the start, in drawing order.
    std::vector<ANNOTATION_ID> m_Objects;
    size_t m_nNext = 0;
    // The page's revision the slices are drawn from.
    uint64_t m_nRevision = 0;
    bool m_bDone = false;
};
