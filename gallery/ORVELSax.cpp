/*
 * Reads XML from a byte buffer or a file in one pass and reports it to a content handler.
 * ReadXmlFile inflates a gzip file to a temporary one if needed, opens it through CGalleryMemory
 * and hands its bytes to ReadXml, which calls startDocument, then ReadProlog, then ReadDocument.
 * The last two share one Scanner, whose pos is the only record of how far the input has been read.
 * Names, values and texts go out as slices that point into the buffer, and ORVELSaxString::value()
 * decodes them later with a Scanner of its own. A non-zero answer from the handler becomes the
 * result.
 */
#include "ORVELSax.h"

#include "Gallery.h"
#include "GalleryMemory.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A const at namespace scope would be private to this source file; the extern declaration in the
// header gives it external linkage. GetValue answers it by reference for a missing attribute, so
// it has to be a lasting object and not a temporary.
const ORVELSaxString EmptyORVELSaxString;

namespace {

const uint32_t kAttributeCapacity = 20;
// The number of attributes a tag may have, kept below kAttributeCapacity so that the index in
// ReadAttributes stays inside the arrays. A tag with 19 attributes is read; a twentieth fails the
// run.
const uint32_t kMostAttributes = 19;
const char kWhiteSpace[] = " \t\n\r";
const uint32_t kInflateChunk = 131072;

struct SaxEntity {
    const char* reference;
    char character;
};
// Each reference includes its semicolon, so "&amp" without one does not match.
const SaxEntity kSaxEntities[] = {
    {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'},
};

// A cursor over the input that knows comments and CDATA sections. Each scan
// starts outside both and never goes past the end.
class Scanner
{
public:
    Scanner(const char* data, uint32_t length) : m_data(data), m_length(length) {}

    uint32_t pos = 0;

    bool AtEnd() const { return pos >= m_length; }
    // The test for the end comes first because the subtraction is unsigned: a pos beyond m_length
    // would otherwise give a huge count.
    uint32_t Left() const { return AtEnd() ? 0 : m_length - pos; }
    char At(uint32_t i) const { return m_data[i]; }
    char Current() const { return m_data[pos]; }
    bool LookingAt(const char* text) const
    {
        const size_t n = std::strlen(text);
        return Left() >= n && std::memcmp(m_data + pos, text, n) == 0;
    }

    bool OpensSpecial() const
    {
        // Uses the same tests as PassSpecial: the marker of 4 or 9 bytes plus at least one byte
        // after it. The two must stay in step, or ReadDocument would take a comment for a child
        // element.
        return (Left() >= 5 && LookingAt("<!--")) || (Left() >= 10 && LookingAt("<![CDATA["));
    }

    // Moves past the byte (or marker) at pos when it belongs to a comment or
    // a CDATA section, markers included.
    bool PassSpecial()
    {
        // The opening marker was passed as a whole, so its dashes cannot serve as part of the
        // closer. In "<!--a-->" at the very end of the input, pos goes from 0 to 4, then to 5,
        // where only 3 bytes are left; the closer does not count and pos steps on to 8, the end.
        if (m_inComment || m_inCdata) {
            // A closer counts only with a byte after it.
            if (Left() >= 4 && LookingAt(m_inComment ? "-->" : "]]>")) {
                pos += 3;
                m_inComment = m_inCdata = false;
            } else {
                ++pos;
            }
            return true;
        }
        if (Left() >= 5 && LookingAt("<!--")) {
            pos += 4;
            m_inComment = true;
            return true;
        }
        if (Left() >= 10 && LookingAt("<![CDATA[")) {
            pos += 9;
            m_inCdata = true;
            return true;
        }
        return false;
    }

    // Past every byte of the set (and every comment or CDATA section).
    void Skip(const char* set)
    {
        Begin();
        while (!AtEnd()) {
            // PassSpecial may leave pos at the end, so the loop has to test AtEnd again before it
            // reads a byte.
            if (PassSpecial())
                continue;
            if (!InSet(Current(), set))
                break;
            ++pos;
        }
    }

    // Past every byte of the set; comment and CDATA markers are bytes like any other.
    void SkipPlain(const char* set)
    {
        while (!AtEnd() && InSet(Current(), set))
            ++pos;
    }

    // Up to the first byte of the set outside comments and CDATA sections.
    void SkipNot(const char* set)
    {
        Begin();
        while (!AtEnd()) {
            if (PassSpecial())
                continue;
            if (InSet(Current(), set))
                break;
            ++pos;
        }
    }

    // Just past the next occurrence of the text; false when there is none.
    bool SkipPast(const char* text)
    {
        // Compares plain bytes, so comments and quotes have no meaning here. Without a match pos
        // is put at the end, and AtEnd holds for the caller.
        const size_t n = std::strlen(text);
        for (; Left() >= n; ++pos) {
            if (std::memcmp(m_data + pos, text, n) == 0) {
                pos += static_cast<uint32_t>(n);
                return true;
            }
        }
        pos = m_length;
        return false;
    }

    ORVELSaxString Slice(uint32_t from, uint32_t to) const { return ORVELSaxString(m_data + from, to - from); }

private:
    // strchr also finds the terminator of the set, so a zero byte in the input would count as a
    // member without the first test.
    static bool InSet(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
    void Begin() { m_inComment = m_inCdata = false; }

    const char* m_data;
    uint32_t m_length;
    bool m_inComment = false;
    bool m_inCdata = false;
};

// The prolog: declaration and document type. False when it is malformed or
// nothing follows it.
bool ReadProlog(Scanner& in)
{
    in.Skip(kWhiteSpace);
    if (in.Left() >= 6 && in.LookingAt("<?xml")) {
        if (!in.SkipPast("?>"))
            return false;
    }
    if (in.AtEnd())
        return false;
    in.Skip(kWhiteSpace);
    if (in.Left() >= 10 && in.LookingAt("<!DOCTYPE")) {
        // A '>' inside the square brackets belongs to a declaration of the internal subset. In
        // "<!DOCTYPE a [<!ELEMENT b ANY>]>" the first '>' is met with brackets at 1 and passed
        // over; the second, at 0, ends the document type.
        int brackets = 0;
        for (;; ++in.pos) {
            if (in.AtEnd())
                return false;
            const char c = in.Current();
            if (c == '[')
                ++brackets;
            else if (c == ']')
                --brackets;
            else if (c == '>' && brackets <= 0)
                break;
        }
        ++in.pos;
        if (in.AtEnd())
            return false;
    }
    return true;
}

// The attributes of a start tag, up to its '/' or '>'.
HRESULT ReadAttributes(Scanner& in, ORVELSaxAttributes& attributes)
{
    // Only the count is reset. Slices of the previous tag stay in the arrays beyond it, so a
    // reader of the arrays must stop at count.
    attributes.count = 0;
    for (;;) {
        in.Skip(kWhiteSpace);
        if (in.AtEnd())
            return E_FAIL;
        // The closing byte is left for ReadDocument, which tells "/>" from ">" by it. This test
        // comes before the limit, so a tag with exactly 19 attributes still succeeds.
        if (in.Current() == '/' || in.Current() == '>')
            return S_OK;
        if (attributes.count == kMostAttributes)
            return E_FAIL;
        const uint32_t nameStart = in.pos;
        in.SkipNot(" \t\n\r=/>");
        if (in.AtEnd())
            return E_FAIL;
        const ORVELSaxString name = in.Slice(nameStart, in.pos);
        // Stays empty for an attribute without '=', which GetValue then answers just like a
        // missing one.
        ORVELSaxString value;
        in.Skip(kWhiteSpace);
        if (in.AtEnd())
            return E_FAIL;
        if (in.Current() == '=') {
            ++in.pos;
            in.Skip(kWhiteSpace);
            if (in.AtEnd())
                return E_FAIL;
            if (in.Current() == '"') {
                const uint32_t valueStart = ++in.pos;
                // Only the closing quote ends the value, so a '>' or '/' inside it does not end
                // the tag.
                in.SkipNot("\"");
                if (in.AtEnd())
                    return E_FAIL;
                value = in.Slice(valueStart, in.pos);
                ++in.pos;
            } else {
                const uint32_t valueStart = in.pos;
                in.SkipNot(kWhiteSpace);
                if (in.AtEnd())
                    return E_FAIL;
                value = in.Slice(valueStart, in.pos);
            }
        }
        // A repeated name is stored again, and IndexOf finds the first of them.
        attributes.qNames[attributes.count] = name;
        attributes.values[attributes.count] = value;
        ++attributes.count;
    }
}

// Loops over the tags after the prolog and reports them. Nesting is kept as a count alone:
// "<a><b/></a>" takes depth to 1, leaves it there for b and returns it to 0, so endDocument is
// called. Names of end tags are not compared with those of the start tags.
HRESULT ReadDocument(Scanner& in, uint32_t length, ORVELSaxContentHandler* handler)
{
    const ORVELSaxString& none = EmptyORVELSaxString;
    ORVELSaxAttributes attributes(kAttributeCapacity);
    int depth = 0;
    for (;;) {
        in.SkipNot("<");
        // Fewer than two bytes cannot hold a tag, so this is the end of the input. It counts as a
        // complete document only when as many elements were closed as opened.
        if (in.Left() < 2)
            return depth == 0 ? handler->endDocument() : E_FAIL;
        const char next = in.At(in.pos + 1);
        if (next == '?') {
            in.pos += 2;
            if (!in.SkipPast("?>"))
                return E_FAIL;
            continue;
        }
        const bool endTag = next == '/';
        in.pos += endTag ? 2 : 1;
        const uint32_t nameStart = in.pos;
        in.SkipNot(" \t\n\r/>");
        if (in.AtEnd())
            return E_FAIL;
        const ORVELSaxString name = in.Slice(nameStart, in.pos);
        if (endTag) {
            // Here in.pos is just after the name, so the position reported for an end tag lies
            // before its '>'.
            if (const int stop = handler->endElement(none, name, name, in.pos, length))
                return stop;
            in.Skip(" \t\n\r>");
            --depth;
            continue;
        }
        const HRESULT read = ReadAttributes(in, attributes);
        if (FAILED(read))
            return read;
        if (in.Current() == '/') {
            if (in.Left() < 2)
                return E_FAIL;
            // Passes both bytes of "/>". The element is reported as a start with empty text
            // followed at once by an end, so a handler needs no separate case for it, and depth
            // does not change.
            in.pos += 2;
            if (const int stop = handler->startElement(none, name, name, attributes, none, in.pos, length))
                return stop;
            if (const int stop = handler->endElement(none, name, name, in.pos, length))
                return stop;
            continue;
        }
        // A comment or CDATA section right after the tag starts the text.
        const uint32_t textStart = ++in.pos;
        // Looks ahead to see whether there is more than white space before the next tag. For "<a>
        // <b>" the text stays empty; for "<a> x<b>" pos goes back to textStart and the text is "
        // x", with its leading space.
        in.SkipPlain(kWhiteSpace);
        if (in.AtEnd())
            return E_FAIL;
        ORVELSaxString text;
        if (in.Current() != '<' || in.OpensSpecial()) {
            in.pos = textStart;
            in.SkipNot("<");
            if (in.AtEnd())
                return E_FAIL;
            // The slice still holds entities, comments and CDATA markers, which value() resolves.
            // Text that follows a child element is never reported, since the scan at the top of
            // the loop passes over it.
            text = in.Slice(textStart, in.pos);
        }
        ++depth;
        if (const int stop = handler->startElement(none, name, name, attributes, text, in.pos, length))
            return stop;
    }
}

// Inflates the gzip file into a new file of this user's private temporary
// folder, made exclusively so that nothing else can be in its place.
HRESULT InflateToTemporaryFile(const COrvelFilePath& file, COrvelFilePath& inflated)
{
    // The file is already open for writing when this answers, so each path below has to close the
    // descriptor.
    const int out = CGallery::CreateUniqueFile(COrvelDirectoryPath::GetTempDirectoryPath(), "FSK-", ".xml", inflated);
    if (out < 0)
        return E_FAIL;

    bool ok = false;
    gzFile in = gzopen(MakeUTF8StringFromUnicodeString(file.GetFilePathString()).GetString(), "rb");
    if (in) {
        std::vector<char> chunk(kInflateChunk);
        ok = true;
        for (;;) {
            // gzread answers 0 at the end and a negative number on an error. It hands a file
            // without a gzip header through unchanged, so a plain file with this extension is
            // copied as it is.
            const int got = gzread(in, chunk.data(), kInflateChunk);
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            // A short write counts as a failure, since the copy would lack bytes.
            if (::write(out, chunk.data(), static_cast<size_t>(got)) != got) {
                ok = false;
                break;
            }
        }
        gzclose(in);
    }
    // The result of close counts too, because a delayed write error may show up only here.
    if (::close(out) != 0)
        ok = false;
    if (!ok) {
        ::unlink(MakeUTF8StringFromUnicodeString(inflated.GetFilePathString()).GetString());
        // The file is gone, so the caller must not be left with its path.
        inflated.Empty();
        return E_FAIL;
    }
    return S_OK;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Resolves the reference at in.pos into out and moves past it (through
// the next ';', or to the end); false for one that is not understood.
bool ReadReference(Scanner& in, std::string& out)
{
    // pos moves past the whole reference and the result is not read again: "&amp;lt;" gives '&'
    // and then the plain bytes "lt;", not '<'.
    for (const SaxEntity& entity : kSaxEntities) {
        if (in.LookingAt(entity.reference)) {
            out += entity.character;
            in.pos += static_cast<uint32_t>(std::strlen(entity.reference));
            return true;
        }
    }
    if (!in.LookingAt("&#x"))
        return false;
    in.pos += 3;
    uint32_t code = 0;
    int digits = 0;
    // Once code exceeds 0x10FFFF it no longer grows, so a long run of digits cannot overflow it,
    // and the range test below still rejects it. For "&#x41;" code becomes 4, then 4 * 16 + 1 =
    // 65, the letter A.
    for (; !in.AtEnd() && HexDigit(in.Current()) >= 0; ++in.pos, ++digits)
        code = code > 0x10FFFF ? code : code * 16 + static_cast<uint32_t>(HexDigit(in.Current()));
    // Code 0 would end the C string that value() converts, and the values from 0xD800 to 0xDFFF
    // are halves of surrogate pairs, not characters.
    if (digits == 0 || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    const wchar_t character[2] = {static_cast<wchar_t>(code), 0};
    out += CGallery::ConvertUTF8(character).GetString();
    while (!in.AtEnd() && in.Current() != ';')
        ++in.pos;
    if (!in.AtEnd())
        ++in.pos;
    return true;
}

} // namespace

// --- ORVELSaxString --------------------------------------------------------

ORVELSaxString::ORVELSaxString(const char* text)
    : data(text), length(text ? static_cast<uint32_t>(std::strlen(text)) : 0)
{
}

bool ORVELSaxString::operator==(const ORVELSaxString& other) const
{
    // Length decides first, so memcmp never reads past the shorter slice. Two empty slices are
    // equal whatever they point to, and memcmp is not called with a null pointer.
    if (length != other.length)
        return false;
    return length == 0 || std::memcmp(data, other.data, length) == 0;
}

CAtlStringA ORVELSaxString::text() const
{
    return !*this ? CAtlStringA() : CAtlStringA(data, static_cast<int>(length));
}

CAtlString ORVELSaxString::value() const
{
    if (!*this)
        return CAtlString();
    std::string out;
    // Decoding does not lengthen the text, since a reference takes at least as many bytes as the
    // UTF-8 it stands for.
    out.reserve(length + 1);
    Scanner in(data, length);
    // Kept here and not in the Scanner, whose own scans want a byte after each closer. For
    // "a<!--x-->&lt;<![CDATA[&lt;]]>" the bytes collected are "a<&lt;": the comment goes, the
    // first entity is resolved and the one in the CDATA section stays.
    bool inCdata = false;
    while (!in.AtEnd()) {
        // Comments go whole; CDATA markers go, their content stays as it is.
        // A slice ends right before the next '<', so a closer may be its
        // last three bytes.
        if (!inCdata && in.Left() >= 5 && in.LookingAt("<!--")) {
            in.pos += 4;
            while (!in.AtEnd() && !in.LookingAt("-->"))
                ++in.pos;
            // An unclosed comment takes the rest of the slice; otherwise pos moves past the three
            // bytes of the closer.
            in.pos = in.AtEnd() ? in.pos : in.pos + 3;
            continue;
        }
        if (!inCdata && in.Left() >= 10 && in.LookingAt("<![CDATA[")) {
            in.pos += 9;
            inCdata = true;
            continue;
        }
        if (inCdata && in.LookingAt("]]>")) {
            in.pos += 3;
            inCdata = false;
            continue;
        }
        if (!inCdata && in.Current() == '&') {
            if (!ReadReference(in, out))
                return CAtlString();
            continue;
        }
        out += in.Current();
        ++in.pos;
    }
    return CGallery::ConvertUTF8(out.c_str());
}

// --- ORVELSaxAttributes ----------------------------------------------------

ORVELSaxAttributes::ORVELSaxAttributes(uint32_t capacity)
    : capacity(capacity), localNames(new ORVELSaxString[capacity]), qNames(new ORVELSaxString[capacity]),
      namespaceURIs(new ORVELSaxString[capacity]), values(new ORVELSaxString[capacity])
{
}

uint32_t ORVELSaxAttributes::IndexOf(const ORVELSaxString& qName) const
{
    for (uint32_t i = 0; i < count; ++i) {
        if (qNames[i] == qName)
            return i;
    }
    return count;
}

uint32_t ORVELSaxAttributes::IndexOf(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName) const
{
    for (uint32_t i = 0; i < count; ++i) {
        if (namespaceURIs[i] == namespaceURI && localNames[i] == localName)
            return i;
    }
    return count;
}

// The answer refers into the arrays, so it changes when the next tag is read.
const ORVELSaxString& ORVELSaxAttributes::GetValue(const ORVELSaxString& qName) const
{
    const uint32_t i = IndexOf(qName);
    return i < count ? values[i] : EmptyORVELSaxString;
}

const ORVELSaxString& ORVELSaxAttributes::GetValue(const ORVELSaxString& namespaceURI,
                                                   const ORVELSaxString& localName) const
{
    const uint32_t i = IndexOf(namespaceURI, localName);
    return i < count ? values[i] : EmptyORVELSaxString;
}

// --- ORVELSax --------------------------------------------------------------

HRESULT ORVELSax::ReadXml(const char* data, uint32_t length, ORVELSaxContentHandler* handler)
{
    if (!handler || (!data && length > 0))
        return E_INVALIDARG;
    // The handler hears startDocument before any input is looked at, so it may be followed by a
    // failure without an endDocument. Null data of length 0 also gets this far and then fails in
    // ReadProlog.
    if (const int stop = handler->startDocument())
        return stop;
    Scanner in(data, length);
    if (!ReadProlog(in))
        return E_FAIL;
    return ReadDocument(in, length, handler);
}

HRESULT ORVELSax::ReadXmlFile(const COrvelFilePath& file, ORVELSaxContentHandler* handler)
{
    COrvelFilePath source = file;
    COrvelFilePath inflated;
    if (file.GetFileExtension() == L".gz") {
        const HRESULT made = InflateToTemporaryFile(file, inflated);
        if (FAILED(made))
            return made;
        source = inflated;
    }
    CGalleryMemory* memory = nullptr;
    HRESULT result = CGalleryMemory::CreateInstance(source, &memory);
    if (SUCCEEDED(result)) {
        result = ReadXml(reinterpret_cast<const char*>(memory->GetBase()), memory->GetLength(), handler);
        // The slices given to the handler point into this memory, so it is released only after
        // ReadXml has returned.
        CGalleryMemory::DeleteInstance(&memory);
    }
    // The path is set only when a file was inflated. The temporary file is removed whether reading
    // succeeded or not, and the caller's own file is left alone.
    if (!inflated.IsEmptyPath())
        ::unlink(MakeUTF8StringFromUnicodeString(inflated.GetFilePathString()).GetString());
    return result;
}
