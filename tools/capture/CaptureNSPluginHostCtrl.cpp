#include "CaptureNSPluginHostCtrl.h"

#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "CaptureNSPluginHostWnd.h"

namespace capture {

namespace {

CNSPluginHostCtrl* g_control = nullptr;
int g_instanceCount = 0;
NPNetscapeFuncs g_hostFuncs;
bool g_hostFuncsFilled = false;

NSPluginHostWnd* WindowOf(NPP instance)
{
    return instance != nullptr ? static_cast<NSPluginHostWnd*>(instance->ndata) : nullptr;
}

NPError GetURLNotify(NPP instance, const char* url, const char* target, void* notifyData)
{
    NSPluginHostWnd* window = WindowOf(instance);
    if (window == nullptr)
        return NPERR_INVALID_INSTANCE_ERROR;
    window->requestURL(QString::fromLatin1(url != nullptr ? url : ""),
                       QString::fromLatin1(target != nullptr ? target : ""), notifyData);
    return NPERR_NO_ERROR;
}

NPError GetURL(NPP instance, const char* url, const char* target)
{
    return GetURLNotify(instance, url, target, nullptr);
}

NPError PostURL(NPP, const char*, const char*, uint32_t, const char*, NPBool)
{
    return NPERR_NO_ERROR;
}

NPError PostURLNotify(NPP, const char*, const char*, uint32_t, const char*, NPBool, void*)
{
    return NPERR_NO_ERROR;
}

NPError RequestRead(NPStream*, NPByteRange*)
{
    return NPERR_NO_ERROR;
}

NPError NewStream(NPP, NPMIMEType, const char*, NPStream**)
{
    return NPERR_NO_ERROR;
}

int32_t Write(NPP, NPStream*, int32_t, void*)
{
    return 0;
}

NPError DestroyStream(NPP instance, NPStream*, NPReason)
{
    return instance == nullptr ? NPERR_INVALID_INSTANCE_ERROR : NPERR_NO_ERROR;
}

void Status(NPP, const char*) {}

const char* UserAgent(NPP)
{
    return CNSPluginHostCtrl::kUserAgent;
}

void* MemAlloc(uint32_t size)
{
    return std::malloc(size);
}

void MemFree(void* pointer)
{
    std::free(pointer);
}

uint32_t MemFlush(uint32_t)
{
    return 0;
}

void ReloadPlugins(NPBool) {}

NPError GetValue(NPP instance, NPNVariable variable, void* value)
{
    if (instance == nullptr)
        return NPERR_INVALID_INSTANCE_ERROR;
    if (value == nullptr)
        return NPERR_INVALID_PARAM;
    switch (static_cast<int>(variable)) {
    case 4: // JavaScript enabled
    case 6: // offline
        *static_cast<NPBool*>(value) = 0;
        return NPERR_NO_ERROR;
    case 14: // XEmbed supported
        *static_cast<NPBool*>(value) = 1;
        return NPERR_NO_ERROR;
    case NPNVToolkit: // 13 with the ABI mark, as the player asks
        *static_cast<int*>(value) = NPNVGtk2;
        return NPERR_NO_ERROR;
    default:
        return NPERR_GENERIC_ERROR;
    }
}

NPError SetValue(NPP instance, NPPVariable variable, void*)
{
    if (instance == nullptr)
        return NPERR_INVALID_INSTANCE_ERROR;
    return static_cast<int>(variable) == 12 ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
}

void InvalidateRect(NPP, NPRect*) {}
void InvalidateRegion(NPP, NPRegion) {}
void ForceRedraw(NPP) {}

} // namespace

const char* const CNSPluginHostCtrl::kUserAgent =
    "Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0";

void CNSPluginHostCtrl::NPN_Version(int* pluginMajor, int* pluginMinor, int* netscapeMajor, int* netscapeMinor)
{
    if (pluginMajor)
        *pluginMajor = 0;
    if (pluginMinor)
        *pluginMinor = 16;
    if (netscapeMajor)
        *netscapeMajor = 0;
    if (netscapeMinor)
        *netscapeMinor = 11;
}

CNSPluginHostCtrl* CNSPluginHostCtrl::Instance()
{
    if (g_control == nullptr)
        g_control = new CNSPluginHostCtrl();
    else if (g_instanceCount == 0 && !g_control->m_loaded)
        // The last movie unloaded the player: the next one loads it again.
        g_control->LoadPlugin();
    ++g_instanceCount;
    return g_control;
}

int CNSPluginHostCtrl::InstanceCount()
{
    return g_instanceCount;
}

CNSPluginHostCtrl::CNSPluginHostCtrl() : m_loaded(false), m_mimeType("")
{
    InitPluginCallbacks();
    std::memset(&m_pluginFuncs, 0, sizeof m_pluginFuncs);
    m_pluginFuncs.size = sizeof m_pluginFuncs;
    LoadPlugin();
}

CNSPluginHostCtrl::~CNSPluginHostCtrl() = default;

NPNetscapeFuncs& CNSPluginHostCtrl::HostFuncs()
{
    return g_hostFuncs;
}

void CNSPluginHostCtrl::InitPluginCallbacks()
{
    if (g_hostFuncsFilled)
        return;
    g_hostFuncsFilled = true;
    std::memset(&g_hostFuncs, 0, sizeof g_hostFuncs);
    g_hostFuncs.size = sizeof g_hostFuncs;
    g_hostFuncs.version = 16;
    g_hostFuncs.geturl = GetURL;
    g_hostFuncs.posturl = PostURL;
    g_hostFuncs.requestread = RequestRead;
    g_hostFuncs.newstream = NewStream;
    g_hostFuncs.write = Write;
    g_hostFuncs.destroystream = DestroyStream;
    g_hostFuncs.status = Status;
    g_hostFuncs.uagent = UserAgent;
    g_hostFuncs.memalloc = MemAlloc;
    g_hostFuncs.memfree = MemFree;
    g_hostFuncs.memflush = MemFlush;
    g_hostFuncs.reloadplugins = ReloadPlugins;
    g_hostFuncs.geturlnotify = GetURLNotify;
    g_hostFuncs.posturlnotify = PostURLNotify;
    g_hostFuncs.getvalue = GetValue;
    g_hostFuncs.setvalue = SetValue;
    g_hostFuncs.invalidaterect = InvalidateRect;
    g_hostFuncs.invalidateregion = InvalidateRegion;
    g_hostFuncs.forceredraw = ForceRedraw;
}

QStringList CNSPluginHostCtrl::pluginSearchPaths(const QString& home)
{
    const QString file = "/libflashplayer.so";
    return {home + "/.mozilla/plugins" + file,
            home + "/.netscape/plugins" + file,
            "/usr/lib/browser/plugins" + file,
            "/etc/alternatives/firefox-flashplugin",
            "/usr/local/lib/mozilla/plugins" + file,
            "/usr/lib/firefox/plugins" + file,
            "/usr/lib64/browser-plugins" + file,
            "/usr/lib/mozilla/plugins" + file,
            "/usr/local/netscape/plugins" + file,
            "/opt/mozilla/plugins" + file,
            "/opt/mozilla/lib/plugins" + file,
            "/opt/netscape/plugins" + file,
            "/opt/netscape/communicator/plugins" + file,
            "/usr/lib/netscape/plugins" + file,
            "/usr/lib/netscape/plugins-libc5" + file,
            "/usr/lib/netscape/plugins-libc6" + file,
            "/usr/lib64/netscape/plugins" + file,
            "/usr/lib64/mozilla/plugins" + file,
            "/usr/lib/flashplugin-nonfree" + file,
            "/etc/alternatives/mozilla-flashplugin",
            "/etc/alternatives/midbrowser-flashplugin",
            "/etc/alternatives/xulrunner-flashplugin"};
}

QString CNSPluginHostCtrl::flashPluginDirectoryPath()
{
    for (const QString& path : pluginSearchPaths(QDir::homePath()))
        if (QFileInfo::exists(path))
            return path;
    return QString();
}

NPError CNSPluginHostCtrl::LoadPlugin()
{
    m_loaded = false;
    const QString path = flashPluginDirectoryPath();
    if (path.isEmpty())
        return NPERR_INVALID_PLUGIN_ERROR;
    m_library.reset(new QLibrary(path));
    m_library->load();
    auto initialize = reinterpret_cast<NP_InitializeFunc>(m_library->resolve("NP_Initialize"));
    if (initialize == nullptr)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    const NPError started = initialize(&g_hostFuncs, &m_pluginFuncs);
    if ((started & 0xFFFF) != 0)
        return started;
    if (m_library->resolve("NP_GetMIMEDescription") == nullptr)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    m_mimeType = "application/x-shockwave-flash";
    m_loaded = true;
    return NPERR_NO_ERROR;
}

NPError CNSPluginHostCtrl::UnloadPlugin()
{
    // Every user taken is handed back, loaded or not, so the count stays
    // true for the next load.
    const int before = g_instanceCount > 0 ? g_instanceCount-- : 0;
    if (!m_loaded || before != 1)
        return NPERR_NO_ERROR;
    if (auto shutdown = reinterpret_cast<NP_ShutdownFunc>(m_library->resolve("NP_Shutdown")))
        shutdown();
    m_library->unload();
    m_loaded = false;
    return NPERR_NO_ERROR;
}

} // namespace capture
