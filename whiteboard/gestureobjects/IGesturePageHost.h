// What the gesture objects need of the page they stand on: its height, its
// zoom, the mapping of window pixels to document units and
// the selection of all users. The whiteboard page provides it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "SDTypes.h"

class INotePageSelection;

class IGesturePageHost
{
public:
    virtual ~IGesturePageHost() {}

    // The height of the page's model in document units.
    virtual int GetPageHeight() = 0;
    virtual float GetRenderZoom() = 0;
    // A window point in pixels as a point in document units.
    virtual PointF ConvertFromWindowToDocumentCoordinates(const CPoint& window) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() = 0;
};
