// A board service to develop against: the suite's programs find it as they
// would find the board's own service, and every message they send is
// printed. Commands on standard input send events and change its manner:
//
//   event ID [HEX]     an async message of that id and content
//   answer ID [HEX]    the content of the answer to requests of that id
//   silent | wrongids | normal
//   restart | quit
//
// Usage: fake_board_service [--discovery ADDRESS:PORT]
// Without --discovery it answers on the usual discovery group.
#include "FakeBoardService.h"
#include "ServerDiscovery.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

std::vector<char> FromHex(const std::string& hex)
{
    std::vector<char> bytes;
    for (size_t index = 0; index + 1 < hex.size(); index += 2)
        bytes.push_back(char(std::stoi(hex.substr(index, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(const std::vector<char>& bytes)
{
    std::string hex;
    char digits[3];
    for (char byte : bytes) {
        snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
        hex += digits;
    }
    return hex;
}

void Print(const FakeBoardService::Message& message)
{
    std::cout << "client " << message.client << ": id " << message.id << " type " << int(message.type);
    if (message.blockingId)
        std::cout << " blocking " << message.blockingId;
    std::cout << " content " << ToHex(message.content) << std::endl;
}

// One command line; false for quit.
bool Run(FakeBoardService& service, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    int id = 0;
    std::string hex;
    if (command == "quit")
        return false;
    if (command == "event" && words >> id) {
        words >> hex;
        std::cout << (service.Send(id, FromHex(hex)) ? "sent" : "no client") << std::endl;
    } else if (command == "answer" && words >> id) {
        words >> hex;
        service.SetAnswer(id, FromHex(hex));
    } else if (command == "silent") {
        service.SetAnswering(FakeBoardService::Answering::Silent);
    } else if (command == "wrongids") {
        service.SetAnswering(FakeBoardService::Answering::WrongIds);
    } else if (command == "normal") {
        service.SetAnswering(FakeBoardService::Answering::Normally);
    } else if (command == "restart") {
        service.Restart();
        std::cout << "listening on " << service.Port() << std::endl;
    } else if (!command.empty()) {
        std::cout << "unknown command: " << command << std::endl;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--discovery" && index + 1 < argc) {
            const std::string value = argv[++index];
            const size_t colon = value.rfind(':');
            if (colon == std::string::npos) {
                std::cerr << "--discovery needs ADDRESS:PORT" << std::endl;
                return 2;
            }
            CServerDiscovery::SetDiscoveryAddress(value.substr(0, colon).c_str(),
                                                  static_cast<unsigned short>(std::atoi(value.c_str() + colon + 1)));
        } else {
            std::cerr << "usage: " << argv[0] << " [--discovery ADDRESS:PORT]" << std::endl;
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    FakeBoardService service(true, FakeBoardService::Discovery::CurrentSetting);
    std::cout << "listening on " << service.Port() << std::endl;
    // Commands come on a thread of their own; standard input may end
    // without the service ending.
    std::thread commands([&service] {
        std::string line;
        while (std::getline(std::cin, line))
            if (!Run(service, line)) {
                g_stop = 1;
                return;
            }
    });
    commands.detach();

    size_t printed = 0;
    while (!g_stop) {
        const auto messages = service.WaitForMessages(printed + 1, std::chrono::milliseconds(200));
        for (; printed < messages.size(); ++printed)
            Print(messages[printed]);
    }
    return 0;
}
