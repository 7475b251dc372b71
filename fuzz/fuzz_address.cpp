// Endpoint addresses as the daemon makes them from URL hosts and socket
// texts: the input's first line is the host, the rest the address the
// caller knows. Only the paths that need no name service run here (a
// lookup would leave the machine): a host with a known address, and a
// dotted or local host looked up only if needed.
#include "FuzzSupport.h"

#include "address.h"
#include "bytebuffer.h"

#include <arpa/inet.h>

#include <string>

using namespace Tallix;

namespace {

bool IsLocalName(const StringBuffer& host)
{
    return host == U16(u"localhost") || host == U16(u"127.0.0.1") || host == U16(u"*");
}

void CheckLocal(const Address& address)
{
    FuzzSupport::Check(address.Resolved && address.Addresses.Count > 0, "a local address without entries");
    FuzzSupport::Check(address.Addresses[address.Addresses.Count - 1] == U16(u"127.0.0.1"),
                       "a local address whose last entry is not the loopback");
}

void CheckCopy(const Address& address)
{
    const Address copy(address);
    FuzzSupport::Check(copy.Addresses.Count == address.Addresses.Count && copy.Host == address.Host,
                       "a copy differs from its address");
    FuzzSupport::Check((copy == address) == (address.Addresses.Count > 0), "a copy that is not equal");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const StringBuffer host(input.substr(0, newline).c_str());
    const StringBuffer known(newline == std::string::npos ? "" : input.substr(newline + 1).c_str());

    // The mode text itself is left to the second half, which only runs
    // where no lookup is needed.
    if (known.length() > 0 && known != StringBuffer(Address::NslookupOnlyIfNeeded)) {
        const Address address(host, 80, known);
        FuzzSupport::Check(address.IsLocal == IsLocalName(host), "locality decided by something else");
        if (address.IsLocal) {
            CheckLocal(address);
        } else {
            FuzzSupport::Check(address.Resolved && address.Addresses.Count == 1 && address.Addresses[0] == known,
                               "a known address not taken as given");
        }
        CheckCopy(address);
    }

    const ByteBuffer utf8 = UTF16to8(host);
    const bool dotted = inet_addr(static_cast<const char*>(utf8)) != INADDR_NONE;
    if (dotted || IsLocalName(host)) {
        const Address address(host, 0, Address::NslookupOnlyIfNeeded);
        if (address.IsLocal) {
            CheckLocal(address);
        } else {
            FuzzSupport::Check(!address.Resolved && address.Host.length() == 0 && address.Addresses.Count == 1,
                               "a dotted host that was looked up");
            // The entry is the canonical form of the same address.
            const ByteBuffer entry = UTF16to8(address.Addresses[0]);
            FuzzSupport::Check(inet_addr(static_cast<const char*>(entry)) == inet_addr(static_cast<const char*>(utf8)),
                               "a canonical form of another address");
        }
        CheckCopy(address);
    }
    return 0;
}
