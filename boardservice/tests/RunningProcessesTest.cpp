// Which running processes count as a program already started.
#include "RunningProcesses.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

TEST(RunningProcesses, ThisProgramIsFoundByItsOwnFile)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    EXPECT_GT(FindRunningProgram(self), 0);
}

TEST(RunningProcesses, AProcessThatOnlyNamesThePathInItsArgumentsDoesNotCount)
{
    const char* named = "/tmp/no-such-companion-program";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Its command line names the path, its program file is sleep.
        execl("/bin/sleep", named, "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Give the child time to become sleep.
    usleep(200 * 1000);
    // The child is running sleep, found through the link /bin may be.
    EXPECT_GT(FindRunningProgram("/bin/sleep"), 0);
    EXPECT_EQ(0, FindRunningProgram(named));
    EXPECT_EQ(0, FindRunningProgram(""));
    EXPECT_EQ(0, FindRunningProgram("/tmp/no-such-companion-program-"));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}
