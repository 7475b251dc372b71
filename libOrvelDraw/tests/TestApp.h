// Gives the tests the QGuiApplication that pixmaps need (offscreen platform).
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "orveldraw_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}
