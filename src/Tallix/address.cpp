#include "address.h"

#include "bytebuffer.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Tallix {

namespace {

std::string Dotted(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// The IPv4 addresses of the interfaces that are up, broadcast- and
// multicast-capable and neither loopback nor point-to-point.
bool get_interfaces(std::vector<std::string>& out)
{
    const int kBufferSize = 3840;
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    std::vector<char> buffer(kBufferSize, 0);
    struct ifconf conf;
    std::memset(&conf, 0, sizeof conf);
    conf.ifc_len = kBufferSize;
    conf.ifc_buf = buffer.data();
    if (ioctl(s, SIOCGIFCONF, &conf) < 0) {
        close(s);
        return false;
    }
    bool found = false;
    std::vector<std::string> seenNames;
    const int entries = conf.ifc_len / static_cast<int>(sizeof(struct ifreq));
    for (int i = 0; i < entries; ++i) {
        const struct ifreq& entry = conf.ifc_req[i];
        std::string name(entry.ifr_name, strnlen(entry.ifr_name, IFNAMSIZ));
        if (std::find(seenNames.begin(), seenNames.end(), name) != seenNames.end())
            continue;
        seenNames.push_back(name);

        struct ifreq request;
        std::memset(&request, 0, sizeof request);
        std::memcpy(request.ifr_name, entry.ifr_name, IFNAMSIZ);
        if (ioctl(s, SIOCGIFFLAGS, &request) < 0)
            continue;
        const int flags = request.ifr_flags;
        const int wanted = IFF_UP | IFF_BROADCAST | IFF_MULTICAST;
        if ((flags & wanted) != wanted || (flags & (IFF_LOOPBACK | IFF_POINTOPOINT)))
            continue;
        request.ifr_addr.sa_family = AF_INET;
        if (ioctl(s, SIOCGIFADDR, &request) < 0)
            continue;
        const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(&request.ifr_addr);
        std::string text = Dotted(address->sin_addr);
        found = true;
        if (std::find(out.begin(), out.end(), text) == out.end())
            out.push_back(text);
    }
    close(s);
    return found;
}

} // namespace

const unsigned short* const Address::NslookupOnlyIfNeeded = U16(u"nslookup only if needed");

Address::AddressList::AddressList()
    : Count(count_), count_(0)
{
}

Address::AddressList::AddressList(const AddressList& other)
    : Count(count_), items_(other.items_), count_(other.count_)
{
}

Address::AddressList& Address::AddressList::operator=(const AddressList& other)
{
    items_ = other.items_;
    count_ = other.count_;
    return *this;
}

void Address::AddressList::Add(const unsigned short* address)
{
    Add(StringBuffer(address));
}

void Address::AddressList::Add(const StringBuffer& address)
{
    items_.push_back(address);
    count_ = static_cast<int>(items_.size());
}

StringBuffer Address::AddressList::operator[](int index) const
{
    return items_[index];
}

Address::Address(const unsigned short* host, int port, const unsigned short* lookup)
    : port_(port), resolved_(false), isLocal_(false), Resolved(resolved_), IsLocal(isLocal_), Port(port_),
      Host(host_), Addresses(addresses_)
{
    const bool onlyIfNeeded = CompareStringLiterals(lookup, NslookupOnlyIfNeeded, false);
    const bool noLookupText = IsEmptyString(lookup);
    const StringBuffer given(host);

    if (given == U16(u"localhost") || given == U16(u"127.0.0.1") || given == U16(u"*")) {
        isLocal_ = true;
        host_ = StringBuffer("localhost");
        char name[80] = {0};
        if (gethostname(name, 79) == 0) {
            host_ = StringBuffer(name);
            if (noLookupText) {
                struct addrinfo hints;
                std::memset(&hints, 0, sizeof hints);
                hints.ai_family = AF_INET;
                hints.ai_flags = AI_CANONNAME;
                struct addrinfo* result = nullptr;
                if (getaddrinfo(name, nullptr, &hints, &result) == 0) {
                    if (result && result->ai_canonname)
                        host_ = StringBuffer(result->ai_canonname);
                    freeaddrinfo(result);
                }
            }
        }
        std::vector<std::string> interfaces;
        get_interfaces(interfaces);
        for (const std::string& address : interfaces)
            addresses_.Add(StringBuffer(address.c_str()));
        addresses_.Add(U16(u"127.0.0.1"));
        resolved_ = true;
        return;
    }

    if (noLookupText) {
        ForwardLookup(given);
        return;
    }
    ByteBuffer utf8 = UTF16to8(given);
    const in_addr_t dotted = inet_addr(static_cast<const char*>(utf8));
    if (dotted != INADDR_NONE) {
        if (onlyIfNeeded) {
            in_addr address;
            address.s_addr = dotted;
            addresses_.Add(StringBuffer(Dotted(address).c_str()));
            resolved_ = false;
        } else {
            host_ = given;
            addresses_.Add(lookup);
            resolved_ = true;
        }
        return;
    }
    if (onlyIfNeeded) {
        ForwardLookup(given);
        return;
    }
    host_ = given;
    addresses_.Add(lookup);
    resolved_ = true;
}

void Address::ForwardLookup(const StringBuffer& host)
{
    ByteBuffer utf8 = UTF16to8(host);
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    struct addrinfo* result = nullptr;
    if (utf8.Length == 0 || getaddrinfo(static_cast<const char*>(utf8), nullptr, &hints, &result) != 0 || !result) {
        host_ = host;
        resolved_ = false;
        return;
    }
    host_ = result->ai_canonname ? StringBuffer(result->ai_canonname) : StringBuffer();
    resolved_ = true;
    for (struct addrinfo* entry = result; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET)
            continue;
        std::string text = Dotted(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr);
        addresses_.Add(StringBuffer(text.c_str()));
    }
    freeaddrinfo(result);
}

Address::Address(const Address& other)
    : host_(other.host_), addresses_(other.addresses_), port_(other.port_), resolved_(other.resolved_),
      isLocal_(other.isLocal_), Resolved(resolved_), IsLocal(isLocal_), Port(port_), Host(host_),
      Addresses(addresses_)
{
}

Address::~Address() = default;

bool Address::operator==(const Address& other) const
{
    for (int i = 0; i < addresses_.Count; ++i) {
        for (int j = 0; j < other.addresses_.Count; ++j) {
            if (addresses_[i] == other.addresses_[j])
                return true;
        }
    }
    return false;
}

} // namespace Tallix
