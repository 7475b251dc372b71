// A picture of a very full page saved to a file (as SaveToImage saves it),
// drawn a slice at a time so that drawing it never holds the window for
// long: the page's objects as they stand when it begins are drawn a few
// milliseconds at a time into a store of its own, and the file is written
// once the last object is drawn. A page that changes meanwhile, by whatever
// route, is drawn again from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlGeometry.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CNotePageModel;
class SDBackingStore;

class CSlicedPageImage
{
public:
    // The picture SaveToImage(file, maxWidth, maxHeight, flag) saves.
    CSlicedPageImage(boost::shared_ptr<CNotePageModel> page, const COrvelFilePath& file, int maxWidth, int maxHeight,
                     bool flag);
    ~CSlicedPageImage();
    CSlicedPageImage(const CSlicedPageImage&) = delete;
    CSlicedPageImage& operator=(const CSlicedPageImage&) = delete;

    // Draws objects for about that long (at least a few), or begins the
    // picture (its background) when it has not or the page changed; true
    // once the file is written, or the page could not be drawn.
    bool DrawSlice(int ms);
    // The rest drawn now.
    void Finish();
    bool IsDone() const { return m_bDone; }
    // What SaveToImage would answer, once done.
    HRESULT Result() const { return m_Result; }
    // The revision of the page's changes the picture shows, once done.
    uint64_t Revision() const { return m_nRevision; }
    const boost::shared_ptr<CNotePageModel>& Page() const { return m_pPage; }
    const COrvelFilePath& File() const { return m_File; }

private:
    void Begin();
    void End(HRESULT result);

    boost::shared_ptr<CNotePageModel> m_pPage;
    COrvelFilePath m_File;
    int m_nMaxWidth, m_nMaxHeight;
    bool m_bFlag;
    std::unique_ptr<SDBackingStore> m_pStore;
    CRect m_Rect;
    // The page's objects as they were at the start, in drawing order.
    CAnnotationArray m_Objects;
    size_t m_nNext = 0;
    uint64_t m_nRevision = 0;
    bool m_bDone = false;
    HRESULT m_Result = S_OK;
};
