#include "GtkStartup.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

void prepareQtForGtk()
{
    const char* theme = std::getenv("QT_QPA_PLATFORMTHEME");
    if (!theme || !*theme || std::strncmp(theme, "gtk", 3) == 0)
        setenv("QT_QPA_PLATFORMTHEME", "generic", 1);
}

bool initGtk(int& argc, char**& argv)
{
    // GTK's option parser also swallows a lone "--", which the program's own
    // command line answers itself: GTK works on a copy, and the program
    // keeps every argument GTK left plus any "--".
    std::vector<char*> copy(argv, argv + argc);
    copy.push_back(nullptr);
    int count = argc;
    char** vector = copy.data();
    const bool started = gtk_init_check(&count, &vector) != FALSE;

    const std::set<char*> left(vector, vector + count);
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (left.count(argv[i]) || std::strcmp(argv[i], "--") == 0)
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return started;
}
