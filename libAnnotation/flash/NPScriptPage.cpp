#include "NPScriptPage.h"

#include "JSEngineStart.h"

// The engine's stack roots link themselves into the context by design;
// GCC 12 takes that for a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include <jsapi.h>
#include <js/Class.h>
#include <js/Context.h>
#include <js/GCAPI.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/PropertyAndElement.h>
#include <js/Realm.h>
#include <js/String.h>


namespace {

// Movies' scripts are small: the page collects once its heap reaches 1 MiB
// and never grows past 16 MiB. (The engine takes its heap in 1 MiB chunks
// and collects by itself only far above a 1 MiB limit, so that limit would
// be reached without a collection.)
const uint32_t kCollectAtMegabytes = 1;
const uint32_t kHeapLimitBytes = 16 * 1048576;

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS_WITH_SLOTS(1), &JS::DefaultGlobalClassOps, nullptr,
                              nullptr, nullptr};

thread_local CNPScriptPage* t_page = nullptr;

bool LocationGetter(JSContext* context, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CNPScriptPage* page = CNPScriptPage::FromContext(context);
    if (!page) {
        JS_ReportErrorASCII(context, "location: no page");
        return false;
    }
    JSString* text = JS_NewStringCopyN(context, page->GetLocation().data(), page->GetLocation().size());
    if (!text)
        return false;
    args.rval().setString(text);
    return true;
}

bool DefineLocation(JSContext* context, JS::HandleObject object)
{
    return JS_DefineProperty(context, object, "location", LocationGetter, nullptr,
                             JSPROP_PERMANENT | JSPROP_ENUMERATE);
}

} // namespace

CNPScriptPage::CNPScriptPage() : m_context(nullptr), m_location("test.html")
{
}

std::unique_ptr<CNPScriptPage> CNPScriptPage::Create()
{
    if (t_page || !StartJavaScriptEngine())
        return nullptr;
    std::unique_ptr<CNPScriptPage> page(new CNPScriptPage());
    if (!page->Build())
        return nullptr;
    return page;
}

bool CNPScriptPage::Build()
{
    // The thread's one context, shared with the program's other scripts.
    m_context = JavaScriptContext();
    if (!m_context)
        return false;
    JS_SetGCParameter(m_context, JSGC_MAX_BYTES, kHeapLimitBytes);
    JS_SetGCParameter(m_context, JSGC_ALLOCATION_THRESHOLD, kCollectAtMegabytes);
    t_page = this;
    JS_SetContextPrivate(m_context, this);
    JS::RealmOptions options;
    JS::RootedObject global(m_context, JS_NewGlobalObject(m_context, &kGlobalClass, nullptr,
                                                          JS::FireOnNewGlobalHook, options));
    if (!global)
        return false;
    JSAutoRealm realm(m_context, global);
    if (!JS::InitRealmStandardClasses(m_context))
        return false;
    const unsigned fixed = JSPROP_READONLY | JSPROP_PERMANENT | JSPROP_ENUMERATE;
    for (const char* name : {"window", "top"}) {
        JS::RootedObject object(m_context, JS_DefineObject(m_context, global, name, nullptr, fixed));
        if (!object || !DefineLocation(m_context, object))
            return false;
    }
    if (!DefineLocation(m_context, global))
        return false;
    m_global.reset(new JS::PersistentRootedObject(m_context, global));
    return true;
}

CNPScriptPage::~CNPScriptPage()
{
    m_global.reset();
    // The context is shared and stays: the page's global is collected now,
    // or pages made one after another fill its heap.
    if (m_context)
        JS_GC(m_context);
    if (m_context && JS_GetContextPrivate(m_context) == this)
        JS_SetContextPrivate(m_context, nullptr);
    if (t_page == this)
        t_page = nullptr;
}

JSObject* CNPScriptPage::GetGlobal() const
{
    return m_global ? m_global->get() : nullptr;
}

const JSClass* CNPScriptPage::GlobalClass()
{
    return &kGlobalClass;
}

CNPScriptPage* CNPScriptPage::FromContext(JSContext* context)
{
    if (!context || context != (t_page ? t_page->m_context : nullptr))
        return nullptr;
    return static_cast<CNPScriptPage*>(JS_GetContextPrivate(context));
}
