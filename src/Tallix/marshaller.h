// Tallix::DaemonMarshaller: how a signal raised on one of the HTTP stack's
// daemon threads reaches its slots. With direct delivery the raising thread
// calls the slots itself; otherwise the call is packed into a MarshalData
// record and handed to the platform's Marshal, which on this platform
// delivers nothing.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

namespace boost {
class thread;
}

namespace Tallix {

class Client;
class Message;
class Part;
class Server;
class WSData;

class DaemonMarshaller
{
public:
    typedef boost::shared_ptr<Server> ServerPtr;
    typedef boost::shared_ptr<Client> ClientPtr;
    typedef boost::shared_ptr<Message> MessagePtr;
    typedef boost::shared_ptr<Part> PartPtr;
    typedef boost::shared_ptr<WSData> WSDataPtr;

    // One signal type per signature, in the order of their kind codes 1 to 14.
    typedef boost::signals2::signal<void(MessagePtr&)> MessageSignal;
    typedef boost::signals2::signal<void(ClientPtr&)> ClientSignal;
    typedef boost::signals2::signal<void(ClientPtr&, MessagePtr&)> ClientMessageSignal;
    typedef boost::signals2::signal<void(ClientPtr&, MessagePtr&, StringBuffer&, StringBuffer&)>
        ClientMessageStringBufferStringBufferSignal;
    typedef boost::signals2::signal<void(ServerPtr&, ClientPtr&)> ServerClientSignal;
    typedef boost::signals2::signal<void(ServerPtr&, ClientPtr&, MessagePtr&)> ServerClientMessageSignal;
    typedef boost::signals2::signal<void(ServerPtr&)> ServerSignal;
    typedef boost::signals2::signal<void(ServerPtr&, ClientPtr&, MessagePtr&, bool&)> ServerClientMessageBoolSignal;
    typedef boost::signals2::signal<void()> VoidSignal;
    typedef boost::signals2::signal<void(ServerPtr&, ClientPtr&, MessagePtr&, PartPtr&, int)>
        ServerClientMessagePartIntSignal;
    typedef boost::signals2::signal<void(ClientPtr&, MessagePtr&, PartPtr&, int)> ClientMessagePartIntSignal;
    typedef boost::signals2::signal<void(MessagePtr&, bool, int, int)> MessageBoolIntIntSignal;
    typedef boost::signals2::signal<void(ServerPtr&, ClientPtr&, WSDataPtr&)> ServerWebSocketMessageSignal;
    typedef boost::signals2::signal<void(void*)> VoidPointerSignal;

    enum Kinds {
        None = 0,
        MessageKind = 1,
        ClientKind = 2,
        ClientMessageKind = 3,
        ClientMessageStringBufferStringBufferKind = 4,
        ServerClientKind = 5,
        ServerClientMessageKind = 6,
        ServerKind = 7,
        ServerClientMessageBoolKind = 8,
        VoidKind = 9,
        ServerClientMessagePartIntKind = 10,
        ClientMessagePartIntKind = 11,
        MessageBoolIntIntKind = 12,
        ServerWebSocketMessageKind = 13,
        VoidPointerKind = 14
    };

    // One packed signal call. It points into the raising function's
    // arguments, so it is valid only while that function waits in Marshal.
    struct MarshalData {
        MarshalData();
        // Raises the signal of the record's kind with the stored arguments;
        // a record of any other kind does nothing.
        void Invoke();

        int type;

        MessageSignal* messageSignal;
        ClientSignal* clientSignal;
        ClientMessageSignal* clientMessageSignal;
        ClientMessageStringBufferStringBufferSignal* clientMessageStringBufferStringBufferSignal;
        ServerSignal* serverSignal;
        ServerClientSignal* serverClientSignal;
        ServerClientMessageSignal* serverClientMessageSignal;
        ServerWebSocketMessageSignal* serverWebSocketMessageSignal;
        ServerClientMessageBoolSignal* serverClientMessageBoolSignal;
        ServerClientMessagePartIntSignal* serverClientMessagePartIntSignal;
        ClientMessagePartIntSignal* clientMessagePartIntSignal;
        MessageBoolIntIntSignal* messageBoolIntIntSignal;
        VoidSignal* voidSignal;
        VoidPointerSignal* voidPointerSignal;

        MessagePtr* message;
        ServerPtr* server;
        ClientPtr* client;
        WSDataPtr* webSocketData;
        StringBuffer* string1;
        StringBuffer* string2;
        bool* boolean;
        int* int1;
        int* int2;
        PartPtr* part;
        void* voidPointer;
    };

    explicit DaemonMarshaller(bool direct);
    ~DaemonMarshaller();

    bool Direct() const { return direct_; }

    // The platform hand-off of a packed call; here the call is dropped.
    void Marshal(MarshalData* call);
    static bool CurrentThreadHasEventLoop();
    static void RunEventLoopOnce();
    static void Join(boost::thread& thread, bool* flag);

    void Marshal_Message(MessageSignal& signal, MessagePtr& message);
    void Marshal_Client(ClientSignal& signal, ClientPtr& client);
    void Marshal_ClientMessage(ClientMessageSignal& signal, ClientPtr& client, MessagePtr& message);
    void Marshal_ClientMessageStringBufferStringBuffer(ClientMessageStringBufferStringBufferSignal& signal,
                                                      ClientPtr& client, MessagePtr& message, StringBuffer& first,
                                                      StringBuffer& second);
    void Marshal_ServerClient(ServerClientSignal& signal, ServerPtr& server, ClientPtr& client);
    void Marshal_ServerClientMessage(ServerClientMessageSignal& signal, ServerPtr& server, ClientPtr& client,
                                     MessagePtr& message);
    void Marshal_Server(ServerSignal& signal, ServerPtr& server);
    void Marshal_ServerClientMessageBool(ServerClientMessageBoolSignal& signal, ServerPtr& server,
                                         ClientPtr& client, MessagePtr& message, bool& flag);
    void Marshal_Void(VoidSignal& signal);
    void Marshal_ServerClientMessagePartInt(ServerClientMessagePartIntSignal& signal, ServerPtr& server,
                                            ClientPtr& client, MessagePtr& message, PartPtr& part, int value);
    void Marshal_ClientMessagePartInt(ClientMessagePartIntSignal& signal, ClientPtr& client, MessagePtr& message,
                                      PartPtr& part, int value);
    void Marshal_MessageBoolIntInt(MessageBoolIntIntSignal& signal, MessagePtr& message, bool flag, int first,
                                   int second);
    void Marshal_ServerWebSocketMessage(ServerWebSocketMessageSignal& signal, ServerPtr& server, ClientPtr& client,
                                        WSDataPtr& data);
    void Marshal_VoidPointer(VoidPointerSignal& signal, void* pointer);

private:
    // Packs the call, hands it to Marshal and frees it afterwards.
    void HandOver(MarshalData& call);

    bool direct_;
};

// The network counters that servers and connections may carry; on this
// platform every operation is empty.
class NetworkPerformanceMonitor
{
public:
    struct Counters {
        typedef int Enumeration;
    };

    explicit NetworkPerformanceMonitor(const unsigned short* name);
    virtual ~NetworkPerformanceMonitor();

    void Increment(Counters::Enumeration counter, int amount);
    void Decrement(Counters::Enumeration counter);
    void Reset(Counters::Enumeration counter);
    void Reset();
};

} // namespace Tallix
