// The process-wide side of the NPAPI plug-in host: the browser function
// table that the plug-in is given when it is initialised.
#pragma once

#include "NPAPITypes.h"

class NSPluginHostCtrlImpl
{
public:
    // Fills the table once per process: its own size, version 19, the host's
    // functions at their places; the Java, integer-identifier and pop-up
    // entries stay empty.
    static void InitPluginCallbacks();

    static NPNetscapeFuncs g_NPNFuncs;
};
