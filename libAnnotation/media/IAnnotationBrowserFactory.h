// Makes the web views of browser objects. The main window registers the
// application's factory with CAnnotationManipulator::SetBrowserFactory.
#pragma once

#include <boost/shared_ptr.hpp>

class IAnnotationBrowserDelegate;

class IAnnotationBrowserFactory
{
public:
    virtual ~IAnnotationBrowserFactory() {}

    // An empty pointer when no view can be made.
    virtual boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate() = 0;
};
