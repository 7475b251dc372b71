#include "headers.h"

#include "format.h"

#include <algorithm>

namespace Tallix {

namespace {

// A write that starts past the end of a buffer that may not grow reports a
// negative room; nothing was written then.
int Written(int result)
{
    return result > 0 ? result : 0;
}

// Names and values come from requests and handlers; a CR or LF in one
// would end its line early and let the rest pass as headers or a body of
// its own.
bool BreaksLine(const StringBuffer& text)
{
    return text.indexOf(u'\r') >= 0 || text.indexOf(u'\n') >= 0;
}

} // namespace

const StringBuffer Header::ContentType("Content-Type");
const StringBuffer Header::ContentLength("Content-Length");
const StringBuffer Header::Host("Host");
const StringBuffer Header::ContentId("Content-ID");
const StringBuffer Header::CacheControl("Cache-Control");
const StringBuffer Header::SetCookie("Set-Cookie");
const StringBuffer Header::Cookie("Cookie");
const StringBuffer Header::WWWAuthenticate("WWW-Authenticate");
const StringBuffer Header::Authorization("Authorization");
const StringBuffer Header::Connection("Connection");
const StringBuffer Header::ContentDisposition("Content-Disposition");
const StringBuffer Header::UserAgent("User-Agent");
const StringBuffer Header::Accept("Accept");
const StringBuffer Header::XOrveltechTallixEndpoint("X-Orveltech-Tallix-Endpoint");
const StringBuffer Header::InvalidHeader("##invalid header##");

Header::Header() = default;

Header::Header(const unsigned short* name)
    : Name(name)
{
}

Header::Header(const unsigned short* name, const unsigned short* value)
    : Name(name), Value(value)
{
}

bool Header::operator==(const Header& other) const
{
    return Name == other.Name && Value == other.Value;
}

Header::Collection::Collection()
    : Count(count_), count_(0)
{
}

Header::Collection::Collection(const Collection& other)
    : Collection()
{
    Copy(other);
}

Header::Collection& Header::Collection::operator=(const Collection& other)
{
    if (this != &other) {
        headers_ = other.headers_;
        Recount();
    }
    return *this;
}

void Header::Collection::Copy(const Collection& other)
{
    std::vector<Header> incoming = other.headers_;
    headers_.insert(headers_.end(), incoming.begin(), incoming.end());
    Recount();
}

bool Header::Collection::Contains(const unsigned short* name) const
{
    for (const Header& header : headers_) {
        if (header.Name == name)
            return true;
    }
    return false;
}

StringBuffer Header::Collection::operator[](const unsigned short* name) const
{
    for (const Header& header : headers_) {
        if (header.Name == name)
            return header.Value;
    }
    return StringBuffer();
}

StringBuffer& Header::Collection::operator[](const unsigned short* name)
{
    for (Header& header : headers_) {
        if (header.Name == name)
            return header.Value;
    }
    headers_.push_back(Header(name));
    Recount();
    return headers_.back().Value;
}

const Header& Header::Collection::operator()(int index) const
{
    // Made on first use, so the name constant is already built.
    static const Header placeholder(InvalidHeader);
    if (index < 0 || index >= count_)
        return placeholder;
    return headers_[index];
}

void Header::Collection::AddAnother(const Header& header)
{
    if (std::find(headers_.begin(), headers_.end(), header) != headers_.end())
        return;
    headers_.push_back(header);
    Recount();
}

void Header::Collection::Remove(const unsigned short* name)
{
    headers_.erase(std::remove_if(headers_.begin(), headers_.end(),
                                  [name](const Header& header) { return header.Name == name; }),
                   headers_.end());
    Recount();
}

void Header::Collection::RemoveAt(int index)
{
    if (index < 0 || index >= count_)
        return;
    headers_.erase(headers_.begin() + index);
    Recount();
}

void Header::Collection::Clear()
{
    headers_.clear();
    Recount();
}

int Header::Collection::Write(ByteBuffer& buffer, int offset, bool grow) const
{
    int total = 0;
    for (const Header& header : headers_) {
        if (BreaksLine(header.Name) || BreaksLine(header.Value))
            continue;
        // "{0}: {1}\r\n", put together directly: a message format parsed
        // for every line of every answer costs more than the answer.
        StringBuffer line(header.Name);
        line.append(u": ", 2).append(header.Value).append(u"\r\n", 2);
        ByteBuffer bytes = UTF16to8(line);
        total += Written(buffer.Write(offset + total, bytes, 0, bytes.Length, grow));
    }
    static const unsigned char kEnd[] = {'\r', '\n'};
    total += Written(buffer.Write(offset + total, kEnd, 0, 2, grow));
    return total;
}

const StringBuffer* FindHeaderAnyCase(const Header::Collection& headers, const icu::UnicodeString& name)
{
    for (int i = 0; i < headers.Count; ++i) {
        const Header& header = headers(i);
        if (header.Name.caseCompare(name, U_FOLD_CASE_DEFAULT) == 0)
            return &header.Value;
    }
    return nullptr;
}

bool HeaderListHasToken(const StringBuffer* list, const char16_t* token)
{
    if (!list)
        return false;
    const icu::UnicodeString wanted(token);
    int start = 0;
    while (start <= list->length()) {
        int end = list->indexOf(u',', start);
        if (end < 0)
            end = list->length();
        icu::UnicodeString item(*list, start, end - start);
        if (item.trim().caseCompare(wanted, U_FOLD_CASE_DEFAULT) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace Tallix
