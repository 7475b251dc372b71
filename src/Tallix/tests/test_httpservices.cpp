/*
 * Pins the behaviour of the HTTP layer with gtest cases that run from plain values up to live
 * connections. The value cases build headers, URLs, contents and messages in memory and compare
 * them as UTF-8 text, with T and Utf8 converting between literals and library strings. The
 * marshaller cases connect slots to signals and check what arrives. The client cases connect to
 * the LocalListener fixture and wait with BlockUntil, since connecting proceeds alongside the
 * test. The log settings are shared by the whole process, so the log case puts them back to off
 * around its checks.
 */
#include "body.h"
#include "client.h"
#include "content.h"
#include "headers.h"
#include "helpers.h"
#include "marshaller.h"
#include "message.h"
#include "server.h"
#include "url.h"
#include "TallixTestListener.h"
#include "TallixTestText.h"

#include <boost/thread/condition_variable.hpp>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::LocalListener;
using TallixTest::T;
using TallixTest::Utf8;

// The index operator has two forms. On a const collection a missing name reads as empty text and
// nothing changes, while on a writable one the lookup inserts an empty header, so merely reading
// moves Count from 1 to 2.
TEST(Headers, LookupsAndWritableAccess)
{
    Header::Collection headers;
    headers[Header::ContentType] = StringBuffer("text/plain");
    EXPECT_TRUE(headers.Contains(Header::ContentType));
    // Names are matched with regard to case: the stored Content-Type is not found under its
    // lower-case spelling.
    EXPECT_FALSE(headers.Contains(T(u"content-type")));

    // The const reference selects the reading form. Asking headers directly would already add
    // Connection here and break the count check below.
    const Header::Collection& view = headers;
    EXPECT_EQ("", Utf8(view[Header::Connection]));
    EXPECT_EQ(1, headers.Count);
    EXPECT_EQ("", Utf8(headers[Header::Connection])); // the writable form adds it
    EXPECT_EQ(2, headers.Count);
    EXPECT_EQ("Connection", Utf8(headers(1).Name));

    // With two headers, -1 lies before the range, 2 is the first index past the end and 1000 is
    // far beyond it. Each gives a placeholder header instead of failing, so callers have to check
    // the index against Count themselves.
    for (int index : {-1, 2, 1000}) {
        EXPECT_EQ("##invalid header##", Utf8(headers(index).Name));
        EXPECT_EQ("", Utf8(headers(index).Value));
    }
    // RemoveAt ignores an index outside the range. Count is itself one past the last index, so
    // both calls leave the two headers in place.
    headers.RemoveAt(-1);
    headers.RemoveAt(headers.Count);
    EXPECT_EQ(2, headers.Count);
    headers.RemoveAt(0);
    EXPECT_EQ("Connection", Utf8(headers(0).Name));
}

// AddAnother allows several headers of one name, as Set-Cookie needs, but skips one whose name and
// value are both already present. The second a=1 is dropped, and b=2 is kept.
TEST(Headers, AddAnotherRemoveAndCopy)
{
    Header::Collection headers;
    headers.AddAnother(Header(Header::SetCookie, T(u"a=1")));
    headers.AddAnother(Header(Header::SetCookie, T(u"a=1")));
    EXPECT_EQ(1, headers.Count);
    headers.AddAnother(Header(Header::SetCookie, T(u"b=2")));
    EXPECT_EQ(2, headers.Count);
    EXPECT_EQ("b=2", Utf8(headers(1).Value));

    // The two Cookie headers stand on either side of Host, so Remove has to find matches that are
    // not adjacent. The copy is taken before the removal and keeps all three.
    Header::Collection mixed;
    mixed.AddAnother(Header(Header::Cookie, T(u"x")));
    mixed.AddAnother(Header(Header::Host, T(u"h")));
    mixed.AddAnother(Header(Header::Cookie, T(u"y")));
    Header::Collection copy(mixed);
    mixed.Remove(Header::Cookie);
    ASSERT_EQ(1, mixed.Count);
    EXPECT_EQ("Host", Utf8(mixed(0).Name));

    // Copy appends and does not filter duplicates as AddAnother does: the three headers already
    // there plus two and two again make seven, with the old ones still in front.
    copy.Copy(headers);
    copy.Copy(headers);
    EXPECT_EQ(7, copy.Count);
    EXPECT_EQ("Cookie", Utf8(copy(0).Name));
    headers.Clear();
    EXPECT_EQ(0, headers.Count);
}

// Write returns the number of bytes written. A true last argument adds the blank line that closes
// a header block, so even an empty collection yields one CR LF.
TEST(Headers, WriteHeaderBlock)
{
    Header::Collection headers;
    ByteBuffer empty;
    EXPECT_EQ(2, headers.Write(empty, 0, true));
    EXPECT_EQ("\r\n", std::string(static_cast<const char*>(empty), empty.Length));

    headers[Header::ContentType] = StringBuffer("text/plain");
    headers[Header::ContentLength] = StringBuffer("5");
    ByteBuffer block;
    EXPECT_EQ(47, headers.Write(block, 0, true));
    EXPECT_EQ("Content-Type: text/plain\r\nContent-Length: 5\r\n\r\n",
              std::string(static_cast<const char*>(block), block.Length));

    // A buffer that already has a size is not grown. Its ten bytes act as a limit, and the text is
    // cut in the middle of a name.
    ByteBuffer small(10);
    EXPECT_EQ(10, headers.Write(small, 0, false));
    EXPECT_EQ("Content-Ty", std::string(static_cast<const char*>(small), small.Length));
}

// Resource keeps the query as it was written, percent signs included, whereas Parameters holds
// decoded values. Code that sends a request needs the former, and code that reads arguments the
// latter.
TEST(Url, ParsesHttpTexts)
{
    Url url(T(u"http://example.org:8080/a/b?x=1&y=two%20words"));
    EXPECT_TRUE(url.HasScheme);
    EXPECT_EQ(Schemes::Http, url.Scheme);
    EXPECT_EQ("example.org", Utf8(url.Host));
    EXPECT_TRUE(url.HasPort);
    EXPECT_EQ(8080, url.Port);
    EXPECT_EQ("/a/b", Utf8(url.Path));
    EXPECT_EQ("/a/b?x=1&y=two%20words", Utf8(url.Resource));
    ASSERT_EQ(2, url.Parameters.Count);
    EXPECT_EQ("two words", Utf8(url.Parameters(1).Value));

    // Port falls back to the default of the scheme, 443 here, and HasPort tells whether the text
    // itself named a port. A missing path becomes a single slash.
    Url secure(T(u"https://host"));
    EXPECT_EQ(443, secure.Port);
    EXPECT_FALSE(secure.HasPort);
    EXPECT_EQ("/", Utf8(secure.Path));
    EXPECT_EQ("/", Utf8(secure.Resource));

    // A leading slash makes the whole text a path. Without a scheme there is no default port to
    // fall back on, so Port is 0.
    Url target(T(u"/index.html"));
    EXPECT_FALSE(target.HasScheme);
    EXPECT_FALSE(target.HasHost);
    EXPECT_EQ(0, target.Port);
    // Without a leading slash the text counts as a host, even when it looks like a file name.
    Url bare(T(u"index.html"));
    EXPECT_EQ("index.html", Utf8(bare.Host));
    EXPECT_EQ("/", Utf8(bare.Path));

    // Schemes are recognised in lower case only. HTTP is therefore read as a host, its colon
    // announces a port with no digits, which gives HasPort with port 0, and everything from the
    // slashes on becomes the path.
    Url capitals(T(u"HTTP://host/x"));
    EXPECT_FALSE(capitals.HasScheme);
    EXPECT_EQ("HTTP", Utf8(capitals.Host));
    EXPECT_TRUE(capitals.HasPort);
    EXPECT_EQ(0, capitals.Port);
    EXPECT_EQ("//host/x", Utf8(capitals.Path));

    // A question mark does not end the host. With no slash before the query, the host text runs on
    // into it.
    Url query(T(u"http://h?&a=1&b&=x"));
    EXPECT_EQ("h?", Utf8(query.Host).substr(0, 2));
    // The query splits into an empty piece, a=1, b and =x. The empty piece makes a nameless
    // parameter at index 0, and =x has the same empty name, so it sets that entry's value instead
    // of adding a fourth.
    Url params(T(u"/p?&a=1&b&=x"));
    ASSERT_EQ(3, params.Parameters.Count);
    EXPECT_EQ("", Utf8(params.Parameters(0).Name));
    EXPECT_EQ("x", Utf8(params.Parameters(0).Value));
    EXPECT_EQ("a", Utf8(params.Parameters(1).Name));
    EXPECT_EQ("b", Utf8(params.Parameters(2).Name));
}

// A file URL reports localhost as its host although HasHost stays false. A name after the two
// slashes is not split off as a host but becomes the first part of the path.
TEST(Url, FileAndUrnTexts)
{
    Url local(T(u"file:///tmp/a.txt"));
    EXPECT_EQ(Schemes::File, local.Scheme);
    EXPECT_EQ("localhost", Utf8(local.Host));
    EXPECT_FALSE(local.HasHost);
    EXPECT_EQ(0, local.Port);
    EXPECT_EQ("/tmp/a.txt", Utf8(local.Path));
    Url named(T(u"file://server/share"));
    EXPECT_EQ("/server/share", Utf8(named.Path));

    // In a URN the part between the first two colons serves as the host and the rest as the path.
    // No slash is put in front, unlike the HTTP forms.
    Url urn(T(u"urn:isbn:12345"));
    EXPECT_EQ(Schemes::Urn, urn.Scheme);
    EXPECT_TRUE(urn.HasHost);
    EXPECT_EQ("isbn", Utf8(urn.Host));
    EXPECT_EQ("12345", Utf8(urn.Path));
    EXPECT_EQ("12345", Utf8(urn.Resource));
    EXPECT_STREQ("URN:", urn.GetScheme());
}

// Encode keeps ASCII letters, digits and the marks listed below, and writes other characters as
// the escaped bytes of their UTF-8 form, so one accented letter becomes two escapes. Decode also
// turns a plus sign into a space.
TEST(Url, EncodeDecodeAndJoin)
{
    EXPECT_EQ("a%20b%26c", Utf8(Url::Encode(T(u"a b&c"))));
    EXPECT_EQ("Az09-_.!~*'()", Utf8(Url::Encode(T(u"Az09-_.!~*'()"))));
    EXPECT_EQ("%C3%A9", Utf8(Url::Encode(T(u"\u00E9"))));
    EXPECT_EQ("a b", Utf8(Url::Decode(T(u"a+b"))));
    EXPECT_EQ("A", Utf8(Url::Decode(T(u"%41"))));
    // A percent sign at the very end has no digits to read and stays as it is, while one followed
    // by bad digits ends the result, so the b after zz is lost as well.
    EXPECT_EQ("50%", Utf8(Url::Decode(T(u"50%"))));
    EXPECT_EQ("a", Utf8(Url::Decode(T(u"a%zzb"))));
    // A raw non-ASCII letter next to something that needs decoding gives empty text. The same
    // letter alone comes back unchanged.
    EXPECT_EQ("", Utf8(Url::Decode(T(u"\u00E9+"))));
    EXPECT_EQ("\xC3\xA9", Utf8(Url::Decode(T(u"\u00E9"))));

    // Joining merges the base's trailing slash with the leading slash of the second path.
    // Parameter values are encoded again, so v w becomes v%20w, but the space in the path is left
    // alone.
    Url base(T(u"http://host/dir/"));
    Url joined = base + Url(T(u"/x y?k=v w"));
    EXPECT_EQ("/dir/x y", Utf8(joined.Path));
    EXPECT_EQ("/dir/x y?k=v%20w", Utf8(joined.Resource));
    EXPECT_EQ("http://host/dir/x y?k=v%20w", Utf8(joined.Text));
    // The base decides the port: 81 from the right side is dropped in favour of the default 80.
    // The joined URL then says it has a port, although the base text named none.
    Url ported = Url(T(u"http://host")) + Url(T(u"http://other:81/"));
    EXPECT_TRUE(ported.HasPort);
    EXPECT_EQ(80, ported.Port);

    // The two conversions do not mirror each other. Reading a file URL decodes %20, while building
    // one leaves the space unencoded.
    EXPECT_EQ("/tmp/a b", Utf8(Url::PathFromFileUrl(T(u"file:///tmp/a%20b"))));
    EXPECT_EQ("file:///tmp/a b", Utf8(Url::FileUrlFromPath(T(u"/tmp/a b"))));
}

// The guess depends on how the content was given and on how it starts. Bytes, or nothing at all,
// count as application/octet-stream and text as text/plain, JSON included, unless an XML
// declaration comes first.
TEST(Content, GuessesTypes)
{
    EXPECT_EQ("application/octet-stream", Utf8(StringBuffer(Content().GuessType())));
    EXPECT_EQ(0, Content().Length);
    Content none(nullptr, 0);
    EXPECT_EQ(0, none.Length);
    // A length of -1 means unknown and is kept as given, while Bytes is simply empty. Length and
    // Bytes.Length can therefore differ, and text content also reports -1.
    Content unknown(nullptr, -1);
    EXPECT_EQ(-1, unknown.Length);
    EXPECT_EQ(0, unknown.Bytes.Length);

    EXPECT_EQ("text/plain", Utf8(StringBuffer(Content(T(u"{\"a\":1}")).GuessType())));
    EXPECT_EQ(-1, Content(T(u"x")).Length);
    EXPECT_EQ("text/xml", Utf8(StringBuffer(Content(T(u"<?xml version='1.0'?><a/>")).GuessType())));
    // The array holds six bytes and no terminator. With a length of five the closing space is out
    // of reach and the XML start is not recognised, which shows that the guess respects the given
    // length.
    const unsigned char five[] = {'<', '?', 'x', 'm', 'l', ' '};
    EXPECT_EQ("application/octet-stream", Utf8(StringBuffer(Content(five, 5).GuessType())));
    EXPECT_EQ("text/xml", Utf8(StringBuffer(Content(five, 6).GuessType())));
    Content copy(Content(five, 6));
    EXPECT_EQ(6, copy.Bytes.Length);
    EXPECT_EQ("text/xml", Utf8(Content::Types::TextXml));
}

// A new message has no response body, so Response must be given a Body, and that body a Content,
// before either is used.
TEST(Message, BodiesPartsAndStatus)
{
    boost::shared_ptr<Message> message(new Message);
    EXPECT_EQ(ReadyStates::Uninitialized, message->ReadyState);
    EXPECT_EQ(Methods::GET, message->Method);
    EXPECT_EQ(0, message->StatusCode);
    EXPECT_FALSE(message->Response);

    message->Response.reset(new Body);
    message->Response->Content.reset(new Content(T(u"reply")));
    message->Response->Headers[Header::ContentType] = Content::Types::TextXml;
    message->StatusCode = StatusCodes::OK;
    EXPECT_EQ(200, message->StatusCode);
    EXPECT_EQ("text/xml", Utf8(message->Response->Headers[Header::ContentType]));

    Part::Collection& parts = message->Response->Parts;
    boost::shared_ptr<Part> part(new Part);
    EXPECT_EQ(0, parts.Add(part));
    // Add returns the index of the new entry and does not look for duplicates, so one part can
    // stand in the list twice.
    EXPECT_EQ(1, parts.Add(part));
    // Outside the range the index operator returns an empty pointer, which callers can test for.
    EXPECT_FALSE(parts[-1]);
    EXPECT_FALSE(parts[parts.Count]);
    EXPECT_EQ(part, parts[1]);
    // RemoveAt returns how many parts are left: still 2 when index 5 matches nothing, then 1 after
    // a real removal.
    EXPECT_EQ(2, parts.RemoveAt(5));
    EXPECT_EQ(1, parts.RemoveAt(0));
    parts.Clear();
    EXPECT_EQ(0, parts.Count);
}

// The constructor flag chooses the delivery. With true the slots have run by the time the call
// returns; with false the call is dropped here, so the counter stays at 1. The server and client
// are empty pointers, which are passed on like any others.
TEST(DaemonMarshaller, DirectDeliveryOnlyReachesSlots)
{
    DaemonMarshaller::ServerClientSignal signal;
    int delivered = 0;
    signal.connect([&delivered](boost::shared_ptr<Server>&, boost::shared_ptr<Client>&) { ++delivered; });
    boost::shared_ptr<Server> server;
    boost::shared_ptr<Client> client;

    DaemonMarshaller direct(true);
    direct.Marshal_ServerClient(signal, server, client);
    EXPECT_EQ(1, delivered);

    DaemonMarshaller dropping(false);
    dropping.Marshal_ServerClient(signal, server, client);
    EXPECT_EQ(1, delivered);

    DaemonMarshaller::VoidSignal empty;
    direct.Marshal_Void(empty); // no slots: returns at once
    EXPECT_FALSE(DaemonMarshaller::CurrentThreadHasEventLoop());
}

// MarshalData holds pointers to the arguments, not copies. The values are changed between filling
// the record and Invoke, and the slot sees 10 and -1 instead of 1 and 2. Whatever the record
// points to must therefore stay alive until Invoke has run.
TEST(DaemonMarshaller, InvokeReadsArgumentsAtCallTime)
{
    DaemonMarshaller::MessageBoolIntIntSignal progress;
    bool seenFlag = false;
    int seenFirst = 0, seenSecond = 0;
    progress.connect([&](boost::shared_ptr<Message>&, bool flag, int first, int second) {
        seenFlag = flag;
        seenFirst = first;
        seenSecond = second;
    });
    boost::shared_ptr<Message> message;
    bool flag = false;
    int first = 1, second = 2;
    DaemonMarshaller::MarshalData call;
    EXPECT_EQ(0, call.type);
    call.Invoke(); // kind 0 does nothing
    // The kind decides which signal and which argument pointers Invoke reads, so exactly those
    // have to be filled in before the call.
    call.type = DaemonMarshaller::MessageBoolIntIntKind;
    call.messageBoolIntIntSignal = &progress;
    call.message = &message;
    call.boolean = &flag;
    call.int1 = &first;
    call.int2 = &second;
    flag = true;
    first = 10;
    second = -1;
    call.Invoke();
    EXPECT_TRUE(seenFlag);
    EXPECT_EQ(10, seenFirst);
    EXPECT_EQ(-1, seenSecond);
    // Invoke passes over this kind although every pointer is still set. Resetting seenFirst makes
    // a stray call visible, because it would put 10 back.
    call.type = 15;
    seenFirst = 0;
    call.Invoke();
    EXPECT_EQ(0, seenFirst);
}

// The slots compare addresses, not values. The shared pointers are all empty and would equal each
// other, so only the address shows that the caller's own variable came through by reference and in
// the right place.
TEST(DaemonMarshaller, EveryWrapperHandsItsOwnArgumentsToTheSlotsInOrder)
{
    typedef DaemonMarshaller M;
    M::ServerPtr server;
    M::ClientPtr client;
    M::MessagePtr message;
    M::PartPtr part;
    M::WSDataPtr data;
    StringBuffer realm(T(u"realm")), nonce(T(u"nonce"));
    bool authorized = false;
    int right = 0; // slots that found exactly their arguments

    M::MessageSignal messageSignal;
    // The comparison is evaluated before the addition, so a slot adds 1 on a full match and 0
    // otherwise. A swapped argument shows up as a total below 13.
    messageSignal.connect([&](M::MessagePtr& m) { right += &m == &message; });
    M::ClientSignal clientSignal;
    clientSignal.connect([&](M::ClientPtr& c) { right += &c == &client; });
    M::ClientMessageSignal clientMessage;
    clientMessage.connect([&](M::ClientPtr& c, M::MessagePtr& m) { right += &c == &client && &m == &message; });
    M::ClientMessageStringBufferStringBufferSignal credentials;
    credentials.connect([&](M::ClientPtr& c, M::MessagePtr& m, StringBuffer& first, StringBuffer& second) {
        right += &c == &client && &m == &message && &first == &realm && &second == &nonce;
    });
    M::ServerClientMessageSignal request;
    request.connect([&](M::ServerPtr& s, M::ClientPtr& c, M::MessagePtr& m) {
        right += &s == &server && &c == &client && &m == &message;
    });
    M::ServerSignal serverSignal;
    serverSignal.connect([&](M::ServerPtr& s) { right += &s == &server; });
    M::ServerClientMessageBoolSignal authorization;
    authorization.connect([&](M::ServerPtr& s, M::ClientPtr& c, M::MessagePtr& m, bool& flag) {
        right += &s == &server && &c == &client && &m == &message && &flag == &authorized;
        flag = true; // the raiser reads the answer back
    });
    M::VoidSignal voidSignal;
    voidSignal.connect([&] { ++right; });
    // The integer arrives by value and has no address worth comparing, so the two part signals use
    // distinct numbers, 41 and -7.
    M::ServerClientMessagePartIntSignal serverHeaders;
    serverHeaders.connect([&](M::ServerPtr& s, M::ClientPtr& c, M::MessagePtr& m, M::PartPtr& p, int value) {
        right += &s == &server && &c == &client && &m == &message && &p == &part && value == 41;
    });
    M::ClientMessagePartIntSignal clientHeaders;
    clientHeaders.connect([&](M::ClientPtr& c, M::MessagePtr& m, M::PartPtr& p, int value) {
        right += &c == &client && &m == &message && &p == &part && value == -7;
    });
    M::MessageBoolIntIntSignal progress;
    progress.connect([&](M::MessagePtr& m, bool flag, int first, int second) {
        right += &m == &message && flag && first == 3 && second == 9;
    });
    M::ServerWebSocketMessageSignal webSocket;
    webSocket.connect([&](M::ServerPtr& s, M::ClientPtr& c, M::WSDataPtr& d) {
        right += &s == &server && &c == &client && &d == &data;
    });
    M::VoidPointerSignal pointer;
    pointer.connect([&](void* p) { right += p == &realm; });

    // The same connected signals serve both modes. The counter and the flag are reset each round,
    // and authorized becomes true only if its slot really ran and wrote through the reference.
    for (bool direct : {true, false}) {
        DaemonMarshaller marshaller(direct);
        right = 0;
        authorized = false;
        marshaller.Marshal_Message(messageSignal, message);
        marshaller.Marshal_Client(clientSignal, client);
        marshaller.Marshal_ClientMessage(clientMessage, client, message);
        marshaller.Marshal_ClientMessageStringBufferStringBuffer(credentials, client, message, realm, nonce);
        marshaller.Marshal_ServerClientMessage(request, server, client, message);
        marshaller.Marshal_Server(serverSignal, server);
        marshaller.Marshal_ServerClientMessageBool(authorization, server, client, message, authorized);
        marshaller.Marshal_Void(voidSignal);
        marshaller.Marshal_ServerClientMessagePartInt(serverHeaders, server, client, message, part, 41);
        marshaller.Marshal_ClientMessagePartInt(clientHeaders, client, message, part, -7);
        marshaller.Marshal_MessageBoolIntInt(progress, message, true, 3, 9);
        marshaller.Marshal_ServerWebSocketMessage(webSocket, server, client, data);
        marshaller.Marshal_VoidPointer(pointer, &realm);
        // Without direct delivery the hand-off drops every call.
        EXPECT_EQ(direct ? 13 : 0, right) << direct;
        EXPECT_EQ(direct, authorized);
    }
}

// Launch reports -1 for a path and for null alike, and the application directory is empty text, so
// callers cannot rely on either.
TEST(RuntimeStubs, LaunchStartsNothing)
{
    EXPECT_EQ(-1, Helpers::Launch(T(u"/bin/true"), 0));
    EXPECT_EQ(-1, Helpers::Launch(nullptr, 1));
    EXPECT_EQ(0, Helpers::GetApplicationDirectory().length());
}

// Parse ignores case and maps a word it does not know, such as info, to None, which turns logging
// off instead of raising an error. Converting a value outside the enumeration back to text gives a
// placeholder.
TEST(ServerLog, WritesUpToTheLevel)
{
    EXPECT_EQ(Server::Log::Error, Server::Log::Parse(T(u"ERRORS")));
    EXPECT_EQ(Server::Log::Warning, Server::Log::Parse(T(u"warning")));
    EXPECT_EQ(Server::Log::Information, Server::Log::Parse(T(u"Information")));
    EXPECT_EQ(Server::Log::None, Server::Log::Parse(T(u"info")));
    EXPECT_EQ("##invalid value##", Utf8(Server::Log::ToString(static_cast<Server::Log::Enumeration>(4))));

    // The log settings are process-wide and other tests start the log: put
    // back the start-up state, off, before checking that nothing is written.
    Server::Log::Start(nullptr, Server::Log::None);
    // Capturing starts only after the reset, so the final comparison covers just the writes below.
    testing::internal::CaptureStderr();
    Server::Log::Write(Server::Log::Error, T(u"before start"));
    Server::Log::Start(T(u"stack"), Server::Log::Error);
    Server::Log::Write(Server::Log::Information, T(u"hidden"));
    // The text is written as it stands: {0} is not treated as a placeholder, and the accented
    // letter goes out as UTF-8.
    Server::Log::Write(Server::Log::Error, T(u"shown {0} \u00E9"));
    // Stop changes neither the level nor the prefix, so the next write still appears. Only
    // starting again with None silences the log.
    Server::Log::Stop();
    Server::Log::Write(Server::Log::Error, T(u"still on"));
    Server::Log::Start(nullptr, Server::Log::None);
    Server::Log::Write(Server::Log::Error, T(u"off again"));
    EXPECT_EQ("stack: Error: shown {0} \xC3\xA9\nstack: Error: still on\n", testing::internal::GetCapturedStderr());
}

TEST(Address, LocalHostsAndDottedTexts)
{
    Address local(T(u"localhost"), 0, nullptr);
    EXPECT_TRUE(local.IsLocal);
    EXPECT_TRUE(local.Resolved);
    ASSERT_GE(local.Addresses.Count, 1);
    // How many addresses localhost yields depends on the machine, so only the last entry is pinned
    // down.
    EXPECT_EQ("127.0.0.1", Utf8(local.Addresses[local.Addresses.Count - 1]));
    EXPECT_FALSE(local.Host.isEmpty());

    // The star stands for the local machine too. The name localhost is matched in lower case only,
    // so the capital form with an explicit address is an ordinary host.
    Address star(T(u"*"), 1, Address::NslookupOnlyIfNeeded);
    EXPECT_TRUE(star.IsLocal);
    Address capitals(T(u"LOCALHOST"), 1, T(u"10.1.2.3"));
    EXPECT_FALSE(capitals.IsLocal);

    // A dotted text is already an address, so no lookup is needed and both Resolved and Host stay
    // unset. Its parts are normalised, 000 becoming 0.
    Address dotted(T(u"127.000.0.1"), 80, Address::NslookupOnlyIfNeeded);
    EXPECT_FALSE(dotted.Resolved);
    EXPECT_TRUE(dotted.Host.isEmpty());
    ASSERT_EQ(1, dotted.Addresses.Count);
    EXPECT_EQ("127.0.0.1", Utf8(dotted.Addresses[0]));

    Address given(T(u"some.host"), 80, T(u"10.0.0.7"));
    EXPECT_TRUE(given.Resolved);
    EXPECT_EQ("some.host", Utf8(given.Host));
    ASSERT_EQ(1, given.Addresses.Count);
    EXPECT_EQ("10.0.0.7", Utf8(given.Addresses[0]));

    // Equality looks at the addresses and ignores host name and port. One address in common is
    // enough, which is why dotted equals local.
    Address other(T(u"another.host"), 81, T(u"10.0.0.7"));
    EXPECT_TRUE(given == other);
    EXPECT_FALSE(given == dotted);
    EXPECT_TRUE(dotted == local);
    Address copy(given);
    EXPECT_TRUE(copy == given);
    EXPECT_EQ(80, copy.Port);
}

TEST_F(LocalListener, ClientConnectsAndReportsStates)
{
    boost::shared_ptr<Client> client(new Client(true, nullptr, nullptr));
    EXPECT_EQ(ClientStates::Disconnected, client->State);
    std::vector<ClientStates::Enumeration> seen;
    boost::mutex seenLock;
    boost::condition_variable seenChanged;
    // The slot may run on another thread while the test reads the vector, so the mutex guards
    // every access and the condition variable wakes the waiting test.
    client->StateChanged.connect([&](boost::shared_ptr<Client>& c) {
        boost::mutex::scoped_lock guard(seenLock);
        seen.push_back(c->State);
        seenChanged.notify_all();
    });
    client->Connect(UrlText());
    EXPECT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 10.0));
    EXPECT_EQ(SocketExceptions::None, client->Exception);
    ASSERT_TRUE(client->RemoteAddress);
    EXPECT_EQ(port_, client->RemoteAddress->Port);
    EXPECT_EQ(port_, client->Url->Port);
    {
        // The state changes before its announcement reaches the slots.
        boost::mutex::scoped_lock guard(seenLock);
        // The predicate also covers announcements that came before the wait began, and the time
        // limit keeps a missing one from hanging the test.
        seenChanged.wait_for(guard, boost::chrono::seconds(10), [&] { return seen.size() >= 2; });
        EXPECT_EQ((std::vector<ClientStates::Enumeration>{ClientStates::Connecting, ClientStates::Connected}), seen);
    }
    // Already there: returns at once.
    EXPECT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 0));
    // The locals captured by the slot are declared after client and would be destroyed before it
    // at the end of the scope. Releasing the client here happens while they still exist.
    client.reset();
}

// BlockUntil follows the state itself, not the signal, so it still sees the connection although no
// slot is called.
TEST_F(LocalListener, ClientWithoutDirectDeliveryRaisesNothing)
{
    boost::shared_ptr<Client> client(new Client(false, nullptr, nullptr));
    int delivered = 0;
    client->StateChanged.connect([&delivered](boost::shared_ptr<Client>&) { ++delivered; });
    client->Connect(UrlText());
    EXPECT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 10.0));
    EXPECT_EQ(0, delivered);
}

TEST(Client, HostThatDoesNotResolve)
{
    boost::shared_ptr<Client> client(new Client(true, nullptr, nullptr));
    // The host before the colon is empty and cannot be resolved. The failure shows as a
    // Disconnected state, with the reason in Exception.
    client->Connect(T(u"http://:80/"));
    EXPECT_EQ(ClientStates::Disconnected, client->BlockUntil(ClientStates::Connected, 10.0));
    EXPECT_EQ(SocketExceptions::HostNotFound, client->Exception);
}

TEST_F(LocalListener, ClientRefusedOrRetryingNeverConnects)
{
    // The URL is read while the listener is still open. After the close nothing accepts on that
    // port, and -1 marks the descriptor as gone.
    StringBuffer url = UrlText();
    close(listener_);
    listener_ = -1;
    boost::shared_ptr<Client> client(new Client(true, nullptr, nullptr));
    client->Connect(url);
    // Half a second may find the client either still trying or already given up. Only Connected is
    // ruled out, and the reason is checked only once it has disconnected.
    ClientStates::Enumeration state = client->BlockUntil(ClientStates::Connected, 0.5);
    EXPECT_NE(ClientStates::Connected, state);
    if (state == ClientStates::Disconnected) {
        EXPECT_EQ(SocketExceptions::ConnectionRefused, client->Exception);
    }
    // Abort ends any further attempts and has set the state when it returns, so no wait is needed
    // before the check.
    client->Abort(false);
    EXPECT_EQ(ClientStates::Disconnected, client->State);
}

} // namespace
