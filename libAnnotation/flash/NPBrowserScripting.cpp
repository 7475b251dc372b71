// The scripting calls of the browser functions: on script objects they work
// on the JavaScript object in the host's context, on any other object they
// call its class.
#include "NPBrowserFunctions.h"

#include <jsapi.h>
#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/CompileOptions.h>
#include <js/GCAPI.h>
#include <js/GlobalObject.h>
#include <js/PropertyAndElement.h>
#include <js/SourceText.h>

#include <cstdio>
#include <cstring>

#include <QString>

#include "INSPluginHostWnd.h"
#include "NPScriptObject.h"
#include "ScriptTimeLimit.h"

namespace {

// The object pointer is cleared along with the type, so a caller that reads the union without
// looking at the type finds null. A null variant is accepted, because a plug-in may not want the
// result.
void SetVoid(NPVariant* variant)
{
    if (variant) {
        variant->type = NPVariantType_Void;
        variant->value.objectValue = nullptr;
    }
}

// The property key of a string identifier; false for integers.
bool PropertyKey(JSContext* context, NPIdentifier identifier, JS::MutableHandleId key)
{
    // Integer identifiers have no name and end here. A string that spells an index still works as
    // in JavaScript: the name "0" reaches element 0 of an array.
    const char* name = IdentifierName(identifier);
    if (!name)
        return false;
    // The string is rooted because JS_StringToId may allocate, and a collection in between could
    // move it.
    JS::RootedString string(context, NewStringFromUTF8(context, name, std::strlen(name)));
    return string && JS_StringToId(context, string, key);
}

// The engine's state for a call on a script object: its realm entered, the
// object and the identifier's key rooted.
class ScriptCall
{
public:
    // Initialisation follows the order of the member declarations, and each step needs the one
    // before: the realm is entered before anything is rooted or created, and the key exists before
    // PropertyKey writes to it. The script object must already have its context and object set.
    ScriptCall(NPJavaScriptObject* script, NPIdentifier identifier)
        : context(script->context),
          realm(script->context, script->object),
          object(script->context, script->object),
          key(script->context),
          named(PropertyKey(context, identifier, &key))
    {
    }
    // A failed call leaves no exception behind for the next one. The
    // engine collects only when asked or while scripts run, and a plug-in
    // may call for a long time without running any.
    ~ScriptCall()
    {
        // This body runs before the members are destroyed, so the realm is still entered. Locals
        // of the caller declared after the ScriptCall are gone by then. A converted result
        // survives the collection, since it is a heap copy, a plain value or an object with its
        // own persistent root.
        JS_ClearPendingException(context);
        JS_MaybeGC(context);
    }

    // Keep this order of declaration: the engine's stack roots must be released in the reverse
    // order of their creation, and the realm is left last.
    JSContext* context;
    JSAutoRealm realm;
    JS::RootedObject object;
    JS::RootedId key;
    // False for an integer identifier or when the key could not be made. The key may be used only
    // when this is true.
    bool named;
};

} // namespace

// The plug-in learns only that its call failed; the program's log says why.
static void ReportStopped()
{
    std::fprintf(stderr, "A plug-in's script was stopped: it ran longer than %lld ms.\n",
                 static_cast<long long>(CScriptTimeLimit::kDefaultBudget.count()));
}

// Shared path for running text. It does not mark the calling instance or look at the pause state;
// NPN_Evaluate does both before it comes here. With no identifier to look up it uses no
// ScriptCall, and so clears the exception and offers the collection itself on both ways out.
bool EvaluateScript(NPJavaScriptObject* script, const NPString& text, NPVariant* result)
{
    JSContext* context = script->context;
    JSAutoRealm realm(context, script->object);
    JS::RootedObject scope(context, script->object);
    JS::CompileOptions options(context);
    options.setFileAndLine("script", 1);
    // Decoded here, so that bytes that are no UTF-8 read as replacement
    // characters, as in every other text from the plug-in.
    const QString decoded =
        text.UTF8Characters ? QString::fromUtf8(text.UTF8Characters, static_cast<int>(text.UTF8Length)) : QString();
    JS::SourceText<char16_t> source;
    JS::RootedValue value(context);
    // The source only borrows the characters, so the decoded string must outlive the evaluation.
    // Empty text is a valid script: it yields undefined, which the conversion turns into a Null
    // variant with a true answer.
    bool ok = source.init(context, reinterpret_cast<const char16_t*>(decoded.utf16()),
                          static_cast<size_t>(decoded.size()), JS::SourceOwnership::Borrowed);
    {
        // The inner block ends the time limit as soon as the script is done. Expired must be asked
        // while the limit still exists; it tells a script that was stopped from one that threw or
        // did not compile.
        CScriptTimeLimit limit(context);
        if (ok && JS_IsGlobalObject(scope)) {
            ok = JS::Evaluate(context, options, source, &value);
        } else if (ok) {
            // For an object other than the global, the object goes on the scope chain, so a bare
            // name in the text is looked up on it first and then on the global.
            JS::RootedObjectVector chain(context);
            ok = chain.append(scope) && JS::Evaluate(context, chain, options, source, &value);
        }
        if (!ok && limit.Expired())
            ReportStopped();
    }
    if (!ok) {
        JS_ClearPendingException(context);
        SetVoid(result);
        JS_MaybeGC(context);
        return false;
    }
    convertValueToNPVariant(value, result, context);
    JS_MaybeGC(context);
    return true;
}

// False is answered only for a null object, an integer identifier on a script object, a refused
// "eval", or when the object's own class says so.
bool NPN_Invoke(NPP npp, NPObject* object, NPIdentifier methodName, const NPVariant* args, uint32_t argCount,
                NPVariant* result)
{
    if (!object)
        return false;
    // With no argument array the count is forced to zero, so neither the loop below nor a class's
    // invoke reads through the null pointer.
    if (!args)
        argCount = 0;
    // Set before the branch, so that a class's own invoke also runs with this instance as the
    // current one. The previous instance comes back on every return.
    CScriptCallingInstance calling(npp);
    NPJavaScriptObject* script = AsScriptObject(object);
    if (!script) {
        if (object->_class && object->_class->invoke)
            return object->_class->invoke(object, methodName, args, argCount, result);
        SetVoid(result);
        return true;
    }
    const char* name = IdentifierName(methodName);
    if (!name)
        return false;
    // "eval" is never looked up as a property. It goes through NPN_Evaluate, so the pause check
    // applies and the object becomes the scope. Exactly one String argument is accepted: two
    // arguments, or a single Int32, answer false.
    if (std::strcmp(name, "eval") == 0) {
        if (argCount != 1 || args[0].type != NPVariantType_String)
            return false;
        NPString text = args[0].value.stringValue;
        return NPN_Evaluate(npp, object, &text, result);
    }
    ScriptCall call(script, methodName);
    JS::RootedValue function(call.context);
    // A property that is absent, throws when read or is not callable skips the call and ends in
    // the Void result below.
    if (call.named && JS_GetPropertyById(call.context, call.object, call.key, &function) && function.isObject() &&
        JS::IsCallable(&function.toObject())) {
        JS::RootedValueVector values(call.context);
        bool converted = true;
        // Each value goes straight into the rooted vector, because converting the next argument
        // may allocate and collect. The loop stops at the first append that fails, and the
        // function is then not called.
        for (uint32_t i = 0; i < argCount && converted; ++i)
            converted = values.append(convertNPVariantToValue(&args[i], call.context));
        JS::RootedValue value(call.context);
        CScriptTimeLimit limit(call.context);
        const bool called = converted && JS_CallFunctionValue(call.context, call.object, function, values, &value);
        if (!called && limit.Expired())
            ReportStopped();
        if (called) {
            convertValueToNPVariant(value, result, call.context);
            return true;
        }
    }
    // A missing method or a failing call is no failure of the invocation.
    SetVoid(result);
    return true;
}

// Script objects need no branch of their own here: their class has no invokeDefault, so they get
// Void and true like any object that lacks one.
bool NPN_InvokeDefault(NPP, NPObject* object, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    if (!object)
        return false;
    if (object->_class && object->_class->invokeDefault)
        return object->_class->invokeDefault(object, args, args ? argCount : 0, result);
    SetVoid(result);
    return true;
}

bool NPN_Evaluate(NPP npp, NPObject* object, NPString* script, NPVariant* result)
{
    INSPluginHostWnd* window = HostWindowOf(npp);
    // The pause is checked before anything else, so a paused movie cannot run script through
    // "eval" either.
    if (!object || !window || window->IsFlashPaused())
        return false;
    NPJavaScriptObject* scriptObject = AsScriptObject(object);
    if (!scriptObject || !script) {
        SetVoid(result);
        return false;
    }
    // When reached from NPN_Invoke this nests inside that call's marker with the same instance,
    // and each restores what it found.
    CScriptCallingInstance calling(npp);
    return EvaluateScript(scriptObject, *script, result);
}

bool NPN_GetProperty(NPP, NPObject* object, NPIdentifier propertyName, NPVariant* result)
{
    if (!object)
        return false;
    NPJavaScriptObject* script = AsScriptObject(object);
    if (!script) {
        NPClass* type = object->_class;
        if (!type || !type->hasProperty || !type->getProperty) {
            SetVoid(result);
            return false;
        }
        // The class is asked for the value only after it has confirmed that the property exists.
        return type->hasProperty(object, propertyName) && type->getProperty(object, propertyName, result);
    }
    ScriptCall call(script, propertyName);
    JS::RootedValue value(call.context);
    // Reading an absent property is no failure in JavaScript: it gives undefined, so the plug-in
    // gets true and a Null variant. False means an integer identifier or a throwing read.
    if (!call.named || !JS_GetPropertyById(call.context, call.object, call.key, &value)) {
        SetVoid(result);
        return false;
    }
    convertValueToNPVariant(value, result, call.context);
    return true;
}

bool NPN_SetProperty(NPP, NPObject* object, NPIdentifier propertyName, const NPVariant* value)
{
    if (!object)
        return false;
    NPJavaScriptObject* script = AsScriptObject(object);
    if (!script)
        return object->_class && object->_class->setProperty &&
               object->_class->setProperty(object, propertyName, value);
    ScriptCall call(script, propertyName);
    if (!call.named)
        return false;
    JS::RootedValue converted(call.context, convertNPVariantToValue(value, call.context));
    JS_SetPropertyById(call.context, call.object, call.key, converted);
    return true;
}

bool NPN_RemoveProperty(NPP, NPObject* object, NPIdentifier propertyName)
{
    if (!object)
        return false;
    NPJavaScriptObject* script = AsScriptObject(object);
    if (!script) {
        NPClass* type = object->_class;
        return type && type->hasProperty && type->removeProperty && type->hasProperty(object, propertyName) &&
               type->removeProperty(object, propertyName);
    }
    ScriptCall call(script, propertyName);
    bool found = false;
    // Existence is checked first because deleting an absent property counts as a success in
    // JavaScript.
    if (!call.named || !JS_HasPropertyById(call.context, call.object, call.key, &found) || !found)
        return false;
    // The engine reports a refusal here and not as an exception. Deleting "location" from the
    // page's global, where it is defined as permanent, returns true from the call but leaves this
    // not ok, so the answer is false.
    JS::ObjectOpResult deleted;
    return JS_DeletePropertyById(call.context, call.object, call.key, deleted) && deleted.ok();
}

bool NPN_HasProperty(NPP, NPObject* object, NPIdentifier propertyName)
{
    if (!object)
        return false;
    NPJavaScriptObject* script = AsScriptObject(object);
    if (!script)
        return object->_class && object->_class->hasProperty && object->_class->hasProperty(object, propertyName);
    // The engine's lookup includes the prototype chain, so "toString" is found on an ordinary
    // object.
    ScriptCall call(script, propertyName);
    bool found = false;
    return call.named && JS_HasPropertyById(call.context, call.object, call.key, &found) && found;
}

bool NPN_HasMethod(NPP, NPObject* object, NPIdentifier methodName)
{
    if (!object)
        return false;
    NPJavaScriptObject* script = AsScriptObject(object);
    if (!script)
        return object->_class && object->_class->hasMethod && object->_class->hasMethod(object, methodName);
    ScriptCall call(script, methodName);
    JS::RootedValue value(call.context);
    // A value other than undefined is enough here; whether it can be called is tested only in
    // NPN_Invoke.
    return call.named && JS_GetPropertyById(call.context, call.object, call.key, &value) && !value.isUndefined();
}

bool NPN_Enumerate(NPP, NPObject*, NPIdentifier**, uint32_t*)
{
    // Both output parameters stay untouched, so a caller may read them only after a true answer.
    return false;
}

bool NPN_Construct(NPP, NPObject* object, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    // Classes up to struct version 2 end before the construct field, so the version must be tested
    // before that field is read. Script objects have version 1 and are refused here.
    if (!object || !object->_class || object->_class->structVersion <= 2 || !object->_class->construct)
        return false;
    return object->_class->construct(object, args, args ? argCount : 0, result);
}
