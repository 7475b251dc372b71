// Posts one message over the suite's window-message channel, as another
// program of the suite would, for the end-to-end tests of the companion
// tools; exits 0 when the endpoint took it, 1 when none listens.
//   window_message_poster <class name> <message> [integer...]
#include "IPCChannel.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CLASS MESSAGE [VALUE...]\n", argv[0]);
        return 2;
    }
    const std::string name(argv[1]);
    const std::wstring className(name.begin(), name.end());
    const unsigned int message = static_cast<unsigned int>(std::strtoul(argv[2], nullptr, 10));
    std::vector<int> values;
    for (int i = 3; i < argc; ++i)
        values.push_back(std::atoi(argv[i]));
    const bool posted = CIPCClient::PostMessage(FindWindow(className.c_str()), message,
                                                values.empty() ? nullptr : values.data(),
                                                static_cast<int>(values.size()));
    return posted ? 0 : 1;
}
