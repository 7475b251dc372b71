// A plug-in instance whose host window records what the browser functions
// ask of it and lends them a real JavaScript page; and helpers to make and
// read variants the way the plug-in does.
#pragma once

#include <gtest/gtest.h>

#include <jsapi.h>
#include <js/PropertyAndElement.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "INSPluginHostWnd.h"
#include "NPBrowserFunctions.h"
#include "NPScriptObject.h"
#include "NPScriptPage.h"

class CRecordingHostWnd : public INSPluginHostWnd
{
public:
    void requestURL(const char* url, const char* target, void* notifyData, bool notify) override
    {
        calls.push_back(std::string("requestURL ") + (url ? url : "(null)") + " " + (target ? target : "(null)") +
                        (notify ? " notify" : "") + (notifyData ? " data" : ""));
    }
    void ForceRedraw() override { calls.push_back("ForceRedraw"); }
    void ForceRedrawRect(NPRect* rect) override
    {
        calls.push_back(rect ? "ForceRedrawRect " + std::to_string(rect->left) + "," + std::to_string(rect->top) +
                                   "," + std::to_string(rect->right) + "," + std::to_string(rect->bottom)
                             : std::string("ForceRedrawRect (null)"));
    }
    void* GetDisplay() override { return display; }
    bool SupportsXEmbed() override { return xembed; }
    bool IsPluginWindowless() override { return windowless; }
    void SetPluginWindowless(bool flag) override { windowless = flag; }
    void SetPluginTransparent(bool flag) override { transparent = flag; }
    bool IsFlashPaused() override { return paused; }
    JSContext* GetGlobalContext() override { return page ? page->GetContext() : nullptr; }
    JSObject* GetGlobalObject() override { return page ? page->GetGlobal() : nullptr; }
    // Stands in for the window's scripting object with a plain one.
    void NSPluginHostWndWrapperObject(JSContext* context, JS::HandleObject object) override
    {
        calls.push_back("FSKObj");
        JS::RootedObject wrapper(context, JS_NewPlainObject(context));
        if (wrapper)
            JS_DefineProperty(context, object, "FSKObj", wrapper, JSPROP_READONLY | JSPROP_PERMANENT);
    }

    std::vector<std::string> calls;
    void* display = reinterpret_cast<void*>(0x1234);
    bool xembed = true;
    bool windowless = false;
    bool transparent = false;
    bool paused = false;
    CNPScriptPage* page = nullptr;
};

inline NPVariant VoidVariant()
{
    NPVariant variant;
    variant.type = NPVariantType_Void;
    variant.value.objectValue = nullptr;
    return variant;
}

inline NPVariant IntVariant(int32_t value)
{
    NPVariant variant = VoidVariant();
    variant.type = NPVariantType_Int32;
    variant.value.intValue = value;
    return variant;
}

inline NPVariant DoubleVariant(double value)
{
    NPVariant variant = VoidVariant();
    variant.type = NPVariantType_Double;
    variant.value.doubleValue = value;
    return variant;
}

inline NPVariant BoolVariant(bool value)
{
    NPVariant variant = VoidVariant();
    variant.type = NPVariantType_Bool;
    variant.value.boolValue = value;
    return variant;
}

// Borrows the text: the variant must not be released.
inline NPVariant StringVariant(const char* text, size_t length)
{
    NPVariant variant = VoidVariant();
    variant.type = NPVariantType_String;
    variant.value.stringValue.UTF8Characters = text;
    variant.value.stringValue.UTF8Length = static_cast<uint32_t>(length);
    return variant;
}

inline NPVariant StringVariant(const char* text)
{
    return StringVariant(text, std::strlen(text));
}

inline NPVariant ObjectVariant(NPObject* object)
{
    NPVariant variant = VoidVariant();
    variant.type = NPVariantType_Object;
    variant.value.objectValue = object;
    return variant;
}

inline std::string VariantText(const NPVariant& variant)
{
    return std::string(variant.value.stringValue.UTF8Characters, variant.value.stringValue.UTF8Length);
}

// An instance with its window and the host's page.
class NPInstanceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_page = CNPScriptPage::Create();
        ASSERT_TRUE(m_page);
        m_window.page = m_page.get();
        m_instance.pdata = nullptr;
        m_instance.ndata = static_cast<INSPluginHostWnd*>(&m_window);
    }
    void TearDown() override
    {
        ReleaseKept();
        m_page.reset();
    }

    // Before the classes of a test's own objects go.
    void ReleaseKept()
    {
        for (NPObject* object : m_objects)
            NPN_ReleaseObject(object);
        m_objects.clear();
    }

    // The window object the plug-in asks for, released after the test.
    NPObject* WindowObject()
    {
        NPObject* object = nullptr;
        EXPECT_EQ(NPERR_NO_ERROR, NPN_GetValue(&m_instance, NPNVWindowNPObject, &object));
        if (object) {
            // The host keeps one reference more than the plug-in's.
            m_objects.push_back(object);
            m_objects.push_back(object);
        }
        return object;
    }

    // The value of a script, evaluated on the object (the window by default).
    NPVariant Eval(const char* script, NPObject* object = nullptr)
    {
        NPString text{script, static_cast<uint32_t>(std::strlen(script))};
        NPVariant result = VoidVariant();
        EXPECT_TRUE(NPN_Evaluate(&m_instance, object ? object : WindowObject(), &text, &result)) << script;
        return result;
    }

    NPObject* Keep(NPObject* object)
    {
        if (object)
            m_objects.push_back(object);
        return object;
    }

    std::unique_ptr<CNPScriptPage> m_page;
    CRecordingHostWnd m_window;
    NPP_t m_instance;
    std::vector<NPObject*> m_objects;
};
