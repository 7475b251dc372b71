#include "QtBrowserFactory.h"

#include "IAnnotationBrowserDelegate.h"
#include "IBrowserManager.h"
#include "OVAppInfo.h"
#include "OVLibrary.h"

CQtBrowserFactory::CQtBrowserFactory() = default;

CQtBrowserFactory::~CQtBrowserFactory()
{
    // The manager's code lives in the library: it goes first.
    delete m_pBrowserManager;
    m_pBrowserManager = nullptr;
    delete m_pLibrary;
    m_pLibrary = nullptr;
}

boost::shared_ptr<IAnnotationBrowserDelegate> CQtBrowserFactory::CreateBrowserDelegate()
{
    if (m_pBrowserManager)
        return m_pBrowserManager->CreateBrowserDelegate();

    // Tried again on every request, so that a plug-in installed while the
    // program runs is found.
    const QString path = OVAppInfo::applicationInfo()->applicationLibraryPath() + "/libWebHostPlugin.so";
    delete m_pLibrary;
    m_pLibrary = new OVLibrary(COrvelFilePath(CAtlString(path)));
    if (!m_pLibrary->load())
        return boost::shared_ptr<IAnnotationBrowserDelegate>();
    auto create = reinterpret_cast<CreatePluginInstanceFunction>(m_pLibrary->resolve("create_plugin_instance"));
    if (!create)
        return boost::shared_ptr<IAnnotationBrowserDelegate>();
    m_pBrowserManager = create();
    if (!m_pBrowserManager)
        return boost::shared_ptr<IAnnotationBrowserDelegate>();
    m_pBrowserManager->InitializePlugin();
    return m_pBrowserManager->CreateBrowserDelegate();
}

int CQtBrowserFactory::OnIdle()
{
    return m_pBrowserManager ? m_pBrowserManager->OnIdle() : 0;
}
