// The whiteboard page as the whiteboard view sees it: made for the current
// page, initialised once, then handed every input, paint and command.
// Its further operations join with the page's parts that define them.
#pragma once

#include <boost/shared_ptr.hpp>

#include "ToolTypes.h"
#include "WinTypes.h"

class CAnnotationCreationLayer;
class CBrowserLayer;
class CPolygonCreationLayer;
class IAppWindowInformation;
class INotePageController;
class INotePageModel;
class INotePageSelection;
class IPageParent;
class IPlatformServices;
class IPointFilterLayer;
class IToolManager;
class SDImage;

class IWhiteboardPage3
{
public:
    virtual ~IWhiteboardPage3() {}

    // Builds the page's layer chain for the page's model and controller.
    virtual HRESULT Initialize(IAppWindowInformation* appWindow, const boost::shared_ptr<IPlatformServices>& services,
                               IPageParent* parent, const boost::shared_ptr<IToolManager>& tools,
                               const boost::shared_ptr<INotePageModel>& model,
                               const boost::shared_ptr<INotePageController>& controller, bool layerFlag) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() = 0;
    // Pages shown side by side are not made this way: always fails.
    virtual HRESULT InitializeMultiplePages(IAppWindowInformation*, const boost::shared_ptr<IPlatformServices>&,
                                            IPageParent*, const boost::shared_ptr<IToolManager>&,
                                            const boost::shared_ptr<INotePageModel>&,
                                            const boost::shared_ptr<INotePageController>&, bool)
    {
        return E_FAIL;
    }
    virtual void SetPinPageAndIcon(bool, const boost::shared_ptr<SDImage>&) {}
    virtual boost::shared_ptr<CAnnotationCreationLayer> GetAnnotationLayer() = 0;
    virtual boost::shared_ptr<CPolygonCreationLayer> GetPolygonLayer() = 0;
    virtual boost::shared_ptr<IPointFilterLayer> GetPointFilterLayer() = 0;
    virtual boost::shared_ptr<CBrowserLayer> GetBrowserLayer() = 0;
};
