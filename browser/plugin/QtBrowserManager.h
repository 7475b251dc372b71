// The browser plug-in's one manager, handed to the main program through
// create_plugin_instance: it makes a browser delegate for every web-page
// object and lets the renderers' process objects go a little later.
#pragma once

#include "IBrowserManager.h"

class QObject;

class QtBrowserManager : public IBrowserManager
{
public:
    void InitializePlugin() override {}
    // A new delegate, started by its Initialize.
    boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate() override;
    // Forgets itself as the library's manager.
    ~QtBrowserManager() override;
    // Serves the pending Qt events once; nothing without an application.
    int OnIdle() override;

    void IntegrateEventLoop() {}
    // Deletes the object through the event loop 750 ms from now, unless it
    // has gone by then.
    void deleteObject(QObject* object);

    // The library's manager, made on first demand; what
    // create_plugin_instance hands out.
    static QtBrowserManager* pluginInstance();
};
