#pragma once

// The one application object of the add-on tests' process.

#include <QApplication>
#include <QCoreApplication>

// Texts, tables and web views make widgets of their own, so every test that
// needs an application makes a widget one: a plain GUI application made
// first by another test of the same process would stop them.
inline void EnsureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "addons_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}
