// Stands in for the browser plug-in library in the loader's tests. Its
// delegates report how often the manager was initialised before they were
// made. Built once with create_plugin_instance and once without it.
#include "IAnnotationBrowserDelegate.h"
#include "IBrowserManager.h"

#include <string>

namespace {

class FakeDelegate : public IAnnotationBrowserDelegate
{
public:
    explicit FakeDelegate(int initialized) : m_initialized(initialized) {}
    void NavigateTo(const std::string&) override {}
    std::string CurrentUrl() override { return "fake:initialized=" + std::to_string(m_initialized); }

private:
    int m_initialized;
};

class FakeManager;
FakeManager* s_manager = nullptr;

class FakeManager : public IBrowserManager
{
public:
    void InitializePlugin() override { ++m_initialized; }
    boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate() override
    {
        return boost::shared_ptr<IAnnotationBrowserDelegate>(new FakeDelegate(m_initialized));
    }
    ~FakeManager() override { s_manager = nullptr; }
    int OnIdle() override { return 7; }

private:
    int m_initialized = 0;
};

} // namespace

#ifndef FAKE_PLUGIN_WITHOUT_ENTRY
extern "C" __attribute__((visibility("default"))) IBrowserManager* create_plugin_instance()
{
    if (!s_manager)
        s_manager = new FakeManager;
    return s_manager;
}
#endif
