// Tallix::Client: one HTTP connection of the stack. An outgoing connection
// is made by its owner, connected to a URL on a thread of its own, and
// waited for with BlockUntil. Always held by a shared pointer; releasing the
// last owner closes the connection.
#pragma once

#include "address.h"
#include "enumerations.h"
#include "marshaller.h"
#include "url.h"

#include <boost/any.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/thread.hpp>

#include <condition_variable>
#include <vector>

namespace Tallix {

class Client : public boost::enable_shared_from_this<Client>
{
public:
    typedef DaemonMarshaller::ClientSignal ClientSignal;

    // The connections a server keeps, in the order they were added.
    class Collection
    {
    public:
        Collection();
        Collection(const Collection& other);
        Collection& operator=(const Collection& other);

        void Add(boost::shared_ptr<Client>& client);
        // An index at or beyond the end removes nothing.
        void RemoveAt(int index);
        // The index must lie in [0, Count).
        boost::shared_ptr<Client> operator[](int index) const;

        const int& Count;

    private:
        std::vector<boost::shared_ptr<Client>> items_;
        int count_;
    };

    // Null certificate and key files mean no TLS client identity.
    Client(bool direct, const unsigned short* certificateFile, const unsigned short* keyFile);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    virtual ~Client();

    // Starts connecting to the URL and returns at once; the outcome shows
    // in State.
    void Connect(const unsigned short* url);
    // Waits until State is `state`, the connection is Disconnected or the
    // time passes; returns State as it then is.
    ClientStates::Enumeration BlockUntil(ClientStates::Enumeration state, double seconds);
    int BlockUntilCheck(ClientStates::Enumeration state) const;
    // Closes the connection at once.
    void Abort(bool dropSlots);
    // Closes in an orderly way: a connected socket is shut down for sending
    // and closes once the peer closes; a pending attempt ends at once.
    void Disconnect(bool dropSlots);
    // Sends a text on one of the connection's WebSocket channels; false
    // without WebSocket support, which no outgoing connection has.
    bool WriteThroughWebSocket(int channel, StringBuffer& text);

private:
    typedef boost::unique_lock<boost::recursive_mutex> Lock;

    void SetState(ClientStates::Enumeration state, SocketExceptions::Enumeration exception);
    void RaiseStateChanged();
    static void ConnectLoop(boost::weak_ptr<Client> weak);
    // One connection attempt; false when the loop should end.
    bool TryConnect();
    bool WaitForPendingConnect(int socket);
    void CloseSocket();
    // One diagnostic line at level Information, with a number in it.
    static void LogLine(const unsigned short* pattern, int number);

    boost::shared_ptr<DaemonMarshaller> marshaller_;
    boost::recursive_mutex lock_;
    std::condition_variable_any condition_;
    int socket_;
    int connectCountdown_;
    bool autoReconnect_;
    bool disconnectRequested_;
    bool aborting_;
    bool destroying_;
    StringBuffer certificatePath_;
    StringBuffer privateKeyPath_;
    ClientStates::Enumeration state_;
    SocketExceptions::Enumeration exception_;
    boost::any tag_;
    boost::shared_ptr<Tallix::Url> url_;
    boost::shared_ptr<Address> localAddress_;
    boost::shared_ptr<Address> remoteAddress_;
    ClientSignal stateChanged_;
    boost::thread connector_;

public:
    ClientStates::Enumeration& State;
    boost::any& Tag;
    bool& AutoReconnect;
    boost::shared_ptr<Tallix::Url>& Url;
    boost::shared_ptr<Address>& LocalAddress;
    boost::shared_ptr<Address>& RemoteAddress;
    boost::shared_ptr<DaemonMarshaller>& Marshaller;
    SocketExceptions::Enumeration& Exception;
    ClientSignal& StateChanged;
};

} // namespace Tallix
