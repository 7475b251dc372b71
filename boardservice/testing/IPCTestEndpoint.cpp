// A program of its own for the channel's tests: it makes itself reachable as
// the pseudo window named on its command line, writes "ready" once its port
// is recorded, then one line per message received ("<number> <count>
// <values...>"), and ends when it receives message 16 or its input closes.
// Discovery stays on the loopback address and sends nothing.
#include "IPCChannel.h"

#include "ServerDiscovery.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex outputLock;
std::atomic<bool> closing{false};

class Receiver : public IIPCEventInterface
{
public:
    void OnIPCMessageReceived(unsigned int message) override { Print(message, nullptr, 0); }
    void OnIPCMessageReceived(unsigned int message, int* values, int count) override { Print(message, values, count); }

private:
    void Print(unsigned int message, const int* values, int count)
    {
        std::lock_guard<std::mutex> guard(outputLock);
        std::printf("%u %d", message, count);
        for (int i = 0; i < count; ++i)
            std::printf(" %d", values[i]);
        std::printf("\n");
        std::fflush(stdout);
        if (message == 16)
            closing = true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0);
    const std::wstring className(argv[1], argv[1] + std::strlen(argv[1]));
    Receiver receiver;
    {
        CIPCServer endpoint(FindWindow(className.c_str()), &receiver);
        {
            std::lock_guard<std::mutex> guard(outputLock);
            std::printf("ready\n");
            std::fflush(stdout);
        }
        std::thread input([] {
            char byte;
            while (read(0, &byte, 1) > 0) {
            }
            closing = true;
        });
        input.detach();
        while (!closing)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::_Exit(0);
}
