// What the gesture objects need of the page they stand on: its model (for
// its height), its zoom, the mapping of window pixels to document units and
// the selection of all users. The model and selection calls are those of the
// layers' host, so the whiteboard page answers them once for both.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "SDTypes.h"

class INotePageModel;
class INotePageSelection;

class IGesturePageHost
{
public:
    virtual ~IGesturePageHost() {}

    virtual boost::shared_ptr<INotePageModel> GetNotePageModel() = 0;
    virtual float GetRenderZoom() = 0;
    // A window point in pixels as a point in document units.
    virtual PointF ConvertFromWindowToDocumentCoordinates(const CPoint& window) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() = 0;
};
