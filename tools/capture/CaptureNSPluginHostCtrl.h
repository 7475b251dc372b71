// The capture tool's Flash player host, process side: finds, loads, starts
// and unloads the player plug-in and owns the table of host functions the
// plug-in calls. One control per process, shared by every movie.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "NPAPITypes.h"

class QLibrary;

namespace capture {

class CNSPluginHostCtrl
{
public:
    // The control, made and loaded on first use; each call counts one user,
    // which hands itself back with UnloadPlugin.
    static CNSPluginHostCtrl* Instance();
    // Users counted now (for tests and the containers).
    static int InstanceCount();

    // 0 on success; 6 without a plug-in file, 8 for a library lacking an
    // entry point, else the plug-in's own start-up error.
    NPError LoadPlugin();
    // One user less; the last one shuts the plug-in down and unloads it.
    // Answers 0.
    NPError UnloadPlugin();
    bool IsPluginLoaded() const { return m_loaded; }
    const char* GetMimeType() const { return m_mimeType; }
    const NPPluginFuncs& PluginFuncs() const { return m_pluginFuncs; }

    // Fills the host table once per process: version 16, the stream,
    // memory, value and repaint entries; nothing for scripting.
    static void InitPluginCallbacks();
    static NPNetscapeFuncs& HostFuncs();

    // The 22 places the plug-in is looked for, in order, for a home folder.
    static QStringList pluginSearchPaths(const QString& home);
    // The first of them that exists; empty when none does.
    static QString flashPluginDirectoryPath();

    // The fixed text the host gives as its user agent.
    static const char* const kUserAgent;
    // The host's versions: plug-in API 0.16, browser 0.11. Outside the host
    // table, as the plug-in interface has it; null places are skipped.
    static void NPN_Version(int* pluginMajor, int* pluginMinor, int* netscapeMajor, int* netscapeMinor);

    ~CNSPluginHostCtrl();

private:
    CNSPluginHostCtrl();

    NPPluginFuncs m_pluginFuncs;
    bool m_loaded;
    const char* m_mimeType;
    std::unique_ptr<QLibrary> m_library;
};

} // namespace capture
