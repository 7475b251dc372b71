/*
 * Delivers window messages to another program's endpoint over loopback sockets. A handle becomes a
 * handshake, the handshake finds a port in the user's settings, and ConnectToEndpoint opens a
 * socket there. A post writes its frames straight to that socket and waits for no answer; a send
 * hands the socket to connManager_G, waits for an acknowledgement and removes the connection. On
 * both ways the registration has to go ahead of the message itself.
 */
#include "IPCClient.h"

#include "IPCChannel.h"
#include "IPCMessage.h"

#include "ErrorLogger.h"
#include "MessageUtils.h"
#include "PeerCredentials.h"
#include "RegistrationMessage.h"
#include "SocketBase.h"

#include <QSettings>
#include <QString>

#include <mutex>
#include <utility>

namespace {

const char kOrganisation[] = "Orvel Technologies";
const char kApplication[] = "IPCServerPort";
const char kGroup[] = "libAppCommunicator";

// Made at the first call, so the lock is ready even for code that posts while the program is still
// loading.
std::mutex& posterLock()
{
    static std::mutex lock;
    return lock;
}

CIPCClient::Poster& poster()
{
    static CIPCClient::Poster current;
    return current;
}

QString RecordKey(const unsigned char* handshake)
{
    // The key is the 15 readable characters; the closing zero byte is left out.
    return QString::fromLatin1(reinterpret_cast<const char*>(handshake), 15);
}

// A socket to this user's endpoint of the handshake at its recorded port;
// a failure leaves the record at 0 for the next sender.
bool ConnectToEndpoint(const unsigned char* handshake, CSmartPointer<MessagingSocketIntf>* socket)
{
    // A missing record and one reset to 0 look the same here, and both end without a connection
    // attempt.
    const unsigned short port = CIPCClient::GetServerPortToPreference(handshake);
    if (port == 0)
        return false;
    bool connected = connManager_G.ConnectClientSocket(CSocketBase::LOCALHOST_ADDRESS, port, handshake, true, socket);
    // Another user's program may listen where the record points.
    if (connected && !CPeerCredentials::IsPeerSameUser((*socket)->GetNativeSocket())) {
        LogError("CIPCClient: The endpoint at port %u belongs to another user.", port);
        connected = false;
    }
    // Reached both when nothing answered and when the endpoint belongs to another user. Either way
    // the caller gets no socket, and later senders stop at port 0 until a new port is recorded.
    if (!connected) {
        *socket = nullptr;
        CIPCClient::WriteServerPortToPreference(handshake, 0);
    }
    return connected;
}

} // namespace

// CreateIPCClient counts on this running while the connection is added, so that the registration
// is queued ahead of the request SendMessage transmits afterwards.
void CIPC_Client::OnConnected()
{
    CSmartPointer<MessageIntf> registration;
    CRegistrationMessage::Create(&registration, REGISTRATION_ID);
    TransmitMessage(registration);
}

bool CIPCClient::PostMessage(HWND target, unsigned int message, int* values, int count)
{
    // The poster is copied under the lock and called after it is released, so it may itself post
    // or call SetPoster without a deadlock, and a slow one does not hold up other threads.
    Poster current;
    {
        std::lock_guard<std::mutex> guard(posterLock());
        current = poster();
    }
    // An installed poster takes over posts by handle completely. Posts by handshake and the sends
    // do not ask it.
    if (current)
        return current(target, message, values, count);
    unsigned char handshake[16];
    ConvertHWNDToHandshake(target, handshake);
    return PostMessage(handshake, message, values, count);
}

bool CIPCClient::PostMessage(const unsigned char* handshake, unsigned int message, int* values, int count)
{
    if (!handshake)
        return false;
    CSmartPointer<MessagingSocketIntf> socket;
    if (!ConnectToEndpoint(handshake, &socket))
        return false;
    // Written here and closed: a post leaves no connection behind.
    CSmartPointer<MessageIntf> registration;
    CRegistrationMessage::Create(&registration, CIPC_Client::REGISTRATION_ID);
    CSmartPointer<MessageIntf> posted = new CIPCMessage(message, values, count);
    // Joined into one write, with the registration in front. The result is that of the write alone
    // and says nothing about what the receiver did with the message.
    const std::string frames = CMessageUtils::EncodeFrame(registration) + CMessageUtils::EncodeFrame(posted);
    return socket->WriteFully(frames.data(), static_cast<uint32_t>(frames.size()), connManager_G.GetConnectTimeout());
}

bool CIPCClient::SendMessage(HWND target, unsigned int message, int* values, int count)
{
    unsigned char handshake[16];
    ConvertHWNDToHandshake(target, handshake);
    return SendMessage(handshake, message, values, count, DEFAULT_SEND_TIMEOUT_IN_MILLIS);
}

bool CIPCClient::SendMessageTimeout(HWND target, unsigned int message, unsigned long timeoutMs, int* values, int count,
                                    unsigned int)
{
    unsigned char handshake[16];
    ConvertHWNDToHandshake(target, handshake);
    return SendMessage(handshake, message, values, count, timeoutMs);
}

bool CIPCClient::SendMessage(const unsigned char* handshake, unsigned int message, int* values, int count,
                             unsigned long timeoutMs)
{
    CSmartPointer<ConnectedObjectIntf> client;
    if (!CreateIPCClient(handshake, &client))
        return false;
    CSmartPointer<MessageIntf> request = new CIPCACKRequestMessage(message, values, count);
    CSmartPointer<MessageBufferIntf> response;
    // Limited before narrowing: where long has 64 bits, a timeout of 0x100000005 would otherwise
    // shrink to 5 milliseconds.
    const uint32_t wait = timeoutMs > 0xFFFFFFFEul ? 0xFFFFFFFEu : static_cast<uint32_t>(timeoutMs);
    client->TransmitBlockingMessage(request, &response, wait);
    // Closed once answered or given up: nothing is reused.
    connManager_G.RemoveConnection(client);
    if (!response)
        return false;
    // The answer object is made first and then filled from the response. Success needs both a
    // readable answer and ACK_CODE in it; an answer with another code counts as a failure.
    CSmartPointer<CIPCACKResponseMessage> answer = new CIPCACKResponseMessage(0, 0);
    return answer->Deserialize(response) && answer->GetAcknowledgement() == CIPCACKResponseMessage::ACK_CODE;
}

// On success the connection is registered with connManager_G and the caller has to remove it, as
// SendMessage does. After a failure out stays null.
bool CIPCClient::CreateIPCClient(const unsigned char* handshake, CSmartPointer<ConnectedObjectIntf>* out)
{
    *out = nullptr;
    if (!handshake)
        return false;
    CSmartPointer<MessagingSocketIntf> socket;
    if (!ConnectToEndpoint(handshake, &socket))
        return false;
    CSmartPointer<ConnectedObjectIntf> client = new CIPC_Client;
    // Its OnConnected queues the registration as the connection's first message.
    if (!connManager_G.AddConnection(client, socket))
        return false;
    *out = client;
    return true;
}

unsigned short CIPCClient::GetServerPortToPreference(const unsigned char* handshake)
{
    if (!handshake)
        return 0;
    CCriticalSectionProtectScope scope(&csLockHandlingFile_G);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    settings.beginGroup(kGroup);
    // A missing record and a text that is not a number both come out as 0, which callers take as
    // no endpoint.
    return static_cast<unsigned short>(settings.value(RecordKey(handshake), 0).toInt());
}

void CIPCClient::WriteServerPortToPreference(const unsigned char* handshake, unsigned short port)
{
    if (!handshake)
        return;
    CCriticalSectionProtectScope scope(&csLockHandlingFile_G);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    settings.beginGroup(kGroup);
    settings.setValue(RecordKey(handshake), static_cast<int>(port));
    // Written out at once, while the lock is still held, so that other programs can find the new
    // port without delay.
    settings.sync();
}

void CIPCClient::SetPoster(Poster newPoster)
{
    std::lock_guard<std::mutex> guard(posterLock());
    // An empty function takes the poster away again, and posts by handle go back to the socket.
    poster() = std::move(newPoster);
}
