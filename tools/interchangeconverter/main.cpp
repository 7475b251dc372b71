// interchangeconverter: converts one lesson to an interchange package or one
// package to a lesson, and reports the result by its exit status.
#include "ConverterExitStatus.h"
#include "InterchangeConverterProgram.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Run without a display, as the main program may start it anywhere.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    HRESULT result = 0;
    {
        // Qt sees only the program name, so that no path on the command
        // line is taken for one of its own options and removed.
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        QApplication application(qtArgc, qtArgv);
        // Every number written uses a point.
        std::setlocale(LC_NUMERIC, "C");
        result = RunInterchangeConverter(argc, argv);
    }
    return ExitStatusForResult(result);
}
