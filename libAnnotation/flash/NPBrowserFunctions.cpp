/*
 * Answers the calls a plug-in makes on its host. Requests that need the host window reach it from
 * the NPP through HostWindowOf; without one they answer NPERR_INVALID_INSTANCE_ERROR, or do
 * nothing where they return no value. Scripting objects live by a reference count, which creation
 * sets to one and the last release brings to zero. A variant owns the object reference or string
 * it holds, and its strings must come from NPN_MemAlloc because releasing the variant frees them
 * with NPN_MemFree.
 */
#include "NPBrowserFunctions.h"

#include <jsapi.h>
#include <js/RootingAPI.h>

#include <cstdlib>
#include <cstring>

#include "INSPluginHostWnd.h"
#include "NPScriptObject.h"

const char* const kNPUserAgent = "Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0";

namespace {

// Writes exactly one byte, so value must point to an NPBool.
void SetBool(void* value, bool flag)
{
    *static_cast<NPBool*>(value) = flag ? 1 : 0;
}

} // namespace

// --- Streams and URLs --------------------------------------------------------

NPError NPN_GetURL(NPP npp, const char* url, const char* target)
{
    INSPluginHostWnd* window = HostWindowOf(npp);
    if (!window)
        return NPERR_INVALID_INSTANCE_ERROR;
    window->requestURL(url, target, nullptr, false);
    return NPERR_NO_ERROR;
}

NPError NPN_GetURLNotify(NPP npp, const char* url, const char* target, void* notifyData)
{
    INSPluginHostWnd* window = HostWindowOf(npp);
    if (!window)
        return NPERR_INVALID_INSTANCE_ERROR;
    // The true flag, not notifyData, marks that an answer is wanted, so a plug-in may pass null
    // data and still be notified.
    window->requestURL(url, target, notifyData, true);
    return NPERR_NO_ERROR;
}

NPError NPN_PostURL(NPP, const char*, const char*, uint32_t, const char*, NPBool)
{
    return NPERR_NO_ERROR;
}

NPError NPN_PostURLNotify(NPP, const char*, const char*, uint32_t, const char*, NPBool, void*)
{
    return NPERR_NO_ERROR;
}

NPError NPN_RequestRead(NPStream*, NPByteRange*)
{
    return NPERR_NO_ERROR;
}

NPError NPN_NewStream(NPP, NPMIMEType, const char*, NPStream**)
{
    return NPERR_NO_ERROR;
}

int32_t NPN_Write(NPP, NPStream*, int32_t, void*)
{
    return 0;
}

NPError NPN_DestroyStream(NPP npp, NPStream*, NPReason)
{
    return npp ? NPERR_NO_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

// --- The host ------------------------------------------------------------------

void NPN_Status(NPP, const char*)
{
}

const char* NPN_UserAgent(NPP)
{
    return kNPUserAgent;
}

void* NPN_MemAlloc(uint32_t size)
{
    return std::malloc(size);
}

void NPN_MemFree(void* block)
{
    if (block)
        std::free(block);
}

uint32_t NPN_MemFlush(uint32_t)
{
    return 0;
}

void NPN_ReloadPlugins(NPBool)
{
}

NPError NPN_GetValue(NPP npp, NPNVariable variable, void* value)
{
    if (!npp)
        return NPERR_INVALID_INSTANCE_ERROR;
    if (!value)
        return NPERR_INVALID_PARAM;
    INSPluginHostWnd* window = HostWindowOf(npp);
    if (!window)
        return NPERR_INVALID_INSTANCE_ERROR;
    // Each case writes a different type through value. An unlisted variable gives an error and
    // leaves value untouched.
    switch (variable) {
    case NPNVxDisplay:
        *static_cast<void**>(value) = window->GetDisplay();
        return NPERR_NO_ERROR;
    case NPNVjavascriptEnabledBool:
    case NPNVisOfflineBool:
    case NPNVprivateModeBool:
        SetBool(value, false);
        return NPERR_NO_ERROR;
    case NPNVSupportsXEmbedBool:
        SetBool(value, window->SupportsXEmbed());
        return NPERR_NO_ERROR;
    case NPNVWindowNPObject: {
        JSContext* context = window->GetGlobalContext();
        if (!context)
            return NPERR_GENERIC_ERROR;
        // Rooted because creating the script object may run the engine's garbage collector, which
        // can move or free an object held only by a plain pointer.
        JS::RootedObject global(context, window->GetGlobalObject());
        if (!global)
            return NPERR_GENERIC_ERROR;
        // The retain gives the plug-in a reference of its own, which it drops with
        // NPN_ReleaseObject.
        NPObject* object = NPN_CreateScriptObject(npp, global, context);
        *static_cast<NPObject**>(value) = NPN_RetainObject(object);
        return NPERR_NO_ERROR;
    }
    case NPNVSupportsWindowless:
        SetBool(value, window->IsPluginWindowless());
        return NPERR_NO_ERROR;
    case NPNVToolkit:
        *static_cast<NPNToolkitType*>(value) = NPNVGtk2;
        return NPERR_NO_ERROR;
    default:
        return NPERR_GENERIC_ERROR;
    }
}

NPError NPN_SetValue(NPP npp, NPPVariable variable, void* value)
{
    INSPluginHostWnd* window = HostWindowOf(npp);
    if (!window)
        return NPERR_INVALID_INSTANCE_ERROR;
    switch (variable) {
    case NPPVpluginWindowBool:
        // The plug-in passes the flag as the pointer itself.
        window->SetPluginWindowless(value == nullptr);
        return NPERR_NO_ERROR;
    case NPPVpluginTransparentBool:
        window->SetPluginTransparent(value != nullptr);
        return NPERR_NO_ERROR;
    default:
        return NPERR_GENERIC_ERROR;
    }
}

void NPN_InvalidateRect(NPP npp, NPRect* rect)
{
    if (INSPluginHostWnd* window = HostWindowOf(npp))
        window->ForceRedrawRect(rect);
}

void NPN_InvalidateRegion(NPP, NPRegion)
{
}

void NPN_ForceRedraw(NPP npp)
{
    if (INSPluginHostWnd* window = HostWindowOf(npp))
        window->ForceRedraw();
}

void NPN_PushPopupsEnabledState(NPP, NPBool)
{
}

void NPN_PopPopupsEnabledState(NPP)
{
}

void NPN_Version(int* pluginMajor, int* pluginMinor, int* netscapeMajor, int* netscapeMinor)
{
    // Each pointer may be null when the caller does not want that number. Both sides are reported
    // as version 0.19.
    if (pluginMajor)
        *pluginMajor = 0;
    if (pluginMinor)
        *pluginMinor = 19;
    if (netscapeMajor)
        *netscapeMajor = 0;
    if (netscapeMinor)
        *netscapeMinor = 19;
}

// --- Objects and variants --------------------------------------------------------

NPObject* NPN_CreateObject(NPP npp, NPClass* aClass)
{
    if (!aClass)
        return nullptr;
    NPObject* object = aClass->allocate ? aClass->allocate(npp, aClass)
                                        : static_cast<NPObject*>(std::malloc(sizeof(NPObject)));
    if (!object)
        return nullptr;
    // Set after allocation, so these values replace whatever the class's allocate operation left
    // in the two fields.
    object->_class = aClass;
    object->referenceCount = 1;
    return object;
}

NPObject* NPN_RetainObject(NPObject* object)
{
    if (object)
        ++object->referenceCount;
    return object;
}

void NPN_ReleaseObject(NPObject* object)
{
    // A count of 0 is left alone, since lowering it would wrap to 4294967295.
    if (!object || object->referenceCount == 0)
        return;
    // An object created and retained once has count 2: the first release leaves 1 and returns, the
    // second reaches 0 and destroys it.
    if (--object->referenceCount > 0)
        return;
    if (object->_class && object->_class->deallocate)
        object->_class->deallocate(object);
    else
        std::free(object);
}

void NPN_ReleaseVariantValue(NPVariant* variant)
{
    if (!variant)
        return;
    if (variant->type == NPVariantType_Object) {
        NPN_ReleaseObject(variant->value.objectValue);
        variant->value.objectValue = nullptr;
    } else if (variant->type == NPVariantType_String) {
        NPN_MemFree(const_cast<NPUTF8*>(variant->value.stringValue.UTF8Characters));
        variant->value.stringValue.UTF8Characters = nullptr;
        variant->value.stringValue.UTF8Length = 0;
    }
    // Only the contents are released; the record stays the caller's. As void it holds nothing, so
    // releasing it again does no harm.
    variant->type = NPVariantType_Void;
}

void NPN_InitializeVariantWithStringCopy(NPVariant* variant, const NPString* string)
{
    if (!variant)
        return;
    // A null string, or one without characters, counts as empty.
    const uint32_t length = string && string->UTF8Characters ? string->UTF8Length : 0;
    // An empty string still gets one byte, because malloc(0) may answer null, which would look
    // like a failed allocation. No terminating zero is added.
    NPUTF8* copy = static_cast<NPUTF8*>(NPN_MemAlloc(length ? length : 1));
    if (copy && length)
        std::memcpy(copy, string->UTF8Characters, length);
    // Earlier contents are overwritten without being released, so a variant in use must go through
    // NPN_ReleaseVariantValue first.
    variant->type = NPVariantType_String;
    variant->value.stringValue.UTF8Characters = copy;
    // When memory runs out, the variant is still a valid string, with null characters and length
    // 0.
    variant->value.stringValue.UTF8Length = copy ? length : 0;
}

void NPN_SetException(NPObject*, const NPUTF8*)
{
}
