#include "cookie.h"

#include "format.h"

#include <iterator>

namespace Tallix {

const StringBuffer Cookie::Attributes::MaxAge("Max-Age");
const StringBuffer Cookie::Attributes::Comment("Comment");
const StringBuffer Cookie::Attributes::Domain("Domain");
const StringBuffer Cookie::Attributes::Path("Path");
const StringBuffer Cookie::Attributes::Secure("Secure");
const StringBuffer Cookie::Attributes::Version("Version");
const StringBuffer Cookie::Attributes::Discard("Discard");

bool Cookie::Attributes::Reserved(const unsigned short* name)
{
    const StringBuffer text(name);
    if (text.length() >= 2 && text.charAt(0) == u'$')
        return true;
    for (const StringBuffer* reserved : {&MaxAge, &Comment, &Domain, &Path, &Secure, &Version, &Discard}) {
        if (CompareStringLiterals(text, *reserved, true))
            return true;
    }
    return false;
}

Cookie::Cookie()
    : Name(nameText_), MaxAge(DefaultMaxAge), Discard(false)
{
}

Cookie::Cookie(const unsigned short* name)
    : nameText_(name), Name(nameText_), MaxAge(DefaultMaxAge), Discard(false)
{
}

Cookie::Cookie(const Cookie& other)
    : nameText_(other.nameText_), Name(nameText_), Value(other.Value), MaxAge(other.MaxAge), Discard(other.Discard)
{
}

Cookie& Cookie::operator=(const Cookie& other)
{
    nameText_ = other.nameText_;
    Value = other.Value;
    MaxAge = other.MaxAge;
    Discard = other.Discard;
    return *this;
}

Cookie::Collection::Collection()
    : Count(count_), count_(0)
{
}

Cookie::Collection::Collection(const Collection& other)
    : std::map<StringBuffer, boost::shared_ptr<Cookie>, UnicodeStringTraitsI>(other), Count(count_),
      count_(other.count_)
{
}

Cookie::Collection& Cookie::Collection::operator=(const Collection& other)
{
    std::map<StringBuffer, boost::shared_ptr<Cookie>, UnicodeStringTraitsI>::operator=(other);
    Recount();
    return *this;
}

bool Cookie::Collection::Contains(const unsigned short* name) const
{
    return find(StringBuffer(name)) != end();
}

boost::shared_ptr<Cookie> Cookie::Collection::operator[](const unsigned short* name)
{
    const StringBuffer key(name);
    auto found = find(key);
    if (found != end())
        return found->second;
    boost::shared_ptr<Cookie> cookie(new Cookie(name));
    emplace(key, cookie);
    Recount();
    return cookie;
}

boost::shared_ptr<Cookie> Cookie::Collection::operator()(int index) const
{
    if (index < 0 || index >= count_)
        return boost::shared_ptr<Cookie>();
    return std::next(begin(), index)->second;
}

void Cookie::Collection::Remove(const unsigned short* name)
{
    erase(StringBuffer(name));
    Recount();
}

void Cookie::Collection::Clear()
{
    clear();
    Recount();
}

void Cookie::Collection::Read(Header::Collection& headers)
{
    for (int i = headers.Count - 1; i >= 0; --i) {
        const Header& header = headers(i);
        if (header.Name != Header::SetCookie && header.Name != Header::Cookie)
            continue;
        const StringBuffer value = header.Value;
        headers.RemoveAt(i);
        ReadHeader(value);
    }
}

void Cookie::Collection::ReadHeader(const StringBuffer& value)
{
    boost::shared_ptr<Cookie> current;
    const int length = value.length();
    int position = 0;
    while (position < length) {
        const int equals = value.indexOf(u'=', position);
        if (equals < 0)
            break;
        int end = value.indexOf(u';', equals + 1);
        if (end < 0)
            end = value.indexOf(u',', equals + 1);
        if (end < 0)
            end = length;
        const StringBuffer name(StringBuffer(value.tempSubStringBetween(position, equals)));
        const StringBuffer item(StringBuffer(value.tempSubStringBetween(equals + 1, end)));
        position = end + 1;
        if (!Cookie::Attributes::Reserved(name)) {
            current = (*this)[name];
            current->Value = item;
        } else if (current && CompareStringLiterals(name, Cookie::Attributes::MaxAge, true)) {
            current->MaxAge = ParseInteger(item);
        } else if (current && CompareStringLiterals(name, Cookie::Attributes::Discard, true)) {
            current->Discard = true;
        }
    }
}

namespace {

// '=', ';', ',' and blanks would end the name or value early when read back.
StringBuffer Escaped(const StringBuffer& text)
{
    StringBuffer out(text);
    for (int i = 0; i < out.length(); ++i) {
        const UChar unit = out.charAt(i);
        if (unit == u'=' || unit == u';' || unit == u',' || unit == u' ')
            out.setCharAt(i, u'_');
    }
    return out;
}

} // namespace

void Cookie::Collection::Write(const unsigned short* headerName, Header::Collection& headers) const
{
    const StringBuffer name(headerName);
    const bool response = name == Header::SetCookie;
    if (!response && name != Header::Cookie)
        return;
    headers.Remove(name);
    StringBuffer joined;
    for (const auto& entry : *this) {
        const Cookie& cookie = *entry.second;
        StringBuffer text;
        if (response) {
            // Max-Age goes out as plain digits, never grouped by a locale.
            icu::Formattable parts[] = {
                icu::Formattable(Escaped(cookie.Name)), icu::Formattable(Escaped(cookie.Value)),
                icu::Formattable(FormatInteger(cookie.MaxAge, FormattingStyles::Default)),
                icu::Formattable(cookie.Discard ? StringBuffer(";Discard") : StringBuffer())};
            text = MessageFormat(U16(u"{0}={1};Max-Age={2}{3};Version=1"), parts, 4);
            // A response carries one "Set-Cookie" header for each cookie.
            headers.AddAnother(Header(Header::SetCookie, text));
            continue;
        }
        icu::Formattable parts[] = {icu::Formattable(Escaped(cookie.Name)), icu::Formattable(Escaped(cookie.Value))};
        text = MessageFormat(U16(u"{0}={1};$Version=1"), parts, 2);
        if (joined.length() > 0)
            joined.append(icu::UnicodeString(u"; "));
        joined.append(text);
    }
    if (!response && joined.length() > 0)
        headers.AddAnother(Header(Header::Cookie, joined));
}

} // namespace Tallix
