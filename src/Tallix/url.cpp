/*
 * Splits URL text into its parts and joins two URLs into one. Parse recognises the scheme by its
 * prefix, reads host and port, and leaves the rest to ParsePath, which stores the decoded path
 * beside the raw request target and hands a query on to ParseQuery. Joining parses nothing: it
 * takes fields from both sides, the left one first, and rebuilds target and text from them. Parse
 * relies on the defaults set by the plain constructor, so it belongs on a fresh object.
 */
#include "url.h"

#include "bytebuffer.h"

#include <QString>
#include <QUrl>

#include <string>

namespace Tallix {

namespace {

// Takes UTF-16 units as well as UTF-8 bytes. Anything beyond ASCII falls through to false, so
// Encode escapes it.
bool IsUnreserved(unsigned int c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
        return true;
    default:
        return false;
    }
}

// A character that is no hex digit counts as 0, so "%G1" decodes to the byte 1 and is not
// reported.
int HexValue(UChar c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

bool StartsWith(const icu::UnicodeString& text, const char16_t* prefix)
{
    return text.startsWith(icu::UnicodeString(prefix));
}

StringBuffer Slice(const icu::UnicodeString& text, int start, int end)
{
    return StringBuffer(icu::UnicodeString(text, start, end - start));
}

// Gives -1 when the character doesn't occur; the callers take that as "up to the end of the text".
int FindFrom(const icu::UnicodeString& text, UChar c, int start)
{
    return text.indexOf(c, start);
}

} // namespace

// The public names are references bound to this object's own fields, so they need no updating when
// a field changes.
Url::Url()
    : scheme_(Schemes::Http), hasScheme_(false), hasHost_(false), port_(0), hasPort_(false), Text(text_),
      Scheme(scheme_), HasScheme(hasScheme_), Host(host_), HasHost(hasHost_), Port(port_), HasPort(hasPort_),
      Path(path_), Parameters(parameters_), Resource(resource_), Fragment(fragment_)
{
}

Url::Url(const unsigned short* text)
    : Url()
{
    Parse(StringBuffer(text));
}

// Going through the plain constructor binds the copy's references to the copy's fields. A
// generated copy constructor would bind them to the fields of the source, which may be gone first.
Url::Url(const Url& other)
    : Url()
{
    text_ = other.text_;
    scheme_ = other.scheme_;
    hasScheme_ = other.hasScheme_;
    host_ = other.host_;
    hasHost_ = other.hasHost_;
    port_ = other.port_;
    hasPort_ = other.hasPort_;
    path_ = other.path_;
    parameters_.Copy(other.parameters_);
    resource_ = other.resource_;
}

Url::~Url() = default;

void Url::Parse(const icu::UnicodeString& text)
{
    text_ = StringBuffer(text);
    int rest = 0;
    if (StartsWith(text, u"http://")) {
        hasScheme_ = true;
        scheme_ = Schemes::Http;
        // The length of the prefix just matched, so rest points at the first character of the
        // host.
        rest = 7;
    } else if (StartsWith(text, u"https://")) {
        hasScheme_ = true;
        scheme_ = Schemes::Https;
        rest = 8;
    } else if (StartsWith(text, u"file://")) {
        hasScheme_ = true;
        scheme_ = Schemes::File;
        rest = 7;
        if (rest < text.length() && text.charAt(rest) == u'/')
            host_ = StringBuffer("localhost");
        ParsePath(text, rest);
        return;
    } else if (StartsWith(text, u"urn:")) {
        hasScheme_ = true;
        scheme_ = Schemes::Urn;
        // "urn:isbn:123" gives host "isbn" and path "123". Without a second colon the whole rest
        // is the host and the path is empty. The path is taken as written, neither decoded nor
        // searched for a query.
        int colon = FindFrom(text, u':', 4);
        int end = colon < 0 ? text.length() : colon;
        host_ = Slice(text, 4, end);
        hasHost_ = true;
        path_ = colon < 0 ? StringBuffer() : Slice(text, colon + 1, text.length());
        resource_ = path_;
        return;
    }

    const int length = text.length();
    int pathStart = rest;
    // A text that goes on with a slash or a colon has no host here; "/a/b" is path alone.
    if (rest < length && text.charAt(rest) != u'/' && text.charAt(rest) != u':') {
        int end = rest;
        while (end < length && text.charAt(end) != u'/' && text.charAt(end) != u':')
            ++end;
        host_ = Slice(text, rest, end);
        hasHost_ = true;
        if (end < length && text.charAt(end) == u':') {
            hasPort_ = true;
            port_ = 0;
            int p = end + 1;
            // No TCP port lies above 65535: a longer number would overflow
            // or wrap to some other port, so it counts as no port at all.
            bool tooLarge = false;
            // For 70000 the first four digits give 7000 and the fifth passes the limit. From then
            // on digits are skipped without adding, so the largest value reached is 655359, which
            // fits an int, and p still ends behind the number.
            while (p < length && text.charAt(p) >= u'0' && text.charAt(p) <= u'9') {
                if (!tooLarge) {
                    port_ = port_ * 10 + (text.charAt(p) - u'0');
                    tooLarge = port_ > 65535;
                }
                ++p;
            }
            if (tooLarge)
                port_ = 0;
            // Other characters after the digits, as in "h:80ab/x", are passed over up to the next
            // slash, where the path starts.
            if (p < length && text.charAt(p) != u'/') {
                int slash = FindFrom(text, u'/', p);
                p = slash < 0 ? length : slash;
            }
            pathStart = p;
        } else {
            pathStart = end;
        }
    }
    ParsePath(text, pathStart);
    // HasPort stays false for a default port, so a port that was written out can still be told
    // from one that was filled in.
    if (hasScheme_ && !hasPort_)
        port_ = Schemes::DefaultPort(scheme_);
}

void Url::ParsePath(const icu::UnicodeString& text, int start)
{
    const int length = text.length();
    if (start >= length) {
        path_ = StringBuffer("/");
        resource_ = StringBuffer("/");
        return;
    }
    if (text.charAt(start) == u'?') {
        path_ = StringBuffer("/");
        resource_ = StringBuffer("/") + Slice(text, start, length);
        ParseQuery(text, start + 1);
        return;
    }
    resource_ = Slice(text, start, length);
    int question = FindFrom(text, u'?', start);
    int end = question < 0 ? length : question;
    StringBuffer raw = Slice(text, start, end);
    // raw holds at least one character here, since an empty rest and a leading question mark were
    // dealt with above.
    if (raw.charAt(0) != u'/')
        raw = StringBuffer("/") + raw;
    // The query is cut off before decoding, so an escaped question mark, %3F, stays part of the
    // path.
    path_ = Decode(raw);
    if (question >= 0)
        ParseQuery(text, question + 1);
}

// "a=1&b&c=x=y" gives a as "1", b as empty and c as "x=y", because a value runs to the next
// ampersand. Names and values are decoded after the split, so %26 inside a value doesn't end it.
// Each turn moves p past at least one character, even for an empty piece as in "a&&b".
void Url::ParseQuery(const icu::UnicodeString& text, int start)
{
    const int length = text.length();
    int p = start;
    while (p < length) {
        int nameEnd = p;
        while (nameEnd < length && text.charAt(nameEnd) != u'=' && text.charAt(nameEnd) != u'&')
            ++nameEnd;
        StringBuffer name = Decode(Slice(text, p, nameEnd));
        StringBuffer value;
        p = nameEnd;
        if (p < length && text.charAt(p) == u'=') {
            int valueEnd = p + 1;
            while (valueEnd < length && text.charAt(valueEnd) != u'&')
                ++valueEnd;
            value = Decode(Slice(text, p + 1, valueEnd));
            p = valueEnd;
        }
        parameters_[name] = value;
        if (p < length && text.charAt(p) == u'&')
            ++p;
    }
}

// For scheme, host and port flags the left side wins, and the right side fills what the left
// lacks; the paths are put one behind the other.
Url Url::operator+(const Url& other) const
{
    Url joined;
    if (hasScheme_) {
        joined.hasScheme_ = true;
        joined.scheme_ = scheme_;
    } else if (other.hasScheme_) {
        joined.hasScheme_ = true;
        joined.scheme_ = other.scheme_;
    }
    if (hasHost_) {
        joined.hasHost_ = true;
        joined.host_ = host_;
    } else if (other.hasHost_) {
        joined.hasHost_ = true;
        joined.host_ = other.host_;
    }
    if (hasPort_) {
        joined.hasPort_ = true;
        joined.port_ = port_;
    } else if (other.hasPort_) {
        joined.hasPort_ = true;
        joined.port_ = other.port_;
    }
    // "/a/" and "/b" give "/a/b": one character is dropped from the right path, the slash that
    // ParsePath puts or finds there.
    if (path_.endsWith(icu::UnicodeString(u"/")) && other.path_.length() > 0)
        joined.path_ = path_ + StringBuffer(icu::UnicodeString(other.path_, 1));
    else
        joined.path_ = path_ + other.path_;

    for (int i = 0; i < parameters_.Count; ++i)
        joined.parameters_[parameters_(i).Name] = parameters_(i).Value;
    for (int i = 0; i < other.parameters_.Count; ++i)
        joined.parameters_[other.parameters_(i).Name] = other.parameters_(i).Value;

    StringBuffer resource = joined.path_;
    for (int i = 0; i < joined.parameters_.Count; ++i) {
        // The first parameter opens the query and the others are joined to it.
        resource.append(i == 0 ? u'?' : u'&');
        resource.append(joined.parameters_(i).Name);
        resource.append(u'=');
        resource.append(Encode(joined.parameters_(i).Value));
    }
    if (fragment_.length() > 0) {
        resource.append(u'#');
        resource.append(fragment_);
    } else if (other.fragment_.length() > 0) {
        resource.append(u'#');
        resource.append(other.fragment_);
    }
    joined.resource_ = StringBuffer(static_cast<const icu::UnicodeString&>(resource));

    if (hasScheme_ && !hasPort_)
        joined.port_ = Schemes::DefaultPort(scheme_);

    StringBuffer text;
    if (joined.hasScheme_)
        text.append(Schemes::SchemeName(joined.scheme_));
    if (joined.hasHost_)
        text.append(joined.host_);
    if (joined.hasPort_) {
        text.append(u':');
        text.append(icu::UnicodeString(std::to_string(joined.port_).c_str(), -1, US_INV));
    }
    text.append(joined.resource_);
    joined.text_ = StringBuffer(static_cast<const icu::UnicodeString&>(text));
    return joined;
}

// Returns string literals, so the caller has nothing to free.
const char* Url::GetScheme() const
{
    switch (scheme_) {
    case Schemes::Http:
        return "HTTP:";
    case Schemes::Https:
        return "HTTPS:";
    case Schemes::File:
        return "File:";
    case Schemes::Urn:
        return "URN:";
    default:
        return "**UNKNOWN**:";
    }
}

StringBuffer Url::Encode(const unsigned short* text)
{
    StringBuffer source(text);
    bool plain = true;
    for (int i = 0; i < source.length() && plain; ++i)
        plain = IsUnreserved(source.charAt(i));
    // Text without anything to escape goes back as it is, with no detour through UTF-8.
    if (plain)
        return source;
    ByteBuffer bytes = UTF16to8(text);
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < bytes.Length; ++i) {
        // Escapes are made from UTF-8 bytes, not characters: "é" is the bytes C3 A9 and becomes
        // "%C3%A9". A space becomes "%20", not a plus sign.
        const unsigned int b = static_cast<const ByteBuffer&>(bytes)[i];
        if (IsUnreserved(b)) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return StringBuffer(out.c_str());
}

StringBuffer Url::Decode(const unsigned short* text)
{
    StringBuffer source(text);
    const int length = source.length();
    bool needed = false;
    for (int i = 0; i < length && !needed; ++i) {
        const UChar c = source.charAt(i);
        // An escape needs two more characters, so the percent sign in "50%" is plain text and the
        // string is returned unchanged.
        needed = c == u'+' || (c == u'%' && i + 2 < length);
    }
    if (!needed)
        return source;
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        const UChar c = source.charAt(i);
        if (c == u'%' && i + 2 < length) {
            // Bytes are gathered first and read as UTF-8 at the end, since one character may span
            // several escapes: "%C3%A9" must become a single "é".
            bytes += static_cast<char>(HexValue(source.charAt(i + 1)) * 16 + HexValue(source.charAt(i + 2)));
            i += 2;
        } else if (c == u'+') {
            bytes += ' ';
        } else {
            bytes += static_cast<char>(c & 0xFF);
        }
    }
    return UTF8to16(bytes.c_str(), 0, -1);
}

// Qt undoes the escapes, and gives an empty path for a URL that doesn't name a local file.
StringBuffer Url::PathFromFileUrl(const unsigned short* url)
{
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(SafeStringLiteral(url)));
    QUrl parsed(text, QUrl::TolerantMode);
    return StringBuffer(parsed.toLocalFile().utf16());
}

StringBuffer Url::FileUrlFromPath(const unsigned short* path)
{
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(SafeStringLiteral(path)));
    return StringBuffer(QUrl::fromLocalFile(text).toString().utf16());
}

} // namespace Tallix
