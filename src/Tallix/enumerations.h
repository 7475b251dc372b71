// The protocol vocabulary of the Tallix HTTP stack: URL schemes, status
// codes with their reason phrases, methods, the states of servers,
// connections and messages, socket failures and the kinds of XML nodes.
#pragma once

#include "stringbuffer.h"

#include <xercesc/dom/DOMNode.hpp>

namespace Tallix {

struct Schemes {
    enum Enumeration { Http = 0, Https = 1, File = 2, Urn = 3 };
    static int DefaultPort(Enumeration scheme);
    static Enumeration DefaultScheme(int port);
    static StringBuffer SchemeName(Enumeration scheme);
};

struct StatusCodes {
    static const int Continue = 100;
    static const int SwitchingProtocols = 101;
    static const int OK = 200;
    static const int Created = 201;
    static const int Accepted = 202;
    static const int NonAuthoritativeInformation = 203;
    static const int NoContent = 204;
    static const int ResetContent = 205;
    static const int PartialContent = 206;
    static const int MultipleChoices = 300;
    static const int MovedPermanently = 301;
    static const int MovedTemporarily = 302;
    static const int SeeOther = 303;
    static const int NotModified = 304;
    static const int UseProxy = 305;
    static const int BadRequest = 400;
    static const int Unauthorized = 401;
    static const int PaymentRequired = 402;
    static const int Forbidden = 403;
    static const int NotFound = 404;
    static const int MethodNotAllowed = 405;
    static const int NotAcceptable = 406;
    static const int ProxyAuthenticationRequired = 407;
    static const int RequestTimeOut = 408;
    static const int Conflict = 409;
    static const int Gone = 410;
    static const int LengthRequired = 411;
    static const int PreconditionFailed = 412;
    static const int RequestEntityTooLarge = 413;
    static const int RequestURITooLarge = 414;
    static const int UnsupportedMediaType = 415;
    static const int InternalServerError = 500;
    static const int NotImplemented = 501;
    static const int BadGateway = 502;
    static const int ServiceUnavailable = 503;
    static const int GatewayTimeOut = 504;
    static const int HTTPVersionNotSupported = 505;

    static bool Success(int code);
    static StringBuffer DefaultReasonPhrase(int code);
};

struct Methods {
    enum Enumeration { GET = 0, POST = 1, PUT = 2, DELETE = 3, OPTIONS = 4 };
    static StringBuffer ToString(Enumeration method);
};

struct ServerStates {
    enum Enumeration { Stopped = 0, Starting = 1, Started = 2, Stopping = 3 };
    static StringBuffer ToString(Enumeration state);
};

struct ClientStates {
    enum Enumeration { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };
    static StringBuffer ToString(Enumeration state);
};

struct ReadyStates {
    enum Enumeration { Uninitialized = 0, Open = 1, Sent = 2, Receiving = 3, Loaded = 4 };
    static StringBuffer ToString(Enumeration state);
};

struct SocketExceptions {
    // -1 stands for a failure that none of these names.
    enum Enumeration {
        Unknown = -1,
        None = 0,
        NoMoreData = 1,
        HostNotFound = 2,
        PortOccupied = 3,
        ConnectionRefused = 4,
        DataRefused = 5,
        ProtocolViolation = 6
    };
    static StringBuffer ToString(Enumeration exception);
    static Enumeration DefaultException(int error);
};

struct XmlNodeType {
    enum Enumeration { None = 0, Element = 1, Text = 2, Attribute = 3, Document = 4 };
    static StringBuffer ToString(Enumeration kind);
    // Element, Text or Document for those nodes; None for every other kind,
    // attributes and CDATA sections included, and for a null node.
    static Enumeration Of(const xercesc::DOMNode* node);
};

} // namespace Tallix
