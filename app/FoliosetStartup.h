// The main program's start-up and end, from the runtime to the event loop.
#pragma once

// Everything main does; the exit status.
int runFolioset(int& argc, char** argv);

// Makes the character locale UTF-8 ("C.UTF-8" unless the user's locale
// already is): text is converted to and from wide strings in it.
void useUtf8CharacterLocale();
