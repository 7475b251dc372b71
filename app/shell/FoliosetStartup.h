// The main program's start-up and end, from the runtime to the event loop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QSplashScreen;

// Everything main does; the exit status.
int runFolioset(int& argc, char** argv);

// The start-up picture, shown unless the program starts minimised.
std::unique_ptr<QSplashScreen> showSplash(bool shown);
// Once the main window is up: the picture is closed and let go of.
void closeSplash(std::unique_ptr<QSplashScreen>& splash);

// The gallery's part of the program's end: downloads still running are
// stopped and what they left in the Download folder is removed.
void endGalleryDownloads();

// Makes the character locale UTF-8 ("C.UTF-8" unless the user's locale
// already is): text is converted to and from wide strings in it.
void useUtf8CharacterLocale();

// The session bus address the start-up leaves for the process: the given one
// when set, else nothing when the user's bus socket is in the runtime folder
// (the bus library finds it there), else "disabled:". An unset address would
// let the bus library start a bus of its own through the X display when the
// first window shows, which can hold that window for the bus's whole
// timeout; such a bus reaches no screen reader anyway.
QByteArray sessionBusAddressForStart(const QByteArray& address, const QString& runtimeFolder);
