// Converting board points without an X server to ask: the display named is
// a loopback listener of the test's own that takes each connection and
// closes it, as a display that refuses the client does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "OBSDKContactList.h"
#include "OBSDKWnd.h"

namespace {

// X displays are reached at port 6000 + their number.
const int kFirstDisplayPort = 6000;

class RefusingDisplay
{
public:
    RefusingDisplay()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_socket, 16) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~RefusingDisplay()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            close(m_socket);
    }

    // The display's name, empty when the port cannot name one.
    std::string Name() const
    {
        return m_port > kFirstDisplayPort ? "127.0.0.1:" + std::to_string(m_port - kFirstDisplayPort) : std::string();
    }

    std::atomic<int> connections{0};

private:
    void Serve()
    {
        while (!m_stop) {
            pollfd entry{m_socket, POLLIN, 0};
            if (poll(&entry, 1, 50) <= 0)
                continue;
            const int client = accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            ++connections;
            close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Puts DISPLAY back as it was.
class DisplayVariable
{
public:
    explicit DisplayVariable(const std::string& name)
    {
        const char* old = std::getenv("DISPLAY");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~DisplayVariable()
    {
        if (m_had)
            setenv("DISPLAY", m_old.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    bool m_had = false;
    std::string m_old;
};

TEST(OBSDKWndWithoutDisplay, AThreadAsksForItsDisplayOnceNotAtEveryContact)
{
    RefusingDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << "no loopback port that names a display";
    DisplayVariable variable(display.Name());

    int found = 0;
    float lastX = 0, lastY = 0;
    // A thread of its own: each thread keeps its own display connection.
    std::thread reader([&] {
        const COBSDKWnd window(0x2a00001);
        for (int i = 0; i < 50; ++i) {
            tagRECT rect{0, 0, 0, 0};
            if (window.GetWindowRect(rect))
                ++found;
            COBSDKContactList contacts;
            contacts.Add(COBSDKContact(window, OBSDK_CONTACT_MOVE, 0, 0x101, 120.0f + i, 80.0f));
            contacts.ConvertXYFromScreenToWindow();
            COBSDKContact contact;
            contacts.GetAt(0, contact);
            COBSDKWnd of;
            OBSDK_CONTACT_STATE state;
            int pointer = 0;
            contact.GetEssentialContactData(of, state, pointer, lastX, lastY);
        }
    });
    reader.join();

    EXPECT_EQ(found, 0);
    // Without a position to take away the point stays where it was.
    EXPECT_FLOAT_EQ(lastX, 169.0f);
    EXPECT_FLOAT_EQ(lastY, 80.0f);
    EXPECT_EQ(display.connections.load(), 1);
}

} // namespace
