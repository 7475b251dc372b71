// The main program folioset.
#include "FoliosetStartup.h"

int main(int argc, char** argv)
{
    return runFolioset(argc, argv);
}
