#include "OBSDKInternal.h"
#include "SocketIO.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The service fixes this value; the client only compares it.
const unsigned char COBSDKInternal::OBSDKGUID[16] = {0x4F, 0x42, 0x53, 0x44, 0x4B, 0x32, 0x2D, 0x42,
                                                     0x6F, 0x61, 0x72, 0x64, 0x53, 0x76, 0x63, 0x01};

namespace {

std::mutex g_singleLock;
COBSDKInternal* g_single = nullptr;
int g_singleCount = 0;
std::atomic<unsigned short> g_servicePort(0);

void putInt32(std::vector<char>& out, int32_t value)
{
    const uint32_t v = uint32_t(value);
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

// One argument of a variable-data list: its byte count, its type code, its value.
void putIntArgument(std::vector<char>& out, int32_t value)
{
    putInt32(out, 5);
    out.push_back(char(COBSDKInternal::DATA_TYPE_INT32));
    putInt32(out, value);
}

void putBoolArgument(std::vector<char>& out, bool value)
{
    putInt32(out, 2);
    out.push_back(char(COBSDKInternal::DATA_TYPE_BOOLEAN));
    out.push_back(char(value ? 1 : 0));
}

void setReceiveTimeout(int socket, int milliseconds)
{
    timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

} // namespace

COBSDKInternal* COBSDKInternal::CreateSingleInstance(int registrationId)
{
    std::lock_guard<std::mutex> lock(g_singleLock);
    if (!g_single)
        g_single = new COBSDKInternal(registrationId);
    ++g_singleCount;
    return g_single;
}

void COBSDKInternal::ReleaseSingleInstance()
{
    COBSDKInternal* last = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_singleLock);
        if (!g_single)
            return;
        if (--g_singleCount == 0) {
            last = g_single;
            g_single = nullptr;
        }
    }
    delete last;
}

void COBSDKInternal::SetServicePort(unsigned short port)
{
    g_servicePort = port;
}

unsigned short COBSDKInternal::ServicePort()
{
    return g_servicePort;
}

COBSDKInternal::COBSDKInternal(int registrationId)
    : m_registrationId(registrationId),
      m_socket(-1),
      m_connected(false),
      m_shuttingDown(false),
      m_handler(nullptr),
      m_primaryWindow(0),
      m_toolChangeType(0)
{
    const unsigned short port = ServicePort();
    if (port != 0 && Connect(port))
        m_reader = std::thread(&COBSDKInternal::ReadLoop, this);
}

COBSDKInternal::~COBSDKInternal()
{
    m_shuttingDown = true;
    // Wakes the messaging thread out of its read; it is joined before any
    // handler or queue goes away.
    if (m_socket >= 0)
        shutdown(m_socket, SHUT_RDWR);
    if (m_reader.joinable())
        m_reader.join();
    CloseConnection();
}

bool COBSDKInternal::Connect(unsigned short port)
{
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    char handshake[16];
    setReceiveTimeout(m_socket, 10000);
    if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !SocketReadFully(m_socket, handshake, sizeof handshake) || memcmp(handshake, OBSDKGUID, sizeof handshake) != 0) {
        CloseConnection();
        return false;
    }
    setReceiveTimeout(m_socket, 0);
    const int on = 1;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_connected = true;
    std::vector<char> registration;
    putInt32(registration, m_registrationId);
    if (!SendMessage(REGISTRATION_MESSAGE_ID, registration)) {
        CloseConnection();
        return false;
    }
    return true;
}

void COBSDKInternal::CloseConnection()
{
    m_connected = false;
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

bool COBSDKInternal::IsConnected() const
{
    return m_connected;
}

bool COBSDKInternal::SendMessage(int32_t id, const std::vector<char>& content)
{
    if (!m_connected)
        return false;
    std::vector<char> frame;
    putInt32(frame, int32_t(5 + content.size()));
    putInt32(frame, id);
    frame.push_back(char(MESSAGE_TYPE_ASYNC));
    frame.insert(frame.end(), content.begin(), content.end());
    std::lock_guard<std::mutex> lock(m_sendLock);
    if (SocketWriteFully(m_socket, frame.data(), frame.size()))
        return true;
    m_connected = false;
    return false;
}

void COBSDKInternal::ReadLoop()
{
    while (!m_shuttingDown) {
        unsigned char length[4];
        if (!SocketReadFully(m_socket, reinterpret_cast<char*>(length), sizeof length))
            break;
        const uint32_t size = (uint32_t(length[0]) << 24) | (uint32_t(length[1]) << 16) |
                              (uint32_t(length[2]) << 8) | uint32_t(length[3]);
        std::vector<char> message(size);
        if (size > 0 && !SocketReadFully(m_socket, message.data(), size))
            break;
        if (m_shuttingDown)
            break;
        OnMessageReceived(std::move(message));
    }
    m_connected = false;
}

void COBSDKInternal::OnMessageReceived(std::vector<char> message)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_incoming.push_back(std::move(message));
    }
    if (m_primaryWindow != 0) {
        // With a window but no handler the messages wait for the next call
        // of ProcessData.
        if (COBSDK2EventHandler* handler = m_handler) {
            if (!handler->OnOBSDK2MessageReceived())
                ProcessData(-1);
        }
        return;
    }
    ProcessData(-1);
}

int COBSDKInternal::ProcessData(int count)
{
    int taken = 0;
    while (count < 0 || taken < count) {
        std::vector<char> message;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_incoming.empty())
                break;
            message = std::move(m_incoming.front());
            m_incoming.pop_front();
        }
        // The service's events are dispatched to the handlers by message id;
        // none of them is known to this client yet, so each is only taken.
        ++taken;
    }
    return taken;
}

void COBSDKInternal::SetOBSDK2EventHandler(COBSDK2EventHandler* handler)
{
    m_handler = handler;
}

int COBSDKInternal::SendToolChanges(int type)
{
    m_toolChangeType = type;
    if (!m_connected)
        return RESULT_NOT_CONNECTED;
    std::vector<char> content;
    putInt32(content, type);
    SendMessage(TOOL_CHANGES_ID, content);
    return RESULT_OK;
}

int COBSDKInternal::AttachHWND(COBSDKWnd& window, bool flag)
{
    unsigned long none = 0;
    m_primaryWindow.compare_exchange_strong(none, window.GetHandle());
    if (window.IsEmpty())
        return RESULT_OK;
    {
        std::lock_guard<std::mutex> lock(m_registrationLock);
        m_windows.push_back({window, flag, {}});
    }
    std::vector<char> content;
    putInt32(content, 2);
    putIntArgument(content, int32_t(window.GetHandle()));
    putBoolArgument(content, flag);
    SendMessage(REGISTER_PROJECTED_WINDOW_ID, content);
    return RESULT_OK;
}

int COBSDKInternal::SendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board)
{
    {
        std::lock_guard<std::mutex> lock(m_registrationLock);
        for (RegisteredWindow& registered : m_windows) {
            if (registered.window.GetHandle() != window.GetHandle())
                continue;
            bool replaced = false;
            for (std::pair<int, int>& entry : registered.mouseFlags) {
                if (entry.second == board) {
                    entry.first = flag;
                    replaced = true;
                }
            }
            if (!replaced)
                registered.mouseFlags.push_back({int(flag), board});
            break;
        }
    }
    if (!m_connected)
        return RESULT_NOT_CONNECTED;
    std::vector<char> content;
    putInt32(content, int32_t(window.GetHandle()));
    putInt32(content, int32_t(flag));
    putInt32(content, board == -1 ? -1 : (board & 0xFF));
    SendMessage(MOUSE_SETTINGS_ID, content);
    return RESULT_OK;
}

int COBSDKInternal::DetachWnd(COBSDKWnd& window)
{
    unsigned long primary = window.GetHandle();
    m_primaryWindow.compare_exchange_strong(primary, 0);
    if (window.IsEmpty())
        return RESULT_OK;
    {
        std::lock_guard<std::mutex> lock(m_registrationLock);
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            if (it->window.GetHandle() == window.GetHandle()) {
                m_windows.erase(it);
                break;
            }
        }
    }
    std::vector<char> content;
    putInt32(content, int32_t(window.GetHandle()));
    SendMessage(UNREGISTER_WINDOW_ID, content);
    return RESULT_OK;
}

COBSDKWnd COBSDKInternal::GetPrimaryWindow() const
{
    return COBSDKWnd(m_primaryWindow);
}

int COBSDKInternal::QueuedMessageCount() const
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return int(m_incoming.size());
}
