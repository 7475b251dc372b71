// The one Flash plug-in host of the process: loads the player plug-in on
// first use, counts its users (containers and their plug-in windows) and
// holds the JavaScript page that stands in for the browser around movies.
#pragma once

#include <memory>

#include <js/TypeDecls.h>

#include "NPAPITypes.h"

class CNPScriptPage;
class NSPluginHostCtrlImpl;

class NSPluginHostCtrl
{
public:
    // Counts one more user; makes the host (and loads the plug-in) when none
    // exists.
    static NSPluginHostCtrl* Instance();
    static int GetCount() { return pInstanceCount; }
    // Counts one user fewer; the last one unloads the plug-in. Answers 0.
    int UnloadPlugin();

    bool IsPluginLoaded() const;
    int InstalledFlashVersion() const;
    const char* GetMimeType() const;
    // A copy of the plug-in's table; entries it left empty are null.
    NPPluginFuncs GetNPPluginFuncs() const;

    // Null when the page could not be set up.
    JSContext* GetGlobalContext() const;
    JSObject* GetGlobalObject() const;

    // Does nothing while users remain; otherwise forgets the singleton and
    // lets the page and the plug-in go.
    ~NSPluginHostCtrl();

    static NSPluginHostCtrl* pInstance;
    static int pInstanceCount;

private:
    NSPluginHostCtrl();

    std::unique_ptr<NSPluginHostCtrlImpl> m_impl;
    std::unique_ptr<CNPScriptPage> m_page;
};
