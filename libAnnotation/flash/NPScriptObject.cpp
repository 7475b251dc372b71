/*
 * Wraps JavaScript objects in reference-counted records for the plug-in and converts values in
 * both directions. An object on its way out is rooted in a new record by NPN_CreateScriptObject;
 * on its way back AsScriptObject recognises the record by its class pointer and the rooted object
 * is taken out again. Strings are copied each way, so neither side holds the other's memory. The
 * file also keeps the instance whose call is running, as a value that nested calls save and
 * restore.
 */
#include "NPScriptObject.h"

#include <jsapi.h>
#include <js/CharacterEncoding.h>
#include <js/Object.h>
#include <js/String.h>

#include <cstdlib>
#include <new>

#include <QString>

#include "INSPluginHostWnd.h"
#include "NPBrowserFunctions.h"
#include "NPScriptPage.h"

// With the remaining entries null, calls on script objects must be caught with AsScriptObject
// before a class function is used, as the browser functions do.
NPClass javascriptNPClass = {1,       jsAllocate, jsDeallocate, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr,    nullptr,      nullptr, nullptr, nullptr};
NPClass* NPScriptObjectClass = &javascriptNPClass;

// The record is not usable yet: its context is null and its root empty until
// NPN_CreateScriptObject fills both. Lack of memory gives null instead of an exception.
NPObject* jsAllocate(NPP, NPClass*)
{
    NPJavaScriptObject* object = new (std::nothrow) NPJavaScriptObject();
    if (object)
        object->context = nullptr;
    return object;
}

// The cast back to the full type is what makes delete run the destructor of the persistent root.
void jsDeallocate(NPObject* object)
{
    // Drops the root with the record.
    delete static_cast<NPJavaScriptObject*>(object);
}

NPJavaScriptObject* AsScriptObject(NPObject* object)
{
    if (!object || object->_class != NPScriptObjectClass)
        return nullptr;
    return static_cast<NPJavaScriptObject*>(object);
}

namespace {
NPP g_callingInstance = nullptr;
}

// Markers nest like a stack. If a call for instance A leads to one for B, Current answers B until
// the inner marker ends, then A again. They must therefore be destroyed in reverse order, as
// locals are.
CScriptCallingInstance::CScriptCallingInstance(NPP npp) : m_previous(g_callingInstance)
{
    // A call without instance keeps the one already running.
    if (npp)
        g_callingInstance = npp;
}

CScriptCallingInstance::~CScriptCallingInstance()
{
    g_callingInstance = m_previous;
}

NPP CScriptCallingInstance::Current()
{
    return g_callingInstance;
}

NPObject* NPN_CreateScriptObject(NPP npp, JS::HandleObject object, JSContext* context)
{
    if (INSPluginHostWnd* window = HostWindowOf(npp)) {
        JSAutoRealm realm(context, object);
        window->NSPluginHostWndWrapperObject(context, object);
    }
    // AsScriptObject passes a null on, so a failed creation leaves through the early return before
    // the context and root are set.
    NPObject* created = NPN_CreateObject(npp, NPScriptObjectClass);
    NPJavaScriptObject* script = AsScriptObject(created);
    if (!script)
        return created;
    script->context = context;
    script->object.init(context, object);
    return created;
}

JSString* NewStringFromUTF8(JSContext* context, const char* bytes, size_t length)
{
    // Bytes that are no UTF-8 become replacement characters rather than
    // failing the whole call.
    const QString decoded = bytes ? QString::fromUtf8(bytes, static_cast<int>(length)) : QString();
    // The engine copies the characters, so the decoded text need only live until this returns.
    return JS_NewUCStringCopyN(context, reinterpret_cast<const char16_t*>(decoded.utf16()),
                               static_cast<size_t>(decoded.size()));
}

namespace {

// A UTF-8 copy from the plug-in's heap, zero-terminated past its length.
bool StringToNPString(JSContext* context, JS::HandleString string, NPString& out)
{
    // The engine may hold a concatenated string in pieces; both UTF-8 functions below need it in
    // one run. The linear pointer is not rooted itself, so nothing that can collect belongs
    // between here and the copy.
    JSLinearString* linear = JS_EnsureLinearString(context, string);
    if (!linear)
        return false;
    // The length is in UTF-8 bytes, not characters: "é" is one character but two bytes, so three
    // are allocated with the terminator.
    const size_t length = JS::GetDeflatedUTF8StringLength(linear);
    char* bytes = static_cast<char*>(std::malloc(length + 1));
    if (!bytes)
        return false;
    // The span leaves out the extra byte, so the terminator fits even when all of it is filled.
    const size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(bytes, length));
    bytes[written] = '\0';
    out.UTF8Characters = bytes;
    out.UTF8Length = static_cast<uint32_t>(written);
    return true;
}

} // namespace

// The result is not rooted. The caller must root it before the next engine call that may allocate.
JS::Value convertNPVariantToValue(const NPVariant* variant, JSContext* context)
{
    if (!variant)
        return JS::UndefinedValue();
    switch (variant->type) {
    case NPVariantType_Null:
        return JS::NullValue();
    case NPVariantType_Bool:
        return JS::BooleanValue(variant->value.boolValue);
    case NPVariantType_Int32:
        return JS::Int32Value(variant->value.intValue);
    case NPVariantType_Double:
        return JS::DoubleValue(variant->value.doubleValue);
    case NPVariantType_String: {
        const NPString& text = variant->value.stringValue;
        JSString* string = NewStringFromUTF8(context, text.UTF8Characters, text.UTF8Length);
        if (!string) {
            // The failed string is passed on as undefined, so its exception must not stay pending
            // and upset the caller's next engine call.
            JS_ClearPendingException(context);
            return JS::UndefinedValue();
        }
        return JS::StringValue(string);
    }
    case NPVariantType_Object:
        if (NPJavaScriptObject* script = AsScriptObject(variant->value.objectValue))
            return JS::ObjectOrNullValue(script->object.get());
        return JS::UndefinedValue();
    case NPVariantType_Void:
    default:
        return JS::UndefinedValue();
    }
}

void convertValueToNPVariant(JS::HandleValue value, NPVariant* variant, JSContext* context)
{
    if (!variant)
        return;
    // Void comes first, so a failed string copy, a failed object creation or a kind not handled
    // below, such as a symbol, still leaves a valid variant.
    variant->type = NPVariantType_Void;
    variant->value.objectValue = nullptr;
    if (value.isString()) {
        JS::RootedString string(context, value.toString());
        NPString text;
        if (StringToNPString(context, string, text)) {
            variant->type = NPVariantType_String;
            variant->value.stringValue = text;
        } else {
            JS_ClearPendingException(context);
        }
    } else if (value.isNumber()) {
        // Integers also leave as Double: 5 becomes 5.0, and Int32 is never produced here.
        variant->type = NPVariantType_Double;
        variant->value.doubleValue = value.toNumber();
    } else if (value.isBoolean()) {
        variant->type = NPVariantType_Bool;
        variant->value.boolValue = value.toBoolean();
    } else if (value.isNullOrUndefined()) {
        // Undefined and null both become Null, so undefined does not survive a round trip: it
        // comes back as null.
        variant->type = NPVariantType_Null;
    } else if (value.isObject()) {
        JS::RootedObject object(context, &value.toObject());
        // An object of the page's global class may stand for an NPObject, which is then handed out
        // itself instead of being wrapped.
        if (JS::GetClass(object) == CNPScriptPage::GlobalClass()) {
            const JS::Value slot = JS::GetReservedSlot(object, 0);
            // A pointer stored as a private value reads as a double. A slot that was never set is
            // undefined, so it gives null and must not be read with toPrivate.
            NPObject* stored = slot.isDouble() ? static_cast<NPObject*>(slot.toPrivate()) : nullptr;
            if (stored) {
                variant->type = NPVariantType_Object;
                // The caller gets a reference of its own to release, just as with the newly
                // created script object below.
                variant->value.objectValue = NPN_RetainObject(stored);
            } else {
                variant->type = NPVariantType_Null;
            }
            return;
        }
        // Each conversion makes a new record, so converting one JavaScript object twice gives two
        // different NPObject pointers.
        if (NPObject* script = NPN_CreateScriptObject(nullptr, object, context)) {
            variant->type = NPVariantType_Object;
            variant->value.objectValue = script;
        }
    }
}
