// The widget tests' one application.
#pragma once

#include <QApplication>

inline void EnsureTestApplication()
{
    static int argc = 1;
    static char name[] = "pointer_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}
