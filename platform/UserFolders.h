// The per-user folders whose contents outlive a reboot, after the XDG base
// directory rules: application data (what the platform's application-data
// folder kinds name) and state (what a crashed run leaves for the next).
// The temporary folder stays for scratch files only; it is emptied at boot.
#pragma once

#include "orvelfileutils.h"

class CUserFolders
{
public:
    // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static COrvelDirectoryPath DataHome();
    // $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
    static COrvelDirectoryPath StateHome();
};
