// What the browser plug-in library (libWebHostPlugin) gives the main
// program: its one browser manager, returned by the exported C function
// create_plugin_instance. The declaration order is the plug-in's slot order.
#pragma once

#include <boost/shared_ptr.hpp>

class IAnnotationBrowserDelegate;

class IBrowserManager
{
public:
    virtual void InitializePlugin() = 0;
    virtual boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate() = 0;
    virtual ~IBrowserManager() {}
    // Processes pending events of the plug-in; 0 when there is nothing to do.
    virtual int OnIdle() = 0;
};

// The type of the exported create_plugin_instance.
typedef IBrowserManager* (*CreatePluginInstanceFunction)();
