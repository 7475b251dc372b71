// legacyconverter: turns old lessons, gallery items, templates and
// collections into current files, one file or a whole folder tree.
#include "LegacyConversionDriver.h"

#include "AnnotationKinds.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "IAnnotationResource.h"
#include "globals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int main(int argc, char** argv)
{
    // Messages are printed wide; the stream keeps that orientation.
    std::fwide(stdout, 1);
    // Run without a display, as the main program may start it anywhere.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int result = 0;
    {
        // Qt sees only the program name, so that no path on the command
        // line is taken for one of its own options and removed.
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        QApplication application(qtArgc, qtArgv);
        {
            Tallix::Globals globals;
            // Patterns, texts and gallery pages are rebuilt through objects
            // of the object library, which draws only through these
            // services and makes only the kinds it was told of.
            RegisterBuiltInAnnotationKinds();
            pAnnotationResource_G.reset(new CMockPlatformSpecificServicesForLibraries());
            result = DoConversion(argc, argv);
            pAnnotationResource_G.reset();
        }
    }
    return ExitStatusForResult(result);
}
