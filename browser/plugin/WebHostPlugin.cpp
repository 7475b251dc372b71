// The one function the browser plug-in library exports: the main program
// finds it by name once it has loaded the library.
#include "QtBrowserManager.h"

extern "C" __attribute__((visibility("default"))) IBrowserManager* create_plugin_instance()
{
    return QtBrowserManager::pluginInstance();
}
