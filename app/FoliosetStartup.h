// The main program's start-up and end, from the runtime to the event loop.
#pragma once

// Everything main does; the exit status.
int runFolioset(int& argc, char** argv);
