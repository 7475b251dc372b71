// The process-wide side of the NPAPI plug-in host: the browser function
// table that the plug-in is given when it is initialised, and the finding,
// loading and starting of the Flash player plug-in.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "NPAPITypes.h"

class QLibrary;

class NSPluginHostCtrlImpl
{
public:
    // Fills the browser table (once per process), clears the plug-in's and
    // loads the plug-in.
    NSPluginHostCtrlImpl();
    ~NSPluginHostCtrlImpl();
    NSPluginHostCtrlImpl(const NSPluginHostCtrlImpl&) = delete;
    NSPluginHostCtrlImpl& operator=(const NSPluginHostCtrlImpl&) = delete;

    // Fills the table once per process: its own size, version 19, the host's
    // functions at their places; the Java, integer-identifier and pop-up
    // entries stay empty.
    static void InitPluginCallbacks();

    // An NPAPI error code: 6 without a plug-in file, 8 for a library that
    // lacks an entry point, or what NP_Initialize answered.
    NPError LoadPlugin();
    // Shuts the plug-in down and lets the library go; answers 0.
    NPError UnloadPlugin();

    // The places a plug-in file is looked for, in order, for the home folder.
    static QStringList pluginSearchPaths(const QString& home);
    // The first of those that exists; a null string when none does.
    static QString flashPluginDirectoryPath();

    bool IsPluginLoaded() const { return m_loaded; }
    int InstalledFlashVersion() const { return m_version; }
    const char* GetMimeType() const { return m_mimeType; }
    const NPPluginFuncs& PluginFuncs() const { return m_pluginFuncs; }

    static NPNetscapeFuncs g_NPNFuncs;

private:
    void ClearPluginFuncs();

    NPPluginFuncs m_pluginFuncs;
    bool m_loaded;
    int m_version;
    std::unique_ptr<QLibrary> m_library;
    const char* m_mimeType;
};
