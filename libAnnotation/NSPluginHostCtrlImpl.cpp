#include "NSPluginHostCtrlImpl.h"

#include <cstring>

#include "NPBrowserFunctions.h"

namespace {

// The minor version of the interface that the table offers.
const uint16_t kNPVersion = 19;

} // namespace

NPNetscapeFuncs NSPluginHostCtrlImpl::g_NPNFuncs;

void NSPluginHostCtrlImpl::InitPluginCallbacks()
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    NPNetscapeFuncs& table = g_NPNFuncs;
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
