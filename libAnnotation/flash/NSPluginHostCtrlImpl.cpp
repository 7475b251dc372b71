/*
 * Finds the Flash player's library, starts it and keeps the function table it fills in.
 * Construction fills the browser's table, clears the plug-in's and then loads: the first existing
 * file on the search list, NP_Initialize with both tables, then the check for the MIME entry. A
 * failure during construction leaves m_loaded false and the plug-in's table without entries, so
 * users can test an entry for null instead of asking for the state. Unloading calls NP_Shutdown,
 * drops the library and clears the table again.
 */
#include "NSPluginHostCtrlImpl.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>

#include "NPBrowserFunctions.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>

namespace {

// The minor version of the interface that the table offers.
const uint16_t kNPVersion = 19;
// The player's major version once it has started; this host speaks to no
// other.
const int kLoadedFlashVersion = 9;
const char kFlashMimeType[] = "application/x-shockwave-flash";

typedef void (*GtkInitFunc)(int* argc, char*** argv);

} // namespace

NPNetscapeFuncs NSPluginHostCtrlImpl::g_NPNFuncs;

void NSPluginHostCtrlImpl::InitPluginCallbacks()
{
    static bool filled = false;
    // A second host finds the table filled and uses it as it is.
    if (filled)
        return;
    filled = true;
    NPNetscapeFuncs& table = g_NPNFuncs;
    // Zeroed first, so that an entry not assigned below is null and the plug-in can see that it is
    // not offered.
    std::memset(&table, 0, sizeof table);
    table.size = sizeof(NPNetscapeFuncs);
    table.version = kNPVersion;
    table.geturl = NPN_GetURL;
    table.posturl = NPN_PostURL;
    table.requestread = NPN_RequestRead;
    table.newstream = NPN_NewStream;
    table.write = NPN_Write;
    table.destroystream = NPN_DestroyStream;
    table.status = NPN_Status;
    table.uagent = NPN_UserAgent;
    table.memalloc = NPN_MemAlloc;
    table.memfree = NPN_MemFree;
    table.memflush = NPN_MemFlush;
    table.reloadplugins = NPN_ReloadPlugins;
    table.geturlnotify = NPN_GetURLNotify;
    table.posturlnotify = NPN_PostURLNotify;
    table.getvalue = NPN_GetValue;
    table.setvalue = NPN_SetValue;
    table.invalidaterect = NPN_InvalidateRect;
    table.invalidateregion = NPN_InvalidateRegion;
    table.forceredraw = NPN_ForceRedraw;
    table.getstringidentifier = NPN_GetStringIdentifier;
    table.getstringidentifiers = NPN_GetStringIdentifiers;
    table.utf8fromidentifier = NPN_UTF8FromIdentifier;
    table.createobject = NPN_CreateObject;
    table.retainobject = NPN_RetainObject;
    table.releaseobject = NPN_ReleaseObject;
    table.invoke = NPN_Invoke;
    table.invokeDefault = NPN_InvokeDefault;
    table.evaluate = NPN_Evaluate;
    table.getproperty = NPN_GetProperty;
    table.setproperty = NPN_SetProperty;
    table.removeproperty = NPN_RemoveProperty;
    table.hasproperty = NPN_HasProperty;
    table.hasmethod = NPN_HasMethod;
    table.releasevariantvalue = NPN_ReleaseVariantValue;
    table.setexception = NPN_SetException;
}

NSPluginHostCtrlImpl::NSPluginHostCtrlImpl() : m_loaded(false), m_version(0), m_mimeType(nullptr)
{
    // LoadPlugin hands g_NPNFuncs to the plug-in, so the table has to be filled before.
    InitPluginCallbacks();
    ClearPluginFuncs();
    LoadPlugin();
}

NSPluginHostCtrlImpl::~NSPluginHostCtrlImpl()
{
    UnloadPlugin();
}

void NSPluginHostCtrlImpl::ClearPluginFuncs()
{
    std::memset(&m_pluginFuncs, 0, sizeof m_pluginFuncs);
    // The size is set even in an empty table, since NP_Initialize receives it and a plug-in can
    // tell from it how much room there is.
    m_pluginFuncs.size = sizeof(NPPluginFuncs);
}

QStringList NSPluginHostCtrlImpl::pluginSearchPaths(const QString& home)
{
    // The home folder's entries come first, so a user's own copy wins over a system one.
    return QStringList{home + "/.mozilla/plugins/libflashplayer.so",
                       home + "/.netscape/plugins/libflashplayer.so",
                       "/usr/lib/browser/plugins/libflashplayer.so",
                       "/etc/alternatives/firefox-flashplugin",
                       "/usr/local/lib/mozilla/plugins/libflashplayer.so",
                       "/usr/lib/firefox/plugins/libflashplayer.so",
                       "/usr/lib64/browser-plugins/libflashplayer.so",
                       "/usr/lib/mozilla/plugins/libflashplayer.so",
                       "/usr/local/netscape/plugins/libflashplayer.so",
                       "/opt/mozilla/plugins/libflashplayer.so",
                       "/opt/mozilla/lib/plugins/libflashplayer.so",
                       "/opt/netscape/plugins/libflashplayer.so",
                       "/opt/netscape/communicator/plugins/libflashplayer.so",
                       "/usr/lib/netscape/plugins/libflashplayer.so",
                       "/usr/lib/netscape/plugins-libc5/libflashplayer.so",
                       "/usr/lib/netscape/plugins-libc6/libflashplayer.so",
                       "/usr/lib64/netscape/plugins/libflashplayer.so",
                       "/usr/lib64/mozilla/plugins/libflashplayer.so",
                       "/usr/lib/flashplugin-nonfree/libflashplayer.so",
                       "/etc/alternatives/mozilla-flashplugin",
                       "/etc/alternatives/midbrowser-flashplugin",
                       "/etc/alternatives/xulrunner-flashplugin",
                       "/usr/lib/browser-plugins/libflashplayer.so"};
}

QString NSPluginHostCtrlImpl::flashPluginDirectoryPath()
{
    // The answer is the path of the library file itself, not of its folder. exists() follows
    // links, so a link under /etc/alternatives that points nowhere is passed over.
    for (const QString& path : pluginSearchPaths(QDir::homePath()))
        if (QFileInfo::exists(path))
            return path;
    return QString();
}

NPError NSPluginHostCtrlImpl::LoadPlugin()
{
    const QString path = flashPluginDirectoryPath();
    if (path.isNull()) {
        m_loaded = false;
        m_version = 0;
        return NPERR_INVALID_PLUGIN_ERROR;
    }
    m_library.reset(new QLibrary(path));
    m_library->load();
    NP_InitializeFunc initialize = reinterpret_cast<NP_InitializeFunc>(m_library->resolve("NP_Initialize"));
    // Also reached when load() failed, because resolve() then finds nothing.
    if (!initialize) {
        m_loaded = false;
        m_library.reset();
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    }
    // The plug-in brings its own toolkit; its start-up must not meet our X
    // error handlers.
    if (GtkInitFunc gtkInit = reinterpret_cast<GtkInitFunc>(m_library->resolve("gtk_init"))) {
        // Null installs Xlib's default handler and returns the one in place, which is put back
        // after gtk_init.
        XErrorHandler errorHandler = XSetErrorHandler(nullptr);
        XIOErrorHandler ioErrorHandler = XSetIOErrorHandler(nullptr);
        gtkInit(nullptr, nullptr);
        XSetErrorHandler(errorHandler);
        XSetIOErrorHandler(ioErrorHandler);
    }
    // On Unix this one call takes both tables: the plug-in reads the browser's and writes its own
    // entries into the other.
    const NPError result = initialize(&g_NPNFuncs, &m_pluginFuncs);
    if (result != NPERR_NO_ERROR) {
        // Nothing of a plug-in that did not start may be called.
        ClearPluginFuncs();
        m_loaded = false;
        return result;
    }
    // Only the presence of the entry is tested. It is not called, and the MIME type below is a
    // constant.
    if (!m_library->resolve("NP_GetMIMEDescription")) {
        ClearPluginFuncs();
        m_loaded = false;
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    }
    m_mimeType = kFlashMimeType;
    // Not asked of the plug-in: a started player counts as 9, which CreateFlashCtrl accepts as the
    // oldest version it plays.
    m_version = kLoadedFlashVersion;
    m_loaded = true;
    return NPERR_NO_ERROR;
}

NPError NSPluginHostCtrlImpl::UnloadPlugin()
{
    if (m_library) {
        // NP_Shutdown lies in the library, so it runs before unload(). With m_library empty a
        // further call skips both, as when the destructor follows an earlier unload.
        if (NP_ShutdownFunc shutdown = reinterpret_cast<NP_ShutdownFunc>(m_library->resolve("NP_Shutdown")))
            shutdown();
        m_library->unload();
        m_library.reset();
    }
    // The table's pointers lead into the library that has just been let go.
    ClearPluginFuncs();
    m_loaded = false;
    return NPERR_NO_ERROR;
}
