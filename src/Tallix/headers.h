// HTTP headers of the Tallix stack: one name-value header, the ordered header
// collection of a message part, and the well-known header names.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"

#include <vector>

namespace Tallix {

class Header
{
public:
    Header();
    explicit Header(const unsigned short* name);
    Header(const unsigned short* name, const unsigned short* value);
    Header(const Header& other) = default;
    Header& operator=(const Header& other) = default;

    bool operator==(const Header& other) const;

    StringBuffer Name;
    StringBuffer Value;

    // Names are compared exactly, case included.
    class Collection
    {
    public:
        Collection();
        Collection(const Collection& other);
        Collection& operator=(const Collection& other);

        // Appends every header of `other`, keeping the ones already here.
        void Copy(const Collection& other);
        bool Contains(const unsigned short* name) const;
        StringBuffer operator[](const unsigned short* name) const;
        // Adds (name, empty) at the end when missing, even when only read.
        StringBuffer& operator[](const unsigned short* name);
        // Out of range: the shared "##invalid header##" placeholder.
        const Header& operator()(int index) const;
        // Unless an equal header (name and value) is already present.
        void AddAnother(const Header& header);
        void Remove(const unsigned short* name);
        void RemoveAt(int index);
        void Clear();
        // Writes "name: value" lines and the closing empty line; returns the
        // number of bytes written. A header whose name or value holds a CR
        // or LF is left out.
        int Write(ByteBuffer& buffer, int offset, bool grow) const;

        const int& Count;

    private:
        void Recount() { count_ = static_cast<int>(headers_.size()); }

        std::vector<Header> headers_;
        int count_;
    };

    static const StringBuffer ContentType;
    static const StringBuffer ContentLength;
    static const StringBuffer Host;
    static const StringBuffer ContentId;
    static const StringBuffer CacheControl;
    static const StringBuffer SetCookie;
    static const StringBuffer Cookie;
    static const StringBuffer WWWAuthenticate;
    static const StringBuffer Authorization;
    static const StringBuffer Connection;
    static const StringBuffer ContentDisposition;
    static const StringBuffer UserAgent;
    static const StringBuffer Accept;
    static const StringBuffer XOrveltechTallixEndpoint;
    static const StringBuffer InvalidHeader;
};

// The first header of that name in any case; null when absent. Framing
// headers are matched this way, so that a sender writing them in lower case
// is read as it means.
const StringBuffer* FindHeaderAnyCase(const Header::Collection& headers, const icu::UnicodeString& name);
inline const StringBuffer* FindHeaderAnyCase(const Header::Collection& headers, const char16_t* name)
{
    return FindHeaderAnyCase(headers, icu::UnicodeString(name));
}

// True when the comma-separated header value holds the token, in any case.
bool HeaderListHasToken(const StringBuffer* list, const char16_t* token);

} // namespace Tallix
