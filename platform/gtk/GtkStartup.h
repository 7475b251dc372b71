// GTK+ 2 in the Qt process, for the Flash plug-in's embedded windows.
#pragma once

// Before the QApplication exists: a Qt platform theme that does not load
// GTK itself, whose version would clash with ours.
void prepareQtForGtk();
// Initialises GTK with the program's arguments (it removes those it knows);
// false without a display, and start-up goes on.
bool initGtk(int& argc, char**& argv);
