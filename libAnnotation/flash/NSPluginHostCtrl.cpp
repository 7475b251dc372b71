/*
 * Shares one plug-in host among its users by counting them: Instance() adds a user and makes the
 * host if there is none, and UnloadPlugin() takes one off and unloads the library at 0. Unloading
 * leaves the host object alive with an empty table; deleting it is up to the user that finds the
 * count at 0. The getters pass on to the loader and the script page.
 */
#include "NSPluginHostCtrl.h"

#include <cstring>

#include "NPScriptPage.h"
#include "NSPluginHostCtrlImpl.h"

NSPluginHostCtrl* NSPluginHostCtrl::pInstance = nullptr;
int NSPluginHostCtrl::pInstanceCount = 0;

NSPluginHostCtrl::NSPluginHostCtrl() : m_impl(new NSPluginHostCtrlImpl()), m_page(CNPScriptPage::Create()) {}

NSPluginHostCtrl* NSPluginHostCtrl::Instance()
{
    ++pInstanceCount;
    if (!pInstance)
        pInstance = new NSPluginHostCtrl();
    return pInstance;
}

int NSPluginHostCtrl::UnloadPlugin()
{
    // The count stops at 0, so a surplus call cannot make it negative.
    if (pInstanceCount > 0)
        --pInstanceCount;
    if (pInstanceCount == 0 && m_impl)
        m_impl->UnloadPlugin();
    return 0;
}

NSPluginHostCtrl::~NSPluginHostCtrl()
{
    // Cleared at any count, so that Instance() does not hand out a deleted host.
    if (pInstance == this)
        pInstance = nullptr;
    if (pInstanceCount != 0) {
        // Deleted while still in use: the plug-in stays as it is, since its
        // remaining users may still be inside it.
        m_impl.release();
        m_page.release();
        return;
    }
    m_page.reset();
    m_impl.reset();
}

bool NSPluginHostCtrl::IsPluginLoaded() const
{
    return m_impl && m_impl->IsPluginLoaded();
}

int NSPluginHostCtrl::InstalledFlashVersion() const
{
    return m_impl ? m_impl->InstalledFlashVersion() : 0;
}

const char* NSPluginHostCtrl::GetMimeType() const
{
    return m_impl ? m_impl->GetMimeType() : nullptr;
}

NPPluginFuncs NSPluginHostCtrl::GetNPPluginFuncs() const
{
    if (m_impl)
        return m_impl->PluginFuncs();
    NPPluginFuncs empty;
    std::memset(&empty, 0, sizeof empty);
    empty.size = sizeof empty;
    return empty;
}

JSContext* NSPluginHostCtrl::GetGlobalContext() const
{
    return m_page ? m_page->GetContext() : nullptr;
}

JSObject* NSPluginHostCtrl::GetGlobalObject() const
{
    return m_page ? m_page->GetGlobal() : nullptr;
}
