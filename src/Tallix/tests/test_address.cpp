#include "address.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

std::vector<std::string> Entries(const Address& address)
{
    std::vector<std::string> entries;
    for (int i = 0; i < address.Addresses.Count; ++i)
        entries.push_back(Utf8(address.Addresses[i]));
    return entries;
}

// The IPv4 addresses of the interfaces that are up, broadcast- and
// multicast-capable and neither loopback nor point-to-point, as the
// system's other interface listing gives them.
std::set<std::string> QualifyingInterfaces()
{
    std::set<std::string> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const unsigned flags = entry->ifa_flags;
        const unsigned wanted = IFF_UP | IFF_BROADCAST | IFF_MULTICAST;
        if ((flags & wanted) != wanted || (flags & (IFF_LOOPBACK | IFF_POINTOPOINT)))
            continue;
        char text[INET_ADDRSTRLEN] = {0};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
        found.insert(text);
    }
    freeifaddrs(list);
    return found;
}

TEST(Addresses, WithoutALookup)
{
    struct Case {
        const char16_t* host;
        const unsigned short* third;
        bool resolved;
        const char* hostAfter;
        const char* entry;
    };
    const unsigned short* const onlyIfNeeded = Address::NslookupOnlyIfNeeded;
    const Case cases[] = {
        // A dotted host needs no lookup: its canonical form, unresolved.
        {u"127.000.0.1", onlyIfNeeded, false, "", "127.0.0.1"},
        {u"10.1", onlyIfNeeded, false, "", "10.0.0.1"},
        {u"192.168.1.20", onlyIfNeeded, false, "", "192.168.1.20"},
        // A host given with its address is taken at its word.
        {u"some.host.invalid", T(u"10.0.0.7"), true, "some.host.invalid", "10.0.0.7"},
        {u"192.168.1.20", T(u"10.0.0.7"), true, "192.168.1.20", "10.0.0.7"},
        {u"LOCALHOST", T(u"10.1.2.3"), true, "LOCALHOST", "10.1.2.3"},
        // The mode text counts by its characters, not by its pointer.
        {u"10.0.0.9", T(u"nslookup only if needed"), false, "", "10.0.0.9"},
    };
    for (const Case& c : cases) {
        const Address address(T(c.host), 80, c.third);
        const std::string host = Utf8(StringBuffer(T(c.host)));
        EXPECT_FALSE(address.IsLocal) << host;
        EXPECT_EQ(c.resolved, address.Resolved) << host;
        EXPECT_EQ(c.hostAfter, Utf8(address.Host)) << host;
        EXPECT_EQ(std::vector<std::string>{c.entry}, Entries(address)) << host;
        EXPECT_EQ(80, address.Port) << host;
    }
}

TEST(Addresses, LocalHostsListTheInterfacesThenTheLoopback)
{
    const std::set<std::string> interfaces = QualifyingInterfaces();
    for (const char16_t* host : {u"localhost", u"127.0.0.1", u"*"}) {
        for (const unsigned short* third : {static_cast<const unsigned short*>(nullptr), Address::NslookupOnlyIfNeeded}) {
            const Address local(T(host), 7, third);
            const std::string name = Utf8(StringBuffer(T(host)));
            EXPECT_TRUE(local.IsLocal) << name;
            EXPECT_TRUE(local.Resolved) << name;
            EXPECT_FALSE(local.Host.isEmpty()) << name;
            std::vector<std::string> entries = Entries(local);
            ASSERT_FALSE(entries.empty()) << name;
            EXPECT_EQ("127.0.0.1", entries.back()) << name;
            entries.pop_back();
            // Each qualifying interface address once.
            EXPECT_EQ(interfaces, std::set<std::string>(entries.begin(), entries.end())) << name;
            EXPECT_EQ(interfaces.size(), entries.size()) << name;
        }
    }
}

TEST(Addresses, NamesThatDoNotResolve)
{
    // Reserved never to resolve, with or without a name service.
    const Address missing(T(u"no-such-host.invalid"), 80, nullptr);
    EXPECT_FALSE(missing.Resolved);
    EXPECT_EQ(0, missing.Addresses.Count);
    EXPECT_EQ("no-such-host.invalid", Utf8(missing.Host));
    const Address modeMissing(T(u"no-such-host.invalid"), 80, Address::NslookupOnlyIfNeeded);
    EXPECT_FALSE(modeMissing.Resolved);
    EXPECT_EQ(0, modeMissing.Addresses.Count);

    // The all-ones address is not taken for a dotted one: it goes through
    // the lookup, which reads it as a number.
    const Address broadcast(T(u"255.255.255.255"), 80, Address::NslookupOnlyIfNeeded);
    EXPECT_TRUE(broadcast.Resolved);
    EXPECT_EQ(std::vector<std::string>{"255.255.255.255"}, Entries(broadcast));

    const Address empty(T(u""), 80, Address::NslookupOnlyIfNeeded);
    EXPECT_FALSE(empty.Resolved);
    EXPECT_EQ(0, empty.Addresses.Count);
}

TEST(Addresses, EqualWhenTheyShareAnEntry)
{
    const Address a(T(u"a.invalid"), 80, T(u"10.0.0.1"));
    const Address sameHostOtherAddress(T(u"a.invalid"), 80, T(u"10.0.0.2"));
    const Address otherHostSameAddress(T(u"b.invalid"), 81, T(u"10.0.0.1"));
    const Address nothing(T(u"no-such-host.invalid"), 80, nullptr);
    EXPECT_FALSE(a == sameHostOtherAddress);
    EXPECT_TRUE(a != sameHostOtherAddress);
    EXPECT_TRUE(a == otherHostSameAddress);
    EXPECT_FALSE(a == nothing);
    EXPECT_FALSE(nothing == Address(nothing));

    const Address copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_EQ("a.invalid", Utf8(copy.Host));
    EXPECT_TRUE(copy.Resolved);
    // The copy's members are its own.
    EXPECT_NE(&a.Host, &copy.Host);

    Address::AddressList list;
    list.Add(T(u"x"));
    list.Add(StringBuffer("x"));
    EXPECT_EQ(2, list.Count);
}

} // namespace
