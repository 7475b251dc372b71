// The main program's browser factory: passes each request for a browser
// delegate on to the browser plug-in library, which it loads on the first
// request and tries again on every request while loading fails.
#pragma once

#include "IAnnotationBrowserFactory.h"

class IBrowserManager;
class OVLibrary;

class CQtBrowserFactory : public IAnnotationBrowserFactory
{
public:
    CQtBrowserFactory();
    // Deletes the plug-in's manager first, then unloads the plug-in.
    ~CQtBrowserFactory() override;
    CQtBrowserFactory(const CQtBrowserFactory&) = delete;
    CQtBrowserFactory& operator=(const CQtBrowserFactory&) = delete;

    // Null while the plug-in is not available.
    boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate() override;
    // The manager's idle work; 0 without a manager.
    int OnIdle();

    bool hasManager() const { return m_pBrowserManager != nullptr; }
    const OVLibrary* library() const { return m_pLibrary; }

private:
    IBrowserManager* m_pBrowserManager = nullptr;
    OVLibrary* m_pLibrary = nullptr;
};
