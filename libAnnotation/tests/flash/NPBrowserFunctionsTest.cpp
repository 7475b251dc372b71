#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "NPAPITestSupport.h"
#include "NSPluginHostCtrlImpl.h"

using Calls = std::vector<std::string>;

namespace {

// A plug-in's own object class whose operations record their calls.
struct CountedClass {
    static int allocations;
    static int deallocations;
    static int invocations;
    static bool has;

    static NPObject* Allocate(NPP, NPClass*)
    {
        ++allocations;
        return static_cast<NPObject*>(std::malloc(sizeof(NPObject)));
    }
    static void Deallocate(NPObject* object)
    {
        ++deallocations;
        std::free(object);
    }
    static bool Invoke(NPObject*, NPIdentifier, const NPVariant*, uint32_t count, NPVariant* result)
    {
        ++invocations;
        *result = IntVariant(static_cast<int32_t>(count));
        return true;
    }
    static bool Has(NPObject*, NPIdentifier) { return has; }
    static bool Get(NPObject*, NPIdentifier, NPVariant* result)
    {
        *result = IntVariant(42);
        return true;
    }
    static bool Remove(NPObject*, NPIdentifier) { return true; }
    static bool Construct(NPObject*, const NPVariant*, uint32_t, NPVariant* result)
    {
        *result = BoolVariant(true);
        return true;
    }
};
int CountedClass::allocations = 0;
int CountedClass::deallocations = 0;
int CountedClass::invocations = 0;
bool CountedClass::has = true;

NPClass CountedNPClass(uint32_t version)
{
    NPClass type = {};
    type.structVersion = version;
    type.allocate = CountedClass::Allocate;
    type.deallocate = CountedClass::Deallocate;
    type.invoke = CountedClass::Invoke;
    type.invokeDefault = [](NPObject*, const NPVariant*, uint32_t, NPVariant* result) {
        *result = IntVariant(-5);
        return true;
    };
    type.hasProperty = CountedClass::Has;
    type.getProperty = CountedClass::Get;
    type.removeProperty = CountedClass::Remove;
    type.construct = CountedClass::Construct;
    return type;
}

class NPBrowserFunctionsTest : public NPInstanceFixture
{
};

} // namespace

TEST(NPBrowserTableTest, TheTableIsFilledOnceWithItsRealSizeAndLeavesTheUnofferedEntriesEmpty)
{
    NSPluginHostCtrlImpl::InitPluginCallbacks();
    const NPNetscapeFuncs& table = NSPluginHostCtrlImpl::g_NPNFuncs;
    // The plug-in reads as many entries as the size says: all of them, up to
    // the pop-ups pair, in this build's pointer size.
    EXPECT_EQ(sizeof(NPNetscapeFuncs), table.size);
    EXPECT_EQ(offsetof(NPNetscapeFuncs, poppopupsenabledstate) + sizeof(void*), table.size);
    EXPECT_EQ(19, table.version);
    EXPECT_EQ(&NPN_GetURL, table.geturl);
    EXPECT_EQ(&NPN_UserAgent, table.uagent);
    EXPECT_EQ(&NPN_GetValue, table.getvalue);
    EXPECT_EQ(&NPN_GetStringIdentifier, table.getstringidentifier);
    EXPECT_EQ(&NPN_UTF8FromIdentifier, table.utf8fromidentifier);
    EXPECT_EQ(&NPN_Invoke, table.invoke);
    EXPECT_EQ(&NPN_Evaluate, table.evaluate);
    EXPECT_EQ(&NPN_SetException, table.setexception);
    EXPECT_EQ(nullptr, table.getJavaEnv);
    EXPECT_EQ(nullptr, table.getJavaPeer);
    EXPECT_EQ(nullptr, table.getintidentifier);
    EXPECT_EQ(nullptr, table.identifierisstring);
    EXPECT_EQ(nullptr, table.intfromidentifier);
    EXPECT_EQ(nullptr, table.pushpopupsenabledstate);
    EXPECT_EQ(nullptr, table.poppopupsenabledstate);

    NSPluginHostCtrlImpl::g_NPNFuncs.status = nullptr;
    NSPluginHostCtrlImpl::InitPluginCallbacks();
    EXPECT_EQ(nullptr, table.status) << "filled a second time";
    NSPluginHostCtrlImpl::g_NPNFuncs.status = NPN_Status;
}

TEST(NPBrowserTableTest, TheHostNamesItselfAsItsPlugInExpects)
{
    EXPECT_STREQ("Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0",
                 NPN_UserAgent(nullptr));
    int versions[4] = {-1, -1, -1, -1};
    NPN_Version(&versions[0], &versions[1], &versions[2], &versions[3]);
    EXPECT_EQ((std::vector<int>{0, 19, 0, 19}), std::vector<int>(versions, versions + 4));
}

TEST_F(NPBrowserFunctionsTest, ValuesComeFromTheWindowOrAreFixed)
{
    void* display = nullptr;
    EXPECT_EQ(NPERR_NO_ERROR, NPN_GetValue(&m_instance, NPNVxDisplay, &display));
    EXPECT_EQ(m_window.display, display);

    struct Case {
        NPNVariable variable;
        NPBool expected;
    };
    m_window.windowless = true;
    m_window.xembed = false;
    const Case cases[] = {
        {NPNVjavascriptEnabledBool, 0}, {NPNVisOfflineBool, 0},      {NPNVprivateModeBool, 0},
        {NPNVSupportsXEmbedBool, 0},    {NPNVSupportsWindowless, 1},
    };
    for (const Case& c : cases) {
        NPBool value = 7;
        EXPECT_EQ(NPERR_NO_ERROR, NPN_GetValue(&m_instance, c.variable, &value)) << c.variable;
        EXPECT_EQ(c.expected, value) << c.variable;
    }
    NPNToolkitType toolkit = NPNVGtk12;
    EXPECT_EQ(NPERR_NO_ERROR, NPN_GetValue(&m_instance, NPNVToolkit, &toolkit));
    EXPECT_EQ(NPNVGtk2, toolkit);

    int untouched = 99;
    EXPECT_EQ(NPERR_GENERIC_ERROR, NPN_GetValue(&m_instance, NPNVxtAppContext, &untouched));
    EXPECT_EQ(99, untouched);
}

TEST_F(NPBrowserFunctionsTest, GetValueWithoutInstanceWindowOrValuePointerFails)
{
    NPBool value = 0;
    NPP_t lost = {nullptr, nullptr};
    EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR, NPN_GetValue(nullptr, NPNVjavascriptEnabledBool, &value));
    EXPECT_EQ(NPERR_INVALID_PARAM, NPN_GetValue(&m_instance, NPNVjavascriptEnabledBool, nullptr));
    EXPECT_EQ(NPERR_INVALID_PARAM, NPN_GetValue(&lost, NPNVjavascriptEnabledBool, nullptr));
    EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR, NPN_GetValue(&lost, NPNVjavascriptEnabledBool, &value));
}

TEST_F(NPBrowserFunctionsTest, TheWindowObjectIsAScriptObjectForTheGlobalWithTheWindowsScriptingObject)
{
    NPObject* window = WindowObject();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(NPScriptObjectClass, window->_class);
    EXPECT_EQ(2u, window->referenceCount);
    EXPECT_EQ((Calls{"FSKObj"}), m_window.calls);

    NPVariant type = Eval("typeof FSKObj");
    EXPECT_EQ("object", VariantText(type));
    NPN_ReleaseVariantValue(&type);
    for (const char* script : {"location", "window.location", "top.location"}) {
        NPVariant location = Eval(script);
        ASSERT_EQ(NPVariantType_String, location.type) << script;
        EXPECT_EQ("test.html", VariantText(location)) << script;
        NPN_ReleaseVariantValue(&location);
    }
}

TEST_F(NPBrowserFunctionsTest, SetValueSetsTheWindowlessAndTransparentFlags)
{
    EXPECT_EQ(NPERR_NO_ERROR, NPN_SetValue(&m_instance, NPPVpluginWindowBool, nullptr));
    EXPECT_TRUE(m_window.windowless);
    EXPECT_EQ(NPERR_NO_ERROR, NPN_SetValue(&m_instance, NPPVpluginWindowBool, reinterpret_cast<void*>(1)));
    EXPECT_FALSE(m_window.windowless);
    EXPECT_EQ(NPERR_NO_ERROR, NPN_SetValue(&m_instance, NPPVpluginTransparentBool, reinterpret_cast<void*>(1)));
    EXPECT_TRUE(m_window.transparent);
    EXPECT_EQ(NPERR_NO_ERROR, NPN_SetValue(&m_instance, NPPVpluginTransparentBool, nullptr));
    EXPECT_FALSE(m_window.transparent);
    EXPECT_EQ(NPERR_GENERIC_ERROR, NPN_SetValue(&m_instance, NPPVpluginNameString, nullptr));
    EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR, NPN_SetValue(nullptr, NPPVpluginWindowBool, nullptr));
}

TEST_F(NPBrowserFunctionsTest, UrlsAreQueuedByTheWindowAndDrawingRequestsPassedOn)
{
    int notifyData = 0;
    EXPECT_EQ(NPERR_NO_ERROR, NPN_GetURL(&m_instance, "movie.xml", "_self"));
    EXPECT_EQ(NPERR_NO_ERROR, NPN_GetURLNotify(&m_instance, "javascript:1", nullptr, &notifyData));
    NPRect rect = {1, 2, 3, 4};
    NPN_InvalidateRect(&m_instance, &rect);
    NPN_ForceRedraw(&m_instance);
    EXPECT_EQ((Calls{"requestURL movie.xml _self", "requestURL javascript:1 (null) notify data",
                     "ForceRedrawRect 2,1,4,3", "ForceRedraw"}),
              m_window.calls);

    NPP_t lost = {nullptr, nullptr};
    EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR, NPN_GetURL(nullptr, "a", nullptr));
    EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR, NPN_GetURL(&lost, "a", nullptr));
    EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR, NPN_GetURLNotify(&lost, "a", nullptr, nullptr));
    NPN_InvalidateRect(&lost, &rect);
    NPN_ForceRedraw(nullptr);
    EXPECT_EQ(4u, m_window.calls.size());

    // Streams from the plug-in are not offered.
    EXPECT_EQ(NPERR_NO_ERROR, NPN_PostURL(&m_instance, "a", nullptr, 0, nullptr, 0));
    EXPECT_EQ(0, NPN_Write(&m_instance, nullptr, 10, nullptr));
    EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR, NPN_DestroyStream(nullptr, nullptr, 0));
    EXPECT_EQ(NPERR_NO_ERROR, NPN_DestroyStream(&lost, nullptr, 0));
}

TEST_F(NPBrowserFunctionsTest, ObjectsCountTheirReferencesAndGoAtZeroOnce)
{
    EXPECT_EQ(nullptr, NPN_CreateObject(&m_instance, nullptr));
    NPClass counted = CountedNPClass(3);
    CountedClass::allocations = CountedClass::deallocations = 0;
    NPObject* object = NPN_CreateObject(&m_instance, &counted);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(1, CountedClass::allocations);
    EXPECT_EQ(&counted, object->_class);
    EXPECT_EQ(1u, object->referenceCount);
    EXPECT_EQ(object, NPN_RetainObject(object));
    EXPECT_EQ(2u, object->referenceCount);
    NPN_ReleaseObject(object);
    EXPECT_EQ(0, CountedClass::deallocations);
    NPN_ReleaseObject(object);
    EXPECT_EQ(1, CountedClass::deallocations);
    EXPECT_EQ(nullptr, NPN_RetainObject(nullptr));
    NPN_ReleaseObject(nullptr);

    // A count already 0 is left alone.
    NPObject zero = {&counted, 0};
    NPN_ReleaseObject(&zero);
    EXPECT_EQ(0u, zero.referenceCount);
    EXPECT_EQ(1, CountedClass::deallocations);

    // A class without operations gets a bare header, freed at 0.
    NPClass bare = {};
    NPObject* plain = NPN_CreateObject(&m_instance, &bare);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(1u, plain->referenceCount);
    NPN_ReleaseObject(plain);
}

TEST_F(NPBrowserFunctionsTest, OtherClassesAreCalledThroughTheirOperations)
{
    NPClass counted = CountedNPClass(3);
    NPObject* object = NPN_CreateObject(&m_instance, &counted);
    Keep(object);
    NPIdentifier name = NPN_GetStringIdentifier("anything");
    NPVariant args[2] = {IntVariant(1), IntVariant(2)};
    NPVariant result = VoidVariant();
    EXPECT_TRUE(NPN_Invoke(&m_instance, object, name, args, 2, &result));
    EXPECT_EQ(2, result.value.intValue);
    EXPECT_TRUE(NPN_InvokeDefault(&m_instance, object, nullptr, 0, &result));
    EXPECT_EQ(-5, result.value.intValue);

    CountedClass::has = true;
    EXPECT_TRUE(NPN_GetProperty(&m_instance, object, name, &result));
    EXPECT_EQ(42, result.value.intValue);
    EXPECT_TRUE(NPN_RemoveProperty(&m_instance, object, name));
    CountedClass::has = false;
    result = IntVariant(3);
    EXPECT_FALSE(NPN_GetProperty(&m_instance, object, name, &result));
    EXPECT_EQ(NPVariantType_Int32, result.type) << "untouched when the property is missing";
    EXPECT_FALSE(NPN_RemoveProperty(&m_instance, object, name));
    CountedClass::has = true;

    EXPECT_TRUE(NPN_Construct(&m_instance, object, nullptr, 0, &result));
    NPClass older = CountedNPClass(2);
    NPObject* old = Keep(NPN_CreateObject(&m_instance, &older));
    EXPECT_FALSE(NPN_Construct(&m_instance, old, nullptr, 0, &result));
    EXPECT_FALSE(NPN_Enumerate(&m_instance, object, nullptr, nullptr));

    // Without the operations.
    NPClass bare = {};
    bare.structVersion = 3;
    NPObject* plain = Keep(NPN_CreateObject(&m_instance, &bare));
    result = IntVariant(3);
    EXPECT_TRUE(NPN_Invoke(&m_instance, plain, name, nullptr, 0, &result));
    EXPECT_EQ(NPVariantType_Void, result.type);
    result = IntVariant(3);
    EXPECT_TRUE(NPN_InvokeDefault(&m_instance, plain, nullptr, 0, &result));
    EXPECT_EQ(NPVariantType_Void, result.type);
    result = IntVariant(3);
    EXPECT_FALSE(NPN_GetProperty(&m_instance, plain, name, &result));
    EXPECT_EQ(NPVariantType_Void, result.type);
    EXPECT_FALSE(NPN_SetProperty(&m_instance, plain, name, &result));
    EXPECT_FALSE(NPN_HasProperty(&m_instance, plain, name));
    EXPECT_FALSE(NPN_HasMethod(&m_instance, plain, name));
    EXPECT_FALSE(NPN_RemoveProperty(&m_instance, plain, name));
    EXPECT_FALSE(NPN_Construct(&m_instance, plain, nullptr, 0, &result));
    ReleaseKept();
}

TEST_F(NPBrowserFunctionsTest, ReleasingAVariantFreesItsTextOrReleasesItsObjectAndLeavesItVoid)
{
    NPN_ReleaseVariantValue(nullptr);
    const NPString source = {"abc\xC3\xA9", 5};
    NPVariant text = VoidVariant();
    NPN_InitializeVariantWithStringCopy(&text, &source);
    ASSERT_EQ(NPVariantType_String, text.type);
    EXPECT_NE(source.UTF8Characters, text.value.stringValue.UTF8Characters);
    EXPECT_EQ("abc\xC3\xA9", VariantText(text));
    NPN_ReleaseVariantValue(&text);
    EXPECT_EQ(NPVariantType_Void, text.type);
    EXPECT_EQ(nullptr, text.value.stringValue.UTF8Characters);
    EXPECT_EQ(0u, text.value.stringValue.UTF8Length);

    NPClass counted = CountedNPClass(3);
    CountedClass::deallocations = 0;
    NPVariant object = ObjectVariant(NPN_CreateObject(&m_instance, &counted));
    NPN_ReleaseVariantValue(&object);
    EXPECT_EQ(1, CountedClass::deallocations);
    EXPECT_EQ(NPVariantType_Void, object.type);
    EXPECT_EQ(nullptr, object.value.objectValue);

    NPVariant number = IntVariant(5);
    NPN_ReleaseVariantValue(&number);
    EXPECT_EQ(NPVariantType_Void, number.type);
}
