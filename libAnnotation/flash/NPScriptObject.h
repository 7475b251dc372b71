// The scripting objects that stand for JavaScript objects of the host's
// context towards the plug-in, and the conversion of values between the
// plug-in's variants and JavaScript. A script object keeps its JavaScript
// object rooted (the engine moves objects) until it is deallocated.
#pragma once

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include "NPAPITypes.h"

struct NPJavaScriptObject : NPObject {
    JSContext* context;
    JS::PersistentRootedObject object;
};

// The class of script objects: struct version 1, allocate and deallocate
// only. NPScriptObjectClass points to it.
extern NPClass javascriptNPClass;
extern NPClass* NPScriptObjectClass;

NPObject* jsAllocate(NPP npp, NPClass* aClass);
void jsDeallocate(NPObject* object);

// The script object, or null when the object is of another class.
NPJavaScriptObject* AsScriptObject(NPObject* object);

// Evaluates the text (UTF-8) with the object as scope; false when it
// throws or does not compile, the variant then Void.
bool EvaluateScript(NPJavaScriptObject* script, const NPString& text, NPVariant* result);

// Marks, for its scope, the instance whose plug-in call runs script, so
// that the page's objects can answer to that instance rather than to the
// one that last asked for them (all instances share one page).
class CScriptCallingInstance
{
public:
    explicit CScriptCallingInstance(NPP npp);
    ~CScriptCallingInstance();
    CScriptCallingInstance(const CScriptCallingInstance&) = delete;
    CScriptCallingInstance& operator=(const CScriptCallingInstance&) = delete;
    // Null outside such a call.
    static NPP Current();

private:
    NPP m_previous;
};

// Lets the instance's window attach its "FSKObj" to the object, then makes a
// script object for it (reference count 1); null without memory.
NPObject* NPN_CreateScriptObject(NPP npp, JS::HandleObject object, JSContext* context);

// A JavaScript string of UTF-8 bytes; bytes that are no UTF-8 become
// replacement characters. Null only when the engine has no memory.
JSString* NewStringFromUTF8(JSContext* context, const char* bytes, size_t length);

// The JavaScript value of a variant; undefined for objects of other classes.
JS::Value convertNPVariantToValue(const NPVariant* variant, JSContext* context);
// The variant of a JavaScript value (Void until set). Strings become UTF-8
// copies from the plug-in's heap; objects become script objects.
void convertValueToNPVariant(JS::HandleValue value, NPVariant* variant, JSContext* context);
