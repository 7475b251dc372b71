#include "enumerations.h"

namespace Tallix {

namespace {

const char* const kInvalid = "##invalid value##";

StringBuffer Named(int value, const char* const* names, int count)
{
    if (value < 0 || value >= count)
        return StringBuffer(kInvalid);
    return StringBuffer(names[value]);
}

struct Phrase {
    int code;
    const char* text;
};

const Phrase kPhrases[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Moved Temporarily"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Time-out"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Request Entity Too Large"},
    {414, "Request-URI Too Large"},
    {415, "Unsupported Media Type"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Time-out"},
    {505, "HTTP Version not supported"},
};

} // namespace

int Schemes::DefaultPort(Enumeration scheme)
{
    switch (scheme) {
    case Http:
        return 80;
    case Https:
        return 443;
    default:
        return 0;
    }
}

Schemes::Enumeration Schemes::DefaultScheme(int port)
{
    return port == 443 ? Https : Http;
}

StringBuffer Schemes::SchemeName(Enumeration scheme)
{
    switch (scheme) {
    case Http:
        return StringBuffer("http://");
    case Https:
        return StringBuffer("https://");
    default:
        return StringBuffer();
    }
}

bool StatusCodes::Success(int code)
{
    return code >= 200 && code <= 299;
}

StringBuffer StatusCodes::DefaultReasonPhrase(int code)
{
    for (const Phrase& phrase : kPhrases) {
        if (phrase.code == code)
            return StringBuffer(phrase.text);
    }
    return StringBuffer("Unspecified Server Error");
}

StringBuffer Methods::ToString(Enumeration method)
{
    static const char* const names[] = {"GET", "POST", "PUT", "DELETE", "OPTIONS"};
    return Named(method, names, 5);
}

StringBuffer ServerStates::ToString(Enumeration state)
{
    static const char* const names[] = {"Stopped", "Starting", "Started", "Stopping"};
    return Named(state, names, 4);
}

StringBuffer ClientStates::ToString(Enumeration state)
{
    static const char* const names[] = {"Disconnected", "Connecting", "Connected", "Disconnecting"};
    return Named(state, names, 4);
}

StringBuffer ReadyStates::ToString(Enumeration state)
{
    static const char* const names[] = {"Uninitialized", "Open", "Sent", "Receiving", "Loaded"};
    return Named(state, names, 5);
}

StringBuffer SocketExceptions::ToString(Enumeration exception)
{
    static const char* const names[] = {"None",          "No more data",       "Host not found",
                                        "Port occupied", "Connection refused", "Data refused",
                                        "HTTP Protocol violation"};
    if (exception < 0 || exception > ProtocolViolation)
        return StringBuffer("##unknown exception##");
    return StringBuffer(names[exception]);
}

SocketExceptions::Enumeration SocketExceptions::DefaultException(int)
{
    return Unknown;
}

StringBuffer XmlNodeType::ToString(Enumeration kind)
{
    static const char* const names[] = {"None", "Element", "Text", "Attribute", "Document"};
    return Named(kind, names, 5);
}

XmlNodeType::Enumeration XmlNodeType::Of(const xercesc::DOMNode* node)
{
    if (!node)
        return None;
    switch (node->getNodeType()) {
    case xercesc::DOMNode::ELEMENT_NODE:
        return Element;
    case xercesc::DOMNode::TEXT_NODE:
        return Text;
    case xercesc::DOMNode::DOCUMENT_NODE:
        return Document;
    default:
        return None;
    }
}

} // namespace Tallix
