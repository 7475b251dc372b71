// The base of the converter's encoders: runs one outside program as a
// child process and turns the way it ended into an HRESULT.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"

class CNixEncoder
{
public:
    virtual ~CNixEncoder() {}
    // Nothing to release; kept for callers that shut encoders down.
    virtual bool Shutdown() { return true; }
    // Converts in into out, both UTF-8 paths; true on success.
    virtual bool EncodeFile(const CAtlStringA& in, const CAtlStringA& out) = 0;

    // Runs exe with args (exe itself is passed as the first argument),
    // sharing this process's standard streams, and waits for its end:
    // 0 for exit status 0, 0x80030201 for 1, 0x80030104 for 2, E_FAIL for
    // any other end or when the child cannot be started.
    static HRESULT StartChildProcess(const CAtlStringA& exe, const CAtlArray<CAtlStringA>& args);

    // The program that encodings run; set when an encoder is found.
    static CAtlStringA m_csEncoderExeFileSpec;
};
