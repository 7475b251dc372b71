// Tallix::Cookie: one cookie of a message part (name, value, max age,
// discard), the case-insensitive collection of a part's cookies, and the
// reading and writing of "Cookie" and "Set-Cookie" headers.
#pragma once

#include "headers.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

#include <map>

namespace Tallix {

class Cookie
{
public:
    static constexpr int DefaultMaxAge = -1;

    struct Attributes {
        static const StringBuffer MaxAge;
        static const StringBuffer Comment;
        static const StringBuffer Domain;
        static const StringBuffer Path;
        static const StringBuffer Secure;
        static const StringBuffer Version;
        static const StringBuffer Discard;
        // True for "$..." names of two characters or more and for the
        // attribute names above, in any case.
        static bool Reserved(const unsigned short* name);
    };

    Cookie();
    explicit Cookie(const unsigned short* name);
    Cookie(const Cookie& other);
    Cookie& operator=(const Cookie& other);

    // The cookies of one message part, keyed by name without regard to
    // case. Copies share the cookie objects.
    class Collection : public std::map<StringBuffer, boost::shared_ptr<Cookie>, UnicodeStringTraitsI>
    {
    public:
        Collection();
        Collection(const Collection& other);
        Collection& operator=(const Collection& other);

        bool Contains(const unsigned short* name) const;
        // Makes and adds the cookie when there is none of that name.
        boost::shared_ptr<Cookie> operator[](const unsigned short* name);
        // By position in name order; empty out of range.
        boost::shared_ptr<Cookie> operator()(int index) const;
        void Remove(const unsigned short* name);
        void Clear();
        // Moves every "Set-Cookie" and "Cookie" header into the collection,
        // last header first.
        void Read(Header::Collection& headers);
        // Replaces the headers named `headerName` ("Set-Cookie" or
        // "Cookie"; any other name does nothing) by one header that holds
        // every cookie; an empty collection leaves none.
        void Write(const unsigned short* headerName, Header::Collection& headers) const;

        const int& Count;

    private:
        void Recount() { count_ = static_cast<int>(size()); }
        void ReadHeader(const StringBuffer& value);

        int count_;
    };

private:
    StringBuffer nameText_;

public:
    const StringBuffer& Name;
    StringBuffer Value;
    int MaxAge;
    bool Discard;
};

} // namespace Tallix
