// The functions the host gives the NPAPI plug-in: streams and URLs, memory,
// values of the host and the instance, drawing requests, identifiers and
// scripting objects, whose JavaScript side runs in the host's context. GUI
// thread only.
#pragma once

#include "NPAPITypes.h"
#include "PrivateIdentifier.h"

// "Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0"
extern const char* const kNPUserAgent;

// --- Streams and URLs --------------------------------------------------------
// The window queues the request; the target is not used.
NPError NPN_GetURL(NPP npp, const char* url, const char* target);
NPError NPN_GetURLNotify(NPP npp, const char* url, const char* target, void* notifyData);
// Posting and writing streams are not offered: they do nothing and answer 0.
NPError NPN_PostURL(NPP npp, const char* url, const char* target, uint32_t len, const char* buf, NPBool file);
NPError NPN_PostURLNotify(NPP npp, const char* url, const char* target, uint32_t len, const char* buf, NPBool file,
                          void* notifyData);
NPError NPN_RequestRead(NPStream* stream, NPByteRange* rangeList);
NPError NPN_NewStream(NPP npp, NPMIMEType type, const char* target, NPStream** stream);
int32_t NPN_Write(NPP npp, NPStream* stream, int32_t len, void* buffer);
NPError NPN_DestroyStream(NPP npp, NPStream* stream, NPReason reason);

// --- The host ------------------------------------------------------------------
void NPN_Status(NPP npp, const char* message);
const char* NPN_UserAgent(NPP npp);
void* NPN_MemAlloc(uint32_t size);
void NPN_MemFree(void* block);
uint32_t NPN_MemFlush(uint32_t size);
void NPN_ReloadPlugins(NPBool reloadPages);
NPError NPN_GetValue(NPP npp, NPNVariable variable, void* value);
NPError NPN_SetValue(NPP npp, NPPVariable variable, void* value);
void NPN_InvalidateRect(NPP npp, NPRect* rect);
void NPN_InvalidateRegion(NPP npp, NPRegion region);
void NPN_ForceRedraw(NPP npp);
void NPN_PushPopupsEnabledState(NPP npp, NPBool enabled);
void NPN_PopPopupsEnabledState(NPP npp);
// 0.19 for the plug-in and the host.
void NPN_Version(int* pluginMajor, int* pluginMinor, int* netscapeMajor, int* netscapeMinor);

// --- Scripting objects ---------------------------------------------------------
NPObject* NPN_CreateObject(NPP npp, NPClass* aClass);
NPObject* NPN_RetainObject(NPObject* object);
void NPN_ReleaseObject(NPObject* object);
bool NPN_Invoke(NPP npp, NPObject* object, NPIdentifier methodName, const NPVariant* args, uint32_t argCount,
                NPVariant* result);
bool NPN_InvokeDefault(NPP npp, NPObject* object, const NPVariant* args, uint32_t argCount, NPVariant* result);
// Refused while the instance's movie is paused.
bool NPN_Evaluate(NPP npp, NPObject* object, NPString* script, NPVariant* result);
bool NPN_GetProperty(NPP npp, NPObject* object, NPIdentifier propertyName, NPVariant* result);
bool NPN_SetProperty(NPP npp, NPObject* object, NPIdentifier propertyName, const NPVariant* value);
bool NPN_RemoveProperty(NPP npp, NPObject* object, NPIdentifier propertyName);
bool NPN_HasProperty(NPP npp, NPObject* object, NPIdentifier propertyName);
bool NPN_HasMethod(NPP npp, NPObject* object, NPIdentifier methodName);
bool NPN_Enumerate(NPP npp, NPObject* object, NPIdentifier** identifiers, uint32_t* count);
bool NPN_Construct(NPP npp, NPObject* object, const NPVariant* args, uint32_t argCount, NPVariant* result);
void NPN_ReleaseVariantValue(NPVariant* variant);
void NPN_SetException(NPObject* object, const NPUTF8* message);

// A String variant holding a new heap copy of the bytes (no terminator).
void NPN_InitializeVariantWithStringCopy(NPVariant* variant, const NPString* string);
