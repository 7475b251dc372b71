// A companion program of our own for the end-to-end runs: each start appends
// its process id and arguments to the file named by FAKE_PROGRAM_RECORD, then
// it waits until it is killed. A real executable, so that the launcher sees
// it running under its own path.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* record = std::getenv("FAKE_PROGRAM_RECORD");
    if (!record)
        return 2;
    FILE* file = std::fopen(record, "a");
    if (!file)
        return 2;
    std::fprintf(file, "%d", static_cast<int>(getpid()));
    for (int index = 1; index < argc; ++index)
        std::fprintf(file, " %s", argv[index]);
    std::fprintf(file, "\n");
    std::fclose(file);
    for (;;)
        pause();
}
