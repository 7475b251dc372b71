// Tallix::Address: one end of a connection of the HTTP stack: a host name,
// a port and the IPv4 addresses (dotted texts) the name stands for,
// resolved only as far as needed.
#pragma once

#include "stringbuffer.h"

#include <vector>

namespace Tallix {

class Address
{
public:
    class AddressList
    {
    public:
        AddressList();
        AddressList(const AddressList& other);
        AddressList& operator=(const AddressList& other);

        void Add(const unsigned short* address);
        void Add(const StringBuffer& address);
        // The index must lie in [0, Count).
        StringBuffer operator[](int index) const;

        const int& Count;

    private:
        std::vector<StringBuffer> items_;
        int count_;
    };

    // `lookup` is null or empty for a forward lookup, the text of
    // NslookupOnlyIfNeeded to look up only names that are not dotted
    // addresses, or else the host's address as known to the caller.
    Address(const unsigned short* host, int port, const unsigned short* lookup);
    Address(const Address& other);
    Address& operator=(const Address&) = delete;
    ~Address();

    // True when the two lists share an entry; hosts and ports do not count.
    bool operator==(const Address& other) const;
    bool operator!=(const Address& other) const { return !(*this == other); }

    static const unsigned short* const NslookupOnlyIfNeeded;

private:
    void ForwardLookup(const StringBuffer& host);

    StringBuffer host_;
    AddressList addresses_;
    int port_;
    bool resolved_;
    bool isLocal_;

public:
    bool& Resolved;
    bool& IsLocal;
    int& Port;
    StringBuffer& Host;
    AddressList& Addresses;
};

} // namespace Tallix
