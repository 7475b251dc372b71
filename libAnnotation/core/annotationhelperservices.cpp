// Service registries of CAnnotationManipulator: browser views, math
// controllers, the graph factory, the widget redirect handler and table
// recognizers. The slots are plain values used on the GUI thread.
#include "annotationhelper.h"

#include "AnnProp.h"
#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserFactory.h"
#include "IAnnotationBrowserHost.h"
#include "IAnnotationGraphFactory.h"
#include "IFlashAnnotation.h"
#include "IAnnotationMathController.h"
#include "WidgetRedirectHandler.h"
#include "utf8utils.h"

namespace {

// The address a browser object shows.
const PROPERTYID kBrowserAddressProperty = 158;

// Filled by RegisterGraphFactory and emptied by ReleaseGraphFactory; the shared pointer keeps the
// factory alive in between.
boost::shared_ptr<IAnnotationGraphFactory> g_graphFactory;

// The slot is a function-local static, built on the first call, so a maker can be registered even
// while other globals are still being initialized.
CAnnotationManipulator::TableRecognizerMaker& TableRecognizerMakerSlot()
{
    static CAnnotationManipulator::TableRecognizerMaker maker;
    return maker;
}

} // namespace

// Empty until SetBrowserFactory runs; until then CreateBrowserDelegate hands out an empty pointer.
boost::shared_ptr<IAnnotationBrowserFactory> CAnnotationManipulator::_pBrowserFactory;

// ---------------------------------------------------------------------------
// Browser objects

void CAnnotationManipulator::SetBrowserFactory(const boost::shared_ptr<IAnnotationBrowserFactory>& factory)
{
    _pBrowserFactory = factory;
}

boost::shared_ptr<IAnnotationBrowserDelegate> CAnnotationManipulator::CreateBrowserDelegate()
{
    if (!_pBrowserFactory)
        return boost::shared_ptr<IAnnotationBrowserDelegate>();
    return _pBrowserFactory->CreateBrowserDelegate();
}

// QueryInterface puts an already counted reference into host.p, which the smart pointer later
// releases. The result code is not looked at: an object without the interface leaves the pointer
// null, and callers test for that.
CComPtr<IAnnotationBrowserHost> CAnnotationManipulator::MakeBrowserHost(IUnknown* object)
{
    CComPtr<IAnnotationBrowserHost> host;
    if (object != nullptr)
        object->QueryInterface(UUID_IAnnotationBrowserHost, reinterpret_cast<void**>(&host.p));
    return host;
}

// Null for a null object or one without the interface, as in MakeBrowserHost.
CComPtr<IFlashAnnotation> CAnnotationManipulator::MakeFlash(IUnknown* object)
{
    CComPtr<IFlashAnnotation> flash;
    if (object != nullptr)
        object->QueryInterface(UUID_IFlashAnnotation, reinterpret_cast<void**>(&flash.p));
    return flash;
}

// An object that is no browser host is passed over, and the caller is not told.
void CAnnotationManipulator::SetBrowserDelegate(IAnnotation4Base* object,
                                                const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate)
{
    CComPtr<IAnnotationBrowserHost> host = MakeBrowserHost(object);
    if (host)
        host->SetBrowserDelegate(delegate);
}

boost::shared_ptr<IAnnotationBrowserDelegate> CAnnotationManipulator::GetBrowserDelegate(IAnnotation4Base* object)
{
    CComPtr<IAnnotationBrowserHost> host = MakeBrowserHost(object);
    if (!host)
        return boost::shared_ptr<IAnnotationBrowserDelegate>();
    return host->GetDelegate();
}

// Hands the host an empty delegate; ReconnectBrowserDelegate builds a new one when the host
// reports none.
void CAnnotationManipulator::DisconnectBrowserDelegate(IAnnotation4Base* object)
{
    if (IsBrowserAnnotation(object))
        SetBrowserDelegate(object, boost::shared_ptr<IAnnotationBrowserDelegate>());
}

void CAnnotationManipulator::ReconnectBrowserDelegate(IAnnotation4Base* object)
{
    if (!IsBrowserAnnotation(object))
        return;
    CStringProp address(kBrowserAddressProperty);
    object->GetProperty(&address);
    // A view that is still attached keeps its page.
    if (GetBrowserDelegate(object))
        return;
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = CreateBrowserDelegate();
    // The new view is attached before it is sent to the address, so the host already has it when
    // navigation starts. Without a factory the delegate is empty: the host is handed the empty
    // pointer and navigation is skipped.
    SetBrowserDelegate(object, delegate);
    if (delegate) {
        CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(address.m_value);
        delegate->NavigateTo(std::string(utf8.GetString(), size_t(utf8.GetLength())));
    }
}

// ---------------------------------------------------------------------------
// Math controllers

CComPtr<IAnnotationMathControllerHost> CAnnotationManipulator::MakeMathControllerHost(IUnknown* object)
{
    CComPtr<IAnnotationMathControllerHost> host;
    if (object != nullptr)
        object->QueryInterface(UUID_IAnnotationMathControllerHost, reinterpret_cast<void**>(&host.p));
    return host;
}

// Tells whether the object can take a controller, not whether it has one. GetMathController alone
// cannot tell these apart, since it may give an empty pointer in both cases.
bool CAnnotationManipulator::IsMathControllerHost(IAnnotation4Base* object)
{
    return bool(MakeMathControllerHost(object));
}

boost::shared_ptr<IAnnotationMathController> CAnnotationManipulator::GetMathController(IAnnotation4Base* object)
{
    CComPtr<IAnnotationMathControllerHost> host = MakeMathControllerHost(object);
    if (!host)
        return boost::shared_ptr<IAnnotationMathController>();
    return host->GetMathController();
}

void CAnnotationManipulator::SetMathController(IAnnotation4Base* object,
                                               const boost::shared_ptr<IAnnotationMathController>& controller)
{
    CComPtr<IAnnotationMathControllerHost> host = MakeMathControllerHost(object);
    if (host)
        host->SetMathController(controller);
}

// ---------------------------------------------------------------------------
// Graph factory

void CAnnotationManipulator::RegisterGraphFactory(boost::shared_ptr<IAnnotationGraphFactory>& factory)
{
    // Shares ownership and replaces an earlier factory; the caller's own pointer keeps its value.
    g_graphFactory = factory;
}

void CAnnotationManipulator::ReleaseGraphFactory()
{
    g_graphFactory.reset();
}

// While a factory is registered the slot itself is returned, so a held reference sees later
// registration and release. A caller that needs the factory to stay alive must copy the shared
// pointer.
boost::shared_ptr<IAnnotationGraphFactory>& CAnnotationManipulator::GetGraphFactory()
{
    static boost::shared_ptr<IAnnotationGraphFactory> empty;
    if (g_graphFactory)
        return g_graphFactory;
    return empty;
}

// ---------------------------------------------------------------------------
// Widget redirect handler and table recognizers

CWidgetRedirectHandler* CAnnotationManipulator::GetWidgetRedirectHandler()
{
    // Built on first use and kept until the program ends; callers borrow the pointer and must not
    // delete it.
    static CWidgetRedirectHandler widgetRedirectHandler;
    return &widgetRedirectHandler;
}

// Gives null while no maker is registered, so callers must be ready to go without a recognizer.
ITableRecognizer* CAnnotationManipulator::CreateTableRecognizer(ITempFileManager* manager)
{
    const TableRecognizerMaker& maker = TableRecognizerMakerSlot();
    if (!maker)
        return nullptr;
    return maker(manager);
}

// There is one maker at a time: a later one replaces the earlier, and an empty one makes
// CreateTableRecognizer return null again.
void CAnnotationManipulator::RegisterTableRecognizerMaker(const TableRecognizerMaker& maker)
{
    TableRecognizerMakerSlot() = maker;
}
