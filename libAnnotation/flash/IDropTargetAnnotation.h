// The drop interface of Flash objects (UUID_IDropTargetAnnotation): a movie
// that accepts drops hears the drag's enter, over, leave and drop, and names
// the folder its own files live in. Points are page points, the zoom the
// page's raw zoom.
#pragma once

#include <cstdint>

#include "ComPtr.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

// The kind of dragged data; the page's layer types give its values.
enum FSK_DRAG_TYPE : int32_t;

class IDropTargetAnnotation : public IUnknown
{
public:
    virtual HRESULT OnDragEnter(FSK_DRAG_TYPE type, tagPOINT const& point, float zoom) = 0;
    virtual HRESULT OnDragOver(tagPOINT const& point, float zoom) = 0;
    virtual HRESULT OnDragLeave() = 0;
    virtual HRESULT OnDragDrop(FSK_DRAG_TYPE type, COrvelFilePathArray const& files, tagPOINT const& point,
                               float zoom) = 0;
    virtual bool SupportsDnDType(FSK_DRAG_TYPE type) = 0;
    virtual bool IsDragAndDropAware() = 0;
    // The movie's temporary folder; left empty when the movie has none.
    virtual void getTempDir(COrvelDirectoryPath* folder) = 0;
};
