// Our declarations of the Netscape plug-in interface that the Flash plug-in
// is built against: the types, variable numbers and error codes of the
// published interface, and the browser function table, laid out as the
// plug-in expects them on this 64-bit platform. Plain C types only, so that
// a stand-in plug-in can share them.
#pragma once

#include <cstdint>

// One byte wide, so a caller that passes the address of an int for a boolean answer gets only one
// of its bytes written.
typedef unsigned char NPBool;
typedef int16_t NPError;
typedef int16_t NPReason;
typedef char* NPMIMEType;
typedef char NPUTF8;

// Zero is the only success value. The list is an unnamed enum because the functions return the
// 16-bit NPError, to which these constants convert.
enum {
    NPERR_NO_ERROR = 0,
    NPERR_GENERIC_ERROR = 1,
    NPERR_INVALID_INSTANCE_ERROR = 2,
    NPERR_INVALID_FUNCTABLE_ERROR = 3,
    NPERR_MODULE_LOAD_FAILED_ERROR = 4,
    NPERR_OUT_OF_MEMORY_ERROR = 5,
    NPERR_INVALID_PLUGIN_ERROR = 6,
    NPERR_INVALID_PLUGIN_DIR_ERROR = 7,
    NPERR_INCOMPATIBLE_VERSION_ERROR = 8,
    NPERR_INVALID_PARAM = 9,
    NPERR_INVALID_URL = 10,
    NPERR_FILE_NOT_FOUND = 11,
    NPERR_NO_DATA = 12,
    NPERR_STREAM_NOT_SEEKABLE = 13
};

// One plug-in instance: pdata is the plug-in's, ndata the host's.
typedef struct _NPP {
    void* pdata;
    // HostWindowOf casts this back with static_cast, which adjusts nothing when it starts from
    // void*. A pointer to a derived window class must therefore be converted to INSPluginHostWnd*
    // before it is stored here.
    void* ndata;
} NPP_t;
typedef NPP_t* NPP;

// Both sides hang their own data on the stream, as they do on the instance: pdata belongs to the
// plug-in and ndata to the host.
typedef struct _NPStream {
    void* pdata;
    void* ndata;
    const char* url;
    // The stream's length in bytes, or 0 when it is not known beforehand.
    uint32_t end;
    uint32_t lastmodified;
    // The value that came with the URL request, handed back untouched so that the plug-in can
    // match the stream to its request.
    void* notifyData;
    const char* headers;
} NPStream;

// A linked list of the pieces wanted from a seekable stream; a null next ends it. A negative
// offset counts back from the end of the stream.
typedef struct _NPByteRange {
    int32_t offset;
    uint32_t length;
    struct _NPByteRange* next;
} NPByteRange;

// The order is top, left, bottom, right, which matters when the record is filled by position: an
// area at x 10, y 20 that is 100 wide and 50 high is {20, 10, 70, 110}. The fields are unsigned
// 16-bit, so coordinates below 0 or above 65535 do not fit.
typedef struct _NPRect {
    uint16_t top;
    uint16_t left;
    uint16_t bottom;
    uint16_t right;
} NPRect;

typedef void* NPRegion;

// What the plug-in asks of the host (NPN_GetValue).
typedef enum {
    NPNVxDisplay = 1,
    NPNVxtAppContext = 2,
    NPNVnetscapeWindow = 3,
    NPNVjavascriptEnabledBool = 4,
    NPNVasdEnabledBool = 5,
    NPNVisOfflineBool = 6,
    // The value is 0x1000000D, so a test against plain 13 does not match it.
    NPNVToolkit = 13 | 0x10000000,
    NPNVSupportsXEmbedBool = 14,
    NPNVWindowNPObject = 15,
    NPNVPluginElementNPObject = 16,
    NPNVSupportsWindowless = 17,
    NPNVprivateModeBool = 18
} NPNVariable;

typedef enum { NPNVGtk12 = 1, NPNVGtk2 = 2 } NPNToolkitType;

// What the plug-in tells the host (NPN_SetValue).
typedef enum {
    // These numbers overlap those of NPNVariable with other meanings: 15 is the plug-in's
    // scriptable object here and the host's window object there. The two enumerations must not be
    // mixed.
    NPPVpluginNameString = 1,
    NPPVpluginDescriptionString = 2,
    NPPVpluginWindowBool = 3,
    NPPVpluginTransparentBool = 4,
    NPPVjavaClass = 5,
    NPPVpluginWindowSize = 6,
    NPPVpluginTimerInterval = 7,
    NPPVpluginNeedsXEmbed = 14,
    NPPVpluginScriptableNPObject = 15
} NPPVariable;

// --- Scripting ---------------------------------------------------------------

// An identifier is an opaque pointer that the host hands out.
typedef void* NPIdentifier;

// The text need not end in a zero byte, so read exactly UTF8Length bytes and do not use strlen.
// The length counts bytes, not characters.
typedef struct _NPString {
    const NPUTF8* UTF8Characters;
    uint32_t UTF8Length;
} NPString;

// The values run from 0 for void to 6 for an object and are shared with the plug-in's binary, so
// new kinds cannot be put in between.
typedef enum {
    NPVariantType_Void,
    NPVariantType_Null,
    NPVariantType_Bool,
    NPVariantType_Int32,
    NPVariantType_Double,
    NPVariantType_String,
    NPVariantType_Object
} NPVariantType;

// Declared ahead because variants hold objects, while the operations of an object's class take
// variants.
struct NPObject;

// The type must be set together with the value, since it alone tells which union member is valid;
// void and null use none. On this platform the union starts at byte 8 and the record takes 24
// bytes.
typedef struct _NPVariant {
    NPVariantType type;
    union {
        bool boolValue;
        int32_t intValue;
        double doubleValue;
        NPString stringValue;
        NPObject* objectValue;
    } value;
} NPVariant;

struct NPClass;

// Only has to supply the memory: NPN_CreateObject writes the class and the reference count into
// the header afterwards.
typedef NPObject* (*NPAllocateFunctionPtr)(NPP npp, NPClass* aClass);
// Called when the last reference goes. It must free the record itself, as NPN_ReleaseObject does
// not touch the object after this call.
typedef void (*NPDeallocateFunctionPtr)(NPObject* npobj);
typedef void (*NPInvalidateFunctionPtr)(NPObject* npobj);
typedef bool (*NPHasMethodFunctionPtr)(NPObject* npobj, NPIdentifier name);
// The return value tells whether the call worked, and result holds an answer only when it is true.
// The receiver then releases that answer with NPN_ReleaseVariantValue.
typedef bool (*NPInvokeFunctionPtr)(NPObject* npobj, NPIdentifier name, const NPVariant* args, uint32_t argCount,
                                    NPVariant* result);
typedef bool (*NPInvokeDefaultFunctionPtr)(NPObject* npobj, const NPVariant* args, uint32_t argCount,
                                           NPVariant* result);
typedef bool (*NPHasPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
typedef bool (*NPGetPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name, NPVariant* result);
typedef bool (*NPSetPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name, const NPVariant* value);
typedef bool (*NPRemovePropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
// The array comes from NPN_MemAlloc, and the caller frees it with NPN_MemFree.
typedef bool (*NPEnumerationFunctionPtr)(NPObject* npobj, NPIdentifier** value, uint32_t* count);
typedef bool (*NPConstructFunctionPtr)(NPObject* npobj, const NPVariant* args, uint32_t argCount,
                                       NPVariant* result);

// The operations of a scripting object's class; enumerate came with struct
// version 2, construct with version 3.
struct NPClass {
    // Check this before reading the last two operations. A version 1 record ends after
    // removeProperty, at byte 88, so reading enumerate from it would run past its end.
    uint32_t structVersion;
    // May be null, and NPN_CreateObject then allocates a bare NPObject with malloc. A class whose
    // record is larger needs its own operation.
    NPAllocateFunctionPtr allocate;
    // May be null, and the record is then released with std::free. A class that allocates in
    // another way, such as with new, must supply the matching operation.
    NPDeallocateFunctionPtr deallocate;
    NPInvalidateFunctionPtr invalidate;
    NPHasMethodFunctionPtr hasMethod;
    NPInvokeFunctionPtr invoke;
    NPInvokeDefaultFunctionPtr invokeDefault;
    NPHasPropertyFunctionPtr hasProperty;
    NPGetPropertyFunctionPtr getProperty;
    NPSetPropertyFunctionPtr setProperty;
    NPRemovePropertyFunctionPtr removeProperty;
    NPEnumerationFunctionPtr enumerate;
    NPConstructFunctionPtr construct;
};

// The header of every scripting object; a class's allocate operation may
// make a larger record that begins with it.
struct NPObject {
    // The header has to lie at the very start of a larger record, because the same address is used
    // as NPObject* and as the larger type.
    NPClass* _class;
    uint32_t referenceCount;
};

// --- The browser function table -----------------------------------------------

typedef NPError (*NPN_GetURLProcPtr)(NPP instance, const char* url, const char* window);
// When file is true, buf names a file whose contents are to be posted; otherwise buf holds the len
// bytes themselves.
typedef NPError (*NPN_PostURLProcPtr)(NPP instance, const char* url, const char* window, uint32_t len,
                                      const char* buf, NPBool file);
typedef NPError (*NPN_RequestReadProcPtr)(NPStream* stream, NPByteRange* rangeList);
typedef NPError (*NPN_NewStreamProcPtr)(NPP instance, NPMIMEType type, const char* window, NPStream** stream);
// Answers the number of bytes taken; a negative number reports an error.
typedef int32_t (*NPN_WriteProcPtr)(NPP instance, NPStream* stream, int32_t len, void* buffer);
typedef NPError (*NPN_DestroyStreamProcPtr)(NPP instance, NPStream* stream, NPReason reason);
typedef void (*NPN_StatusProcPtr)(NPP instance, const char* message);
typedef const char* (*NPN_UserAgentProcPtr)(NPP instance);
// Blocks obtained here go back through NPN_MemFree, whichever side frees them, so that both use
// one allocator.
typedef void* (*NPN_MemAllocProcPtr)(uint32_t size);
typedef void (*NPN_MemFreeProcPtr)(void* ptr);
typedef uint32_t (*NPN_MemFlushProcPtr)(uint32_t size);
typedef void (*NPN_ReloadPluginsProcPtr)(NPBool reloadPages);
typedef void* (*NPN_GetJavaEnvProcPtr)(void);
typedef void* (*NPN_GetJavaPeerProcPtr)(NPP instance);
// notifyData is opaque to the host, which returns it through the plug-in's urlnotify when the
// request ends.
typedef NPError (*NPN_GetURLNotifyProcPtr)(NPP instance, const char* url, const char* window, void* notifyData);
typedef NPError (*NPN_PostURLNotifyProcPtr)(NPP instance, const char* url, const char* window, uint32_t len,
                                            const char* buf, NPBool file, void* notifyData);
// What value points to depends on the variable: a one-byte NPBool for the Bool ones, a pointer for
// NPNVxDisplay, an NPNToolkitType for NPNVToolkit.
typedef NPError (*NPN_GetValueProcPtr)(NPP instance, NPNVariable variable, void* value);
typedef NPError (*NPN_SetValueProcPtr)(NPP instance, NPPVariable variable, void* value);
typedef void (*NPN_InvalidateRectProcPtr)(NPP instance, NPRect* rect);
typedef void (*NPN_InvalidateRegionProcPtr)(NPP instance, NPRegion region);
typedef void (*NPN_ForceRedrawProcPtr)(NPP instance);
// The same name gives the same identifier each time, so names can be compared as pointers.
typedef NPIdentifier (*NPN_GetStringIdentifierProcPtr)(const NPUTF8* name);
typedef void (*NPN_GetStringIdentifiersProcPtr)(const NPUTF8** names, int32_t nameCount,
                                                NPIdentifier* identifiers);
typedef NPIdentifier (*NPN_GetIntIdentifierProcPtr)(int32_t intid);
typedef bool (*NPN_IdentifierIsStringProcPtr)(NPIdentifier identifier);
// Answers a new copy of the name, which the caller releases with NPN_MemFree.
typedef NPUTF8* (*NPN_UTF8FromIdentifierProcPtr)(NPIdentifier identifier);
typedef int32_t (*NPN_IntFromIdentifierProcPtr)(NPIdentifier identifier);
typedef NPObject* (*NPN_CreateObjectProcPtr)(NPP npp, NPClass* aClass);
typedef NPObject* (*NPN_RetainObjectProcPtr)(NPObject* obj);
typedef void (*NPN_ReleaseObjectProcPtr)(NPObject* obj);
typedef bool (*NPN_InvokeProcPtr)(NPP npp, NPObject* obj, NPIdentifier methodName, const NPVariant* args,
                                  uint32_t argCount, NPVariant* result);
typedef bool (*NPN_InvokeDefaultProcPtr)(NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount,
                                         NPVariant* result);
typedef bool (*NPN_EvaluateProcPtr)(NPP npp, NPObject* obj, NPString* script, NPVariant* result);
typedef bool (*NPN_GetPropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName, NPVariant* result);
typedef bool (*NPN_SetPropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName,
                                       const NPVariant* value);
typedef bool (*NPN_RemovePropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
typedef bool (*NPN_HasPropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
typedef bool (*NPN_HasMethodProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
typedef void (*NPN_ReleaseVariantValueProcPtr)(NPVariant* variant);
typedef void (*NPN_SetExceptionProcPtr)(NPObject* obj, const NPUTF8* message);
typedef void (*NPN_PushPopupsEnabledStateProcPtr)(NPP npp, NPBool enabled);
typedef void (*NPN_PopPopupsEnabledStateProcPtr)(NPP npp);

// The table the host gives the plug-in, up to the pop-ups entries; its size
// field tells the plug-in how many entries there are.
typedef struct _NPNetscapeFuncs {
    // The size is in bytes. With 42 entries of 8 bytes after an 8-byte start, the whole table
    // takes 344, and an entry exists for the plug-in only when it lies within that size.
    uint16_t size;
    // The major version is in the high byte and the minor in the low one, so version 0.19 is 19.
    uint16_t version;
    // From here on the position is the contract, since the plug-in reads each entry at a fixed
    // offset: geturl at 8, posturl at 16. Entries may be neither reordered nor removed.
    NPN_GetURLProcPtr geturl;
    NPN_PostURLProcPtr posturl;
    NPN_RequestReadProcPtr requestread;
    NPN_NewStreamProcPtr newstream;
    NPN_WriteProcPtr write;
    NPN_DestroyStreamProcPtr destroystream;
    NPN_StatusProcPtr status;
    NPN_UserAgentProcPtr uagent;
    NPN_MemAllocProcPtr memalloc;
    NPN_MemFreeProcPtr memfree;
    NPN_MemFlushProcPtr memflush;
    NPN_ReloadPluginsProcPtr reloadplugins;
    // The two Java entries hold their places: without them geturlnotify and everything after it
    // would move up by 16 bytes.
    NPN_GetJavaEnvProcPtr getJavaEnv;
    NPN_GetJavaPeerProcPtr getJavaPeer;
    NPN_GetURLNotifyProcPtr geturlnotify;
    NPN_PostURLNotifyProcPtr posturlnotify;
    NPN_GetValueProcPtr getvalue;
    NPN_SetValueProcPtr setvalue;
    NPN_InvalidateRectProcPtr invalidaterect;
    NPN_InvalidateRegionProcPtr invalidateregion;
    NPN_ForceRedrawProcPtr forceredraw;
    NPN_GetStringIdentifierProcPtr getstringidentifier;
    NPN_GetStringIdentifiersProcPtr getstringidentifiers;
    NPN_GetIntIdentifierProcPtr getintidentifier;
    NPN_IdentifierIsStringProcPtr identifierisstring;
    NPN_UTF8FromIdentifierProcPtr utf8fromidentifier;
    NPN_IntFromIdentifierProcPtr intfromidentifier;
    NPN_CreateObjectProcPtr createobject;
    NPN_RetainObjectProcPtr retainobject;
    NPN_ReleaseObjectProcPtr releaseobject;
    NPN_InvokeProcPtr invoke;
    NPN_InvokeDefaultProcPtr invokeDefault;
    NPN_EvaluateProcPtr evaluate;
    NPN_GetPropertyProcPtr getproperty;
    NPN_SetPropertyProcPtr setproperty;
    NPN_RemovePropertyProcPtr removeproperty;
    NPN_HasPropertyProcPtr hasproperty;
    NPN_HasMethodProcPtr hasmethod;
    NPN_ReleaseVariantValueProcPtr releasevariantvalue;
    NPN_SetExceptionProcPtr setexception;
    NPN_PushPopupsEnabledStateProcPtr pushpopupsenabledstate;
    NPN_PopPopupsEnabledStateProcPtr poppopupsenabledstate;
} NPNetscapeFuncs;

// --- The plug-in's side -------------------------------------------------------

typedef struct _NPSavedData {
    // The length of buf in bytes. The record carries state from a destroyed instance to a later
    // one, out through NPP_Destroy and back in through NPP_New.
    int32_t len;
    void* buf;
} NPSavedData;

typedef enum { NPWindowTypeWindow = 1, NPWindowTypeDrawable = 2 } NPWindowType;

// The type decides how the record is read, so set it along with window and ws_info.
typedef struct _NPWindow {
    void* window;
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
    // Narrower than width and height, which have 32 bits: a width of 70000 would be cut to 4464
    // here.
    NPRect clipRect;
    void* ws_info;
    NPWindowType type;
} NPWindow;

// What a drawable window record's ws_info points to on X: the display,
// visual, colour map and depth the plug-in paints with.
typedef struct {
    int32_t type;
    // The X types are written as void* and plain integers of the same size, which keeps the X
    // headers out of this file.
    void* display;
    void* visual;
    unsigned long colormap;
    unsigned int depth;
} NPSetWindowCallbackStruct;

enum { NP_EMBED = 1, NP_FULL = 2 };
// The plug-in's choice of delivery, made in its newstream call: through write, as a named file
// through asfile, or both.
enum { NP_NORMAL = 1, NP_SEEK = 2, NP_ASFILE = 3, NP_ASFILEONLY = 4 };
enum { NPRES_DONE = 0, NPRES_NETWORK_ERR = 1, NPRES_USER_BREAK = 2 };

// argn and argv run in parallel with argc entries each: argv[i] is the value of the attribute
// argn[i].
typedef NPError (*NPP_NewProcPtr)(NPMIMEType pluginType, NPP instance, uint16_t mode, int16_t argc, char* argn[],
                                  char* argv[], NPSavedData* saved);
typedef NPError (*NPP_DestroyProcPtr)(NPP instance, NPSavedData** save);
typedef NPError (*NPP_SetWindowProcPtr)(NPP instance, NPWindow* window);
typedef NPError (*NPP_NewStreamProcPtr)(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable,
                                        uint16_t* stype);
typedef NPError (*NPP_DestroyStreamProcPtr)(NPP instance, NPStream* stream, NPReason reason);
typedef void (*NPP_StreamAsFileProcPtr)(NPP instance, NPStream* stream, const char* fname);
// Answers how many bytes the plug-in will accept next; ask before each write and pass no more than
// that.
typedef int32_t (*NPP_WriteReadyProcPtr)(NPP instance, NPStream* stream);
// May take fewer than len bytes. The rest is offered again from the advanced offset: if 4096 bytes
// at offset 0 yield 1000, the next write starts at 1000.
typedef int32_t (*NPP_WriteProcPtr)(NPP instance, NPStream* stream, int32_t offset, int32_t len, void* buffer);
typedef void (*NPP_PrintProcPtr)(NPP instance, void* platformPrint);
typedef int16_t (*NPP_HandleEventProcPtr)(NPP instance, void* event);
typedef void (*NPP_URLNotifyProcPtr)(NPP instance, const char* url, NPReason reason, void* notifyData);
typedef NPError (*NPP_GetValueProcPtr)(NPP instance, NPPVariable variable, void* value);
// Takes the host's variables, while NPP_GetValue takes the plug-in's: the host reads facts about
// the plug-in and tells it facts about itself.
typedef NPError (*NPP_SetValueProcPtr)(NPP instance, NPNVariable variable, void* value);

// The table the plug-in fills in NP_Initialize; size is the table's own.
typedef struct _NPPluginFuncs {
    // In bytes: 14 entries of 8 after an 8-byte start make 120.
    uint16_t size;
    uint16_t version;
    NPP_NewProcPtr newp;
    NPP_DestroyProcPtr destroy;
    NPP_SetWindowProcPtr setwindow;
    NPP_NewStreamProcPtr newstream;
    NPP_DestroyStreamProcPtr destroystream;
    NPP_StreamAsFileProcPtr asfile;
    NPP_WriteReadyProcPtr writeready;
    NPP_WriteProcPtr write;
    NPP_PrintProcPtr print;
    NPP_HandleEventProcPtr event;
    NPP_URLNotifyProcPtr urlnotify;
    // Keeps its place between urlnotify and getvalue, so that getvalue stays at byte 104.
    void* javaClass;
    NPP_GetValueProcPtr getvalue;
    NPP_SetValueProcPtr setvalue;
} NPPluginFuncs;

// The plug-in library's own entry points.
typedef NPError (*NP_InitializeFunc)(NPNetscapeFuncs* browser, NPPluginFuncs* plugin);
typedef NPError (*NP_ShutdownFunc)();
typedef const char* (*NP_GetMIMEDescriptionFunc)();
