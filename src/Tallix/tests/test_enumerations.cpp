/*
 * Checks the lookups that belong to the enumerations: schemes to ports and back, status codes to
 * reason phrases, values to names, and Xerces nodes to XmlNodeType. Values outside an enumeration
 * are passed as plain integers or by cast, which pins the fallback each lookup gives. The tests
 * share no state, but the node test has to start Xerces before it builds a document and shut it
 * down afterwards.
 */
#include "enumerations.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>

using namespace Tallix;

namespace {

using TallixTest::Utf8;

TEST(Enumerations, SchemesAndStatusCodes)
{
    EXPECT_EQ(80, Schemes::DefaultPort(Schemes::Http));
    EXPECT_EQ(443, Schemes::DefaultPort(Schemes::Https));
    // A scheme without a port gives 0.
    EXPECT_EQ(0, Schemes::DefaultPort(Schemes::File));
    EXPECT_EQ(Schemes::Http, Schemes::DefaultScheme(80));
    // DefaultScheme is not a full inverse of DefaultPort: 443 gives Https, while 80 and the
    // unlisted 8443 both give Http.
    EXPECT_EQ(Schemes::Http, Schemes::DefaultScheme(8443));
    EXPECT_EQ(Schemes::Https, Schemes::DefaultScheme(443));
    // The name includes the "://" separator, and a scheme that is not written that way gives empty
    // text.
    EXPECT_EQ("https://", Utf8(Schemes::SchemeName(Schemes::Https)));
    EXPECT_EQ("", Utf8(Schemes::SchemeName(Schemes::Urn)));

    // Success covers 200 to 299, and both edges are tested from either side.
    EXPECT_FALSE(StatusCodes::Success(199));
    EXPECT_TRUE(StatusCodes::Success(200));
    EXPECT_TRUE(StatusCodes::Success(299));
    EXPECT_FALSE(StatusCodes::Success(300));
    EXPECT_EQ("Continue", Utf8(StatusCodes::DefaultReasonPhrase(100)));
    EXPECT_EQ("Moved Temporarily", Utf8(StatusCodes::DefaultReasonPhrase(StatusCodes::MovedTemporarily)));
    EXPECT_EQ("HTTP Version not supported", Utf8(StatusCodes::DefaultReasonPhrase(505)));
    // A code without a phrase of its own gets this fallback, whatever its class, and so does 0.
    EXPECT_EQ("Unspecified Server Error", Utf8(StatusCodes::DefaultReasonPhrase(418)));
    EXPECT_EQ("Unspecified Server Error", Utf8(StatusCodes::DefaultReasonPhrase(0)));
}

TEST(Enumerations, EveryStatusCodeHasItsReasonPhrase)
{
    // Pairs enumerators with phrases. Rows must stay in the order of the codes array below,
    // because the loop compares the two by index.
    const struct {
        int code;
        const char* phrase;
    } table[] = {
        {StatusCodes::Continue, "Continue"},
        {StatusCodes::SwitchingProtocols, "Switching Protocols"},
        {StatusCodes::OK, "OK"},
        {StatusCodes::Created, "Created"},
        {StatusCodes::Accepted, "Accepted"},
        {StatusCodes::NonAuthoritativeInformation, "Non-Authoritative Information"},
        {StatusCodes::NoContent, "No Content"},
        {StatusCodes::ResetContent, "Reset Content"},
        {StatusCodes::PartialContent, "Partial Content"},
        {StatusCodes::MultipleChoices, "Multiple Choices"},
        {StatusCodes::MovedPermanently, "Moved Permanently"},
        {StatusCodes::MovedTemporarily, "Moved Temporarily"},
        {StatusCodes::SeeOther, "See Other"},
        {StatusCodes::NotModified, "Not Modified"},
        {StatusCodes::UseProxy, "Use Proxy"},
        {StatusCodes::BadRequest, "Bad Request"},
        {StatusCodes::Unauthorized, "Unauthorized"},
        {StatusCodes::PaymentRequired, "Payment Required"},
        {StatusCodes::Forbidden, "Forbidden"},
        {StatusCodes::NotFound, "Not Found"},
        {StatusCodes::MethodNotAllowed, "Method Not Allowed"},
        {StatusCodes::NotAcceptable, "Not Acceptable"},
        {StatusCodes::ProxyAuthenticationRequired, "Proxy Authentication Required"},
        {StatusCodes::RequestTimeOut, "Request Time-out"},
        {StatusCodes::Conflict, "Conflict"},
        {StatusCodes::Gone, "Gone"},
        {StatusCodes::LengthRequired, "Length Required"},
        {StatusCodes::PreconditionFailed, "Precondition Failed"},
        {StatusCodes::RequestEntityTooLarge, "Request Entity Too Large"},
        {StatusCodes::RequestURITooLarge, "Request-URI Too Large"},
        {StatusCodes::UnsupportedMediaType, "Unsupported Media Type"},
        {StatusCodes::InternalServerError, "Internal Server Error"},
        {StatusCodes::NotImplemented, "Not Implemented"},
        {StatusCodes::BadGateway, "Bad Gateway"},
        {StatusCodes::ServiceUnavailable, "Service Unavailable"},
        {StatusCodes::GatewayTimeOut, "Gateway Time-out"},
        {StatusCodes::HTTPVersionNotSupported, "HTTP Version not supported"},
    };
    // The numbers are spelled out apart from the enumerators, so a changed enumerator value is
    // caught. Index 11, for example, expects MovedTemporarily to be 302.
    const int codes[] = {100, 101, 200, 201, 202, 203, 204, 205, 206, 300, 301, 302, 303,
                         304, 305, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410,
                         411, 412, 413, 414, 415, 500, 501, 502, 503, 504, 505};
    // The loop is bounded by table but also indexes codes. Stopping here on unequal sizes keeps it
    // from reading past the end of codes.
    ASSERT_EQ(sizeof codes / sizeof codes[0], sizeof table / sizeof table[0]);
    for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {
        EXPECT_EQ(codes[i], table[i].code) << table[i].phrase;
        EXPECT_EQ(table[i].phrase, Utf8(StatusCodes::DefaultReasonPhrase(table[i].code)));
    }
    // The positive values each come right after the last listed code of their hundred, such as 207
    // after 206, so a lookup that runs one too far is noticed.
    for (int code : {102, 207, 306, 416, 506, -1})
        EXPECT_EQ("Unspecified Server Error", Utf8(StatusCodes::DefaultReasonPhrase(code))) << code;
}

TEST(Enumerations, NamesAndInvalidValues)
{
    EXPECT_EQ("DELETE", Utf8(Methods::ToString(Methods::DELETE)));
    // The cast makes a value with no name, which must yield the marker text and not an
    // out-of-range read.
    EXPECT_EQ("##invalid value##", Utf8(Methods::ToString(static_cast<Methods::Enumeration>(5))));
    EXPECT_EQ("Stopping", Utf8(ServerStates::ToString(ServerStates::Stopping)));
    EXPECT_EQ("Connected", Utf8(ClientStates::ToString(ClientStates::Connected)));
    EXPECT_EQ("Loaded", Utf8(ReadyStates::ToString(ReadyStates::Loaded)));
    EXPECT_EQ("##invalid value##", Utf8(ReadyStates::ToString(static_cast<ReadyStates::Enumeration>(-1))));
    EXPECT_EQ("HTTP Protocol violation", Utf8(SocketExceptions::ToString(SocketExceptions::ProtocolViolation)));
    // SocketExceptions has a fallback text of its own, shared by Unknown and by values outside the
    // enumeration.
    EXPECT_EQ("##unknown exception##", Utf8(SocketExceptions::ToString(SocketExceptions::Unknown)));
    EXPECT_EQ("##unknown exception##", Utf8(SocketExceptions::ToString(static_cast<SocketExceptions::Enumeration>(7))));
    EXPECT_EQ(SocketExceptions::Unknown, SocketExceptions::DefaultException(111));
    EXPECT_EQ("Attribute", Utf8(XmlNodeType::ToString(XmlNodeType::Attribute)));
    EXPECT_EQ("##invalid value##", Utf8(XmlNodeType::ToString(static_cast<XmlNodeType::Enumeration>(9))));
}

TEST(Enumerations, XmlNodeTypeOf)
{
    // Xerces must be initialized before any other call into it. The inner block ends the use of
    // all DOM pointers before Terminate.
    xercesc::XMLPlatformUtils::Initialize();
    {
        xercesc::DOMImplementation* impl = xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
        xercesc::DOMDocument* doc = impl->createDocument(nullptr, u"root", nullptr);
        xercesc::DOMElement* root = doc->getDocumentElement();
        root->setAttribute(u"a", u"1");
        EXPECT_EQ(XmlNodeType::None, XmlNodeType::Of(nullptr));
        EXPECT_EQ(XmlNodeType::Document, XmlNodeType::Of(doc));
        EXPECT_EQ(XmlNodeType::Element, XmlNodeType::Of(root));
        EXPECT_EQ(XmlNodeType::Text, XmlNodeType::Of(doc->createTextNode(u"t")));
        // In Xerces a CDATA section is also a DOMText, yet it must come out as None and not as
        // Text. Attribute nodes give None too, although XmlNodeType has an Attribute member.
        EXPECT_EQ(XmlNodeType::None, XmlNodeType::Of(doc->createCDATASection(u"c")));
        EXPECT_EQ(XmlNodeType::None, XmlNodeType::Of(doc->createComment(u"c")));
        EXPECT_EQ(XmlNodeType::None, XmlNodeType::Of(root->getAttributeNode(u"a")));
        // Releases the document together with the nodes it created, including the text, CDATA and
        // comment nodes that were never attached. This has to happen before Terminate.
        doc->release();
    }
    xercesc::XMLPlatformUtils::Terminate();
}

} // namespace
