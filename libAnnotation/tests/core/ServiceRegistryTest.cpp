/*
 * Drives the process-wide service slots and the per-object hosts reached through
 * CAnnotationManipulator, using fakes that record what is done to them. A browser or math service
 * is found by asking an object for a host interface; CServiceFake answers with the host a test
 * plugged in and otherwise passes the query to its base. The manipulator reads or sets the service
 * on that host and has to give back the reference it received, which shows as a host count of 1.
 * The slots outlive a single test, so the fixture clears them after each one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserFactory.h"
#include "IAnnotationBrowserHost.h"
#include "IAnnotationGraphFactory.h"
#include "IAnnotationMathController.h"
#include "WidgetRedirectHandler.h"
#include "annotationhelper.h"

namespace {

// Keeps each address it is told to load, in order, so a test can tell one load from two and
// compare the exact bytes.
class CFakeDelegate : public IAnnotationBrowserDelegate
{
public:
    void NavigateTo(const std::string& address) override { visited.push_back(address); }
    std::vector<std::string> visited;
};

// Counts the views made and shares ownership of the latest one, so a test can still read its
// visited list after the host has let go of it.
class CFakeBrowserFactory : public IAnnotationBrowserFactory
{
public:
    boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate() override
    {
        ++made;
        last.reset(new CFakeDelegate());
        return last;
    }
    int made = 0;
    boost::shared_ptr<CFakeDelegate> last;
};

// The host interface of a browser object, held beside the object.
class CFakeBrowserHost : public IAnnotationBrowserHost
{
public:
    // The host offers no further interfaces; it is reached through CServiceFake. Clearing the
    // output keeps the caller from releasing a pointer that was never set.
    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count never deletes anything, because the hosts are local variables of the tests. It
    // starts at 1, so balanced AddRef and Release calls bring it back to 1.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    bool SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate) override
    {
        // Counts calls, including those that pass an empty delegate, so sets can be 1 while no
        // view is attached.
        ++sets;
        current = delegate;
        return true;
    }
    boost::shared_ptr<IAnnotationBrowserDelegate> GetDelegate() override { return current; }

    boost::shared_ptr<IAnnotationBrowserDelegate> current;
    int sets = 0;
    ULONG refs = 1;
};

// Math counterpart of the browser host: it lives on a test's stack, counts references without
// deleting itself and keeps the last controller it was given.
class CFakeMathHost : public IAnnotationMathControllerHost
{
public:
    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    void SetMathController(const boost::shared_ptr<IAnnotationMathController>& controller) override
    {
        current = controller;
    }
    boost::shared_ptr<IAnnotationMathController> GetMathController() override { return current; }

    boost::shared_ptr<IAnnotationMathController> current;
    ULONG refs = 1;
};

class CFakeMathController : public IAnnotationMathController
{
public:
    bool CanConnect() override { return true; }
};

// An object of any type that may answer the browser-host or math-host
// interface and holds an address (property 158).
class CServiceFake : public CFakeAnnotation
{
public:
    explicit CServiceFake(ANNOTATION_TYPE type) : CFakeAnnotation(nullptr, type) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // A host is answered only when one is plugged in. Without it the query goes on to the base
        // class, which is how the tests get an object that is no host at all.
        if (browserHost != nullptr && riid == UUID_IAnnotationBrowserHost) {
            // The reference is added to the host's count and not to this object's, because the
            // caller will call Release on the pointer it receives, which is the host.
            browserHost->AddRef();
            *out = browserHost;
            return S_OK;
        }
        if (mathHost != nullptr && riid == UUID_IAnnotationMathControllerHost) {
            mathHost->AddRef();
            *out = mathHost;
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The cast below relies on property 158 being requested with a CStringProp. With
        // hasAddress false the request goes to the base class instead.
        if (property->GetPropertyID() == 158 && hasAddress) {
            static_cast<CStringProp*>(property)->m_value = address;
            return S_OK;
        }
        return CFakeAnnotation::GetProperty(property);
    }

    // Both hosts are borrowed and must stay alive while the object can still be queried. Null
    // means that the object does not offer that interface.
    CFakeBrowserHost* browserHost = nullptr;
    CFakeMathHost* mathHost = nullptr;
    bool hasAddress = false;
    CAtlString address;
};

CComPtr<CServiceFake> Make(ANNOTATION_TYPE type, CFakeBrowserHost* host = nullptr)
{
    CComPtr<CServiceFake> object;
    // Attach takes over the reference the new object is born with. Assigning the raw pointer would
    // add a second one that nobody releases.
    object.Attach(new CServiceFake(type));
    object->browserHost = host;
    return object;
}

class CFakeWidgetHandler : public IWidgetRedirectHandler
{
public:
    CAtlString GetRedirectUrl(IAnnotation4Base* object, const COrvelFilePath& file) override
    {
        lastObject = object;
        return CAtlString(L"http://127.0.0.1:25899/widget/") + file.GetFileName();
    }
    bool verifyWidget(const COrvelDirectoryPath&) override { return verdict; }

    bool verdict = true;
    // Held without a reference, so it serves for comparing identity and not for calls on the
    // object.
    IAnnotation4Base* lastObject = nullptr;
};

class CFakeGraphFactory : public IAnnotationGraphFactory
{
public:
    // The tests follow only the factory pointer through its slot, so neither creator has to
    // produce anything.
    boost::shared_ptr<IGraphObject> CreateGraphObject() override { return {}; }
    boost::shared_ptr<IGraphRenderer> CreateGraphRenderer() override { return {}; }
};

// Leaves the process-wide slots empty for the next test.
class ServiceRegistry : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early. That matters for the widget handler and the
    // table maker, which refer to local variables of the test that registered them.
    void TearDown() override
    {
        CAnnotationManipulator::SetBrowserFactory(boost::shared_ptr<IAnnotationBrowserFactory>());
        CAnnotationManipulator::ReleaseGraphFactory();
        CAnnotationManipulator::GetWidgetRedirectHandler()->SetRedirectHandler(nullptr);
        CAnnotationManipulator::RegisterTableRecognizerMaker(CAnnotationManipulator::TableRecognizerMaker());
    }
};

} // namespace

TEST_F(ServiceRegistry, WithoutAFactoryBrowserObjectsStayWithoutAView)
{
    EXPECT_FALSE(CAnnotationManipulator::CreateBrowserDelegate());
    CFakeBrowserHost host;
    auto page = Make(ANNOTATION_URL, &host);
    CAnnotationManipulator::ReconnectBrowserDelegate(page);
    // The host is still called once, with the empty pointer that creation returned, so one call is
    // counted although no view exists.
    EXPECT_EQ(host.sets, 1);
    EXPECT_FALSE(host.current);
}

TEST_F(ServiceRegistry, ReconnectGivesANewViewAndLoadsTheAddressOnce)
{
    boost::shared_ptr<CFakeBrowserFactory> factory(new CFakeBrowserFactory());
    CAnnotationManipulator::SetBrowserFactory(factory);

    for (ANNOTATION_TYPE type : {ANNOTATION_URL, ANNOTATION_WIDGET}) {
        // A new host for each type starts without a view, so both types go through the whole
        // attachment. Four reconnects in total therefore make two views, one for each type.
        CFakeBrowserHost host;
        auto page = Make(type, &host);
        page->hasAddress = true;
        page->address = CAtlString(L"http://example.org/\u00e9t\u00e9");
        CAnnotationManipulator::ReconnectBrowserDelegate(page);
        ASSERT_TRUE(host.current) << type;
        EXPECT_EQ(host.current, factory->last);
        ASSERT_EQ(factory->last->visited.size(), 1u);
        // The wide address reaches the view as UTF-8: each U+00E9 becomes the two bytes C3 A9.
        EXPECT_EQ(factory->last->visited[0], "http://example.org/\xc3\xa9t\xc3\xa9");

        // A view already attached is neither replaced nor reloaded.
        boost::shared_ptr<CFakeDelegate> first = factory->last;
        CAnnotationManipulator::ReconnectBrowserDelegate(page);
        EXPECT_EQ(host.current, first);
        EXPECT_EQ(first->visited.size(), 1u);
        EXPECT_EQ(host.sets, 1);

        CAnnotationManipulator::DisconnectBrowserDelegate(page);
        EXPECT_FALSE(host.current);
        EXPECT_EQ(host.refs, 1u) << "every interface asked for was released";
    }
    EXPECT_EQ(factory->made, 2);
}

TEST_F(ServiceRegistry, OtherObjectsAreNeitherReconnectedNorDisconnected)
{
    boost::shared_ptr<CFakeBrowserFactory> factory(new CFakeBrowserFactory());
    CAnnotationManipulator::SetBrowserFactory(factory);
    CFakeBrowserHost host;
    boost::shared_ptr<IAnnotationBrowserDelegate> kept(new CFakeDelegate());
    // The delegate is stored directly, leaving the sets counter alone. The text object can answer
    // the host interface too, so it is the annotation type that keeps both calls away from this
    // view.
    host.current = kept;
    auto text = Make(ANNOTATION_TEXT, &host);
    CAnnotationManipulator::DisconnectBrowserDelegate(text);
    CAnnotationManipulator::ReconnectBrowserDelegate(text);
    EXPECT_EQ(host.current, kept);
    EXPECT_EQ(factory->made, 0);
    // Null objects are accepted by both calls; getting past these two lines is the whole check.
    CAnnotationManipulator::ReconnectBrowserDelegate(nullptr);
    CAnnotationManipulator::DisconnectBrowserDelegate(nullptr);
}

TEST_F(ServiceRegistry, DelegatesPassThroughTheBrowserHost)
{
    CFakeBrowserHost host;
    auto page = Make(ANNOTATION_URL, &host);
    EXPECT_TRUE(CAnnotationManipulator::MakeBrowserHost(page.p));
    EXPECT_FALSE(CAnnotationManipulator::MakeBrowserHost(nullptr));

    boost::shared_ptr<IAnnotationBrowserDelegate> delegate(new CFakeDelegate());
    CAnnotationManipulator::SetBrowserDelegate(page, delegate);
    EXPECT_EQ(CAnnotationManipulator::GetBrowserDelegate(page), delegate);

    auto plain = Make(ANNOTATION_URL);
    EXPECT_FALSE(CAnnotationManipulator::MakeBrowserHost(plain.p));
    // Setting a delegate on an object without a host has no effect and reports nothing, and
    // reading it back gives an empty pointer.
    CAnnotationManipulator::SetBrowserDelegate(plain, delegate);
    EXPECT_FALSE(CAnnotationManipulator::GetBrowserDelegate(plain));
    EXPECT_FALSE(CAnnotationManipulator::GetBrowserDelegate(nullptr));
    EXPECT_EQ(host.refs, 1u);
}

TEST_F(ServiceRegistry, SettingAnotherFactoryReleasesTheFirst)
{
    boost::shared_ptr<CFakeBrowserFactory> first(new CFakeBrowserFactory());
    CAnnotationManipulator::SetBrowserFactory(first);
    // One owner is the local variable and the other is the slot. When the slot takes the next
    // factory, the count drops from 2 to 1.
    EXPECT_EQ(first.use_count(), 2);
    CAnnotationManipulator::SetBrowserFactory(boost::shared_ptr<IAnnotationBrowserFactory>(new CFakeBrowserFactory()));
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_TRUE(CAnnotationManipulator::CreateBrowserDelegate());
    // The view just created came from the second factory, so the first has still made none.
    EXPECT_EQ(first->made, 0);
}

TEST_F(ServiceRegistry, MathControllersNeedAHost)
{
    auto plain = Make(ANNOTATION_GRAPH2D);
    boost::shared_ptr<IAnnotationMathController> controller(new CFakeMathController());
    EXPECT_FALSE(CAnnotationManipulator::IsMathControllerHost(plain));
    CAnnotationManipulator::SetMathController(plain, controller);
    EXPECT_FALSE(CAnnotationManipulator::GetMathController(plain));
    EXPECT_FALSE(CAnnotationManipulator::IsMathControllerHost(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::GetMathController(nullptr));
    CAnnotationManipulator::SetMathController(nullptr, controller);

    CFakeMathHost host;
    // The same object becomes a math host as soon as this pointer is set. The answer has to come
    // from a fresh query each time and cannot be remembered from the earlier refusal.
    plain->mathHost = &host;
    EXPECT_TRUE(CAnnotationManipulator::IsMathControllerHost(plain));
    CAnnotationManipulator::SetMathController(plain, controller);
    EXPECT_EQ(CAnnotationManipulator::GetMathController(plain), controller);
    EXPECT_TRUE(CAnnotationManipulator::MakeMathControllerHost(plain.p));
    EXPECT_EQ(host.refs, 1u);
}

TEST_F(ServiceRegistry, GraphFactorySlotHandsOutTheRegisteredOrAnEmptyHolder)
{
    // The slot is returned by reference, so this name keeps watching the holder it was given. If
    // registering wrote into that same holder, the later check that it is still empty would fail.
    boost::shared_ptr<IAnnotationGraphFactory>& none = CAnnotationManipulator::GetGraphFactory();
    EXPECT_FALSE(none);

    boost::shared_ptr<IAnnotationGraphFactory> factory(new CFakeGraphFactory());
    CAnnotationManipulator::RegisterGraphFactory(factory);
    boost::shared_ptr<IAnnotationGraphFactory>& registered = CAnnotationManipulator::GetGraphFactory();
    EXPECT_EQ(registered, factory);
    EXPECT_FALSE(none) << "the empty holder is a separate object";

    CAnnotationManipulator::ReleaseGraphFactory();
    EXPECT_FALSE(CAnnotationManipulator::GetGraphFactory());
    // Releasing gives up the slot's share, leaving the local variable as the only owner.
    EXPECT_EQ(factory.use_count(), 1);
}

TEST_F(ServiceRegistry, WidgetsFailVerificationUntilAHandlerRegisters)
{
    CWidgetRedirectHandler* slot = CAnnotationManipulator::GetWidgetRedirectHandler();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, CAnnotationManipulator::GetWidgetRedirectHandler());
    COrvelDirectoryPath folder(CAtlString(L"/tmp/widget.widget"));
    COrvelFilePath file(CAtlString(L"/tmp/widget.widget/index.html"));
    // Without a handler the slot answers false and an empty address, so a widget is not accepted
    // by default.
    EXPECT_FALSE(slot->verifyWidget(folder));
    EXPECT_TRUE(slot->GetRedirectUrl(nullptr, file).IsEmpty());

    CFakeWidgetHandler handler;
    slot->SetRedirectHandler(&handler);
    auto widget = Make(ANNOTATION_WIDGET);
    EXPECT_TRUE(slot->verifyWidget(folder));
    EXPECT_EQ(Str(slot->GetRedirectUrl(widget, file)), "http://127.0.0.1:25899/widget/index.html");
    EXPECT_EQ(handler.lastObject, widget.p);
    // The slot asks the handler on each call. A remembered verdict would still be true here.
    handler.verdict = false;
    EXPECT_FALSE(slot->verifyWidget(folder));

    slot->SetRedirectHandler(nullptr);
    EXPECT_FALSE(slot->verifyWidget(folder));
    EXPECT_TRUE(slot->GetRedirectUrl(widget, file).IsEmpty());
}

TEST_F(ServiceRegistry, TableRecognizersComeFromTheRegisteredMaker)
{
    CFakeTempFileManager manager;
    EXPECT_EQ(CAnnotationManipulator::CreateTableRecognizer(&manager), nullptr);

    // The recognizer is the table kind's class; the test only follows the
    // pointer through, never using it.
    static char token;
    ITableRecognizer* made = reinterpret_cast<ITableRecognizer*>(&token);
    ITempFileManager* seen = nullptr;
    // The maker captures local variables by reference, so it must not be called once this test has
    // ended. The fixture replaces it with an empty one.
    CAnnotationManipulator::RegisterTableRecognizerMaker([&](ITempFileManager* given) {
        seen = given;
        return made;
    });
    EXPECT_EQ(CAnnotationManipulator::CreateTableRecognizer(&manager), made);
    EXPECT_EQ(seen, &manager);
}
