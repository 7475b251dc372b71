#include "NixEncoder.h"

#include <cerrno>
#include <cstdio>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

CAtlStringA CNixEncoder::m_csEncoderExeFileSpec;

namespace
{

// The status a child ends with when the program cannot be started.
const int kExecFailedStatus = 127;

// Waits for the child; only an interrupted wait is tried again, since any
// other error will not go away by itself.
bool WaitForChild(pid_t child, int& status)
{
    for (;;)
    {
        const pid_t ended = waitpid(child, &status, 0);
        if (ended == child)
            return true;
        if (ended < 0 && errno != EINTR)
            return false;
        usleep(250000);
    }
}

} // namespace

HRESULT CNixEncoder::StartChildProcess(const CAtlStringA& exe, const CAtlArray<CAtlStringA>& args)
{
    // Built before the fork: the child may only call async-signal-safe code.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.GetString()));
    for (size_t i = 0; i < args.GetCount(); ++i)
        argv.push_back(const_cast<char*>(args[i].GetString()));
    argv.push_back(nullptr);

    fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
    {
        perror("fork");
        return E_FAIL;
    }
    if (child == 0)
    {
        execv(exe.GetString(), argv.data());
        _exit(kExecFailedStatus);
    }

    int status = 0;
    if (WaitForChild(child, status) && WIFEXITED(status))
    {
        switch (WEXITSTATUS(status))
        {
        case 0:
            return S_OK;
        case 1:
            return static_cast<HRESULT>(0x80030201);
        case 2:
            return static_cast<HRESULT>(0x80030104);
        default:
            break;
        }
    }
    perror("waitpid");
    return E_FAIL;
}
