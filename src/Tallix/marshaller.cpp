#include "marshaller.h"

#include <memory>

namespace Tallix {

DaemonMarshaller::MarshalData::MarshalData()
    : type(None), messageSignal(nullptr), clientSignal(nullptr), clientMessageSignal(nullptr),
      clientMessageStringBufferStringBufferSignal(nullptr), serverSignal(nullptr), serverClientSignal(nullptr),
      serverClientMessageSignal(nullptr), serverWebSocketMessageSignal(nullptr),
      serverClientMessageBoolSignal(nullptr), serverClientMessagePartIntSignal(nullptr),
      clientMessagePartIntSignal(nullptr), messageBoolIntIntSignal(nullptr), voidSignal(nullptr),
      voidPointerSignal(nullptr), message(nullptr), server(nullptr), client(nullptr), webSocketData(nullptr),
      string1(nullptr), string2(nullptr), boolean(nullptr), int1(nullptr), int2(nullptr), part(nullptr),
      voidPointer(nullptr)
{
}

void DaemonMarshaller::MarshalData::Invoke()
{
    switch (type) {
    case MessageKind:
        (*messageSignal)(*message);
        break;
    case ClientKind:
        (*clientSignal)(*client);
        break;
    case ClientMessageKind:
        (*clientMessageSignal)(*client, *message);
        break;
    case ClientMessageStringBufferStringBufferKind:
        (*clientMessageStringBufferStringBufferSignal)(*client, *message, *string1, *string2);
        break;
    case ServerClientKind:
        (*serverClientSignal)(*server, *client);
        break;
    case ServerClientMessageKind:
        (*serverClientMessageSignal)(*server, *client, *message);
        break;
    case ServerKind:
        (*serverSignal)(*server);
        break;
    case ServerClientMessageBoolKind:
        (*serverClientMessageBoolSignal)(*server, *client, *message, *boolean);
        break;
    case VoidKind:
        (*voidSignal)();
        break;
    case ServerClientMessagePartIntKind:
        (*serverClientMessagePartIntSignal)(*server, *client, *message, *part, *int1);
        break;
    case ClientMessagePartIntKind:
        (*clientMessagePartIntSignal)(*client, *message, *part, *int1);
        break;
    case MessageBoolIntIntKind:
        (*messageBoolIntIntSignal)(*message, *boolean, *int1, *int2);
        break;
    case ServerWebSocketMessageKind:
        (*serverWebSocketMessageSignal)(*server, *client, *webSocketData);
        break;
    case VoidPointerKind:
        (*voidPointerSignal)(voidPointer);
        break;
    default:
        break;
    }
}

DaemonMarshaller::DaemonMarshaller(bool direct)
    : direct_(direct)
{
}

DaemonMarshaller::~DaemonMarshaller() = default;

void DaemonMarshaller::HandOver(MarshalData& call)
{
    std::unique_ptr<MarshalData> record(new MarshalData(call));
    Marshal(record.get());
}

void DaemonMarshaller::Marshal_Message(MessageSignal& signal, MessagePtr& message)
{
    if (direct_)
        return signal(message);
    MarshalData call;
    call.type = MessageKind;
    call.messageSignal = &signal;
    call.message = &message;
    HandOver(call);
}

void DaemonMarshaller::Marshal_Client(ClientSignal& signal, ClientPtr& client)
{
    if (direct_)
        return signal(client);
    MarshalData call;
    call.type = ClientKind;
    call.clientSignal = &signal;
    call.client = &client;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ClientMessage(ClientMessageSignal& signal, ClientPtr& client, MessagePtr& message)
{
    if (direct_)
        return signal(client, message);
    MarshalData call;
    call.type = ClientMessageKind;
    call.clientMessageSignal = &signal;
    call.client = &client;
    call.message = &message;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ClientMessageStringBufferStringBuffer(
    ClientMessageStringBufferStringBufferSignal& signal, ClientPtr& client, MessagePtr& message,
    StringBuffer& first, StringBuffer& second)
{
    if (direct_)
        return signal(client, message, first, second);
    MarshalData call;
    call.type = ClientMessageStringBufferStringBufferKind;
    call.clientMessageStringBufferStringBufferSignal = &signal;
    call.client = &client;
    call.message = &message;
    call.string1 = &first;
    call.string2 = &second;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ServerClient(ServerClientSignal& signal, ServerPtr& server, ClientPtr& client)
{
    if (direct_)
        return signal(server, client);
    MarshalData call;
    call.type = ServerClientKind;
    call.serverClientSignal = &signal;
    call.server = &server;
    call.client = &client;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ServerClientMessage(ServerClientMessageSignal& signal, ServerPtr& server,
                                                   ClientPtr& client, MessagePtr& message)
{
    if (direct_)
        return signal(server, client, message);
    MarshalData call;
    call.type = ServerClientMessageKind;
    call.serverClientMessageSignal = &signal;
    call.server = &server;
    call.client = &client;
    call.message = &message;
    HandOver(call);
}

void DaemonMarshaller::Marshal_Server(ServerSignal& signal, ServerPtr& server)
{
    if (direct_)
        return signal(server);
    MarshalData call;
    call.type = ServerKind;
    call.serverSignal = &signal;
    call.server = &server;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ServerClientMessageBool(ServerClientMessageBoolSignal& signal, ServerPtr& server,
                                                       ClientPtr& client, MessagePtr& message, bool& flag)
{
    if (direct_)
        return signal(server, client, message, flag);
    MarshalData call;
    call.type = ServerClientMessageBoolKind;
    call.serverClientMessageBoolSignal = &signal;
    call.server = &server;
    call.client = &client;
    call.message = &message;
    call.boolean = &flag;
    HandOver(call);
}

void DaemonMarshaller::Marshal_Void(VoidSignal& signal)
{
    if (direct_)
        return signal();
    MarshalData call;
    call.type = VoidKind;
    call.voidSignal = &signal;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ServerClientMessagePartInt(ServerClientMessagePartIntSignal& signal,
                                                          ServerPtr& server, ClientPtr& client, MessagePtr& message,
                                                          PartPtr& part, int value)
{
    if (direct_)
        return signal(server, client, message, part, value);
    MarshalData call;
    call.type = ServerClientMessagePartIntKind;
    call.serverClientMessagePartIntSignal = &signal;
    call.server = &server;
    call.client = &client;
    call.message = &message;
    call.part = &part;
    call.int1 = &value;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ClientMessagePartInt(ClientMessagePartIntSignal& signal, ClientPtr& client,
                                                    MessagePtr& message, PartPtr& part, int value)
{
    if (direct_)
        return signal(client, message, part, value);
    MarshalData call;
    call.type = ClientMessagePartIntKind;
    call.clientMessagePartIntSignal = &signal;
    call.client = &client;
    call.message = &message;
    call.part = &part;
    call.int1 = &value;
    HandOver(call);
}

void DaemonMarshaller::Marshal_MessageBoolIntInt(MessageBoolIntIntSignal& signal, MessagePtr& message, bool flag,
                                                 int first, int second)
{
    if (direct_)
        return signal(message, flag, first, second);
    MarshalData call;
    call.type = MessageBoolIntIntKind;
    call.messageBoolIntIntSignal = &signal;
    call.message = &message;
    call.boolean = &flag;
    call.int1 = &first;
    call.int2 = &second;
    HandOver(call);
}

void DaemonMarshaller::Marshal_ServerWebSocketMessage(ServerWebSocketMessageSignal& signal, ServerPtr& server,
                                                      ClientPtr& client, WSDataPtr& data)
{
    if (direct_)
        return signal(server, client, data);
    MarshalData call;
    call.type = ServerWebSocketMessageKind;
    call.serverWebSocketMessageSignal = &signal;
    call.server = &server;
    call.client = &client;
    call.webSocketData = &data;
    HandOver(call);
}

void DaemonMarshaller::Marshal_VoidPointer(VoidPointerSignal& signal, void* pointer)
{
    if (direct_)
        return signal(pointer);
    MarshalData call;
    call.type = VoidPointerKind;
    call.voidPointerSignal = &signal;
    call.voidPointer = pointer;
    HandOver(call);
}

NetworkPerformanceMonitor::NetworkPerformanceMonitor(const unsigned short*) {}
NetworkPerformanceMonitor::~NetworkPerformanceMonitor() = default;
void NetworkPerformanceMonitor::Increment(Counters::Enumeration, int) {}
void NetworkPerformanceMonitor::Decrement(Counters::Enumeration) {}
void NetworkPerformanceMonitor::Reset(Counters::Enumeration) {}
void NetworkPerformanceMonitor::Reset() {}

} // namespace Tallix
