#include "TinySAXParser.h"

#include <cstdio>
#include <cstring>

namespace FOLIOSET_TINYSAX_NAMESPACE {

namespace {

const unsigned kMaxNameLength = 199;

bool IsWhitespace(unsigned c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsNameDelimiter(unsigned c)
{
    return IsWhitespace(c) || c == '"' || c == '\'' || c == '<' || c == '>';
}

CAtlStringA ToAtl(const std::string& text)
{
    return CAtlStringA(text.c_str(), static_cast<int>(text.size()));
}

// The UTF-8 form of a code point into bytes; its length.
int EncodeUtf8(unsigned code, unsigned char* bytes)
{
    if (code < 0x80) {
        bytes[0] = static_cast<unsigned char>(code);
        return 1;
    }
    if (code < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
    bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 4;
}

int DigitValue(int c, unsigned base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Keeps the first failure's reason.
void Note(ParseProblem& problem, ParseProblem what)
{
    if (problem == ParseProblem::None)
        problem = what;
}

// Counts an element's level for as long as it is open.
struct DepthGuard
{
    explicit DepthGuard(unsigned& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    unsigned& m_depth;
};

#ifdef FOLIOSET_TINYSAX_LEGACY
// The 6-bit value of a base64 character, or -1 outside the alphabet.
int Base64Value(unsigned c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<int>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<int>(c - 'a') + 26;
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0') + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
#endif

} // namespace

bool IsBase64Block(int length, const char* text)
{
    static const char kPrefix[] = "data:;base64,";
    return length == 13 && text && std::memcmp(text, kPrefix, 13) == 0;
}

CTinySAXParser::CTinySAXParser()
{
    std::memset(m_window, 0, sizeof(m_window));
}

HRESULT CTinySAXParser::ParseFile(IStream* stream, ITinySAXNotifier* notifier)
{
    if (!stream || !notifier)
        return E_INVALIDARG;
    m_stream = stream;
    m_notifier = notifier;
    m_path.clear();
    m_position = 0;
    m_consumed = 0;
    m_depth = 0;
    m_problem = ParseProblem::None;
    m_pendingCount = m_pendingNext = 0;
    ULONG got = 0;
    m_stream->Read(m_window, kWindowSize, &got);
    m_filled = got > kWindowSize ? kWindowSize : got;

    HRESULT hr = ReadHeader();
    if (SUCCEEDED(hr))
        hr = ReadNode();
    if (FAILED(hr))
        Note(m_problem, m_position >= m_filled ? ParseProblem::CutShort : ParseProblem::BadMarkup);
    m_stream = nullptr;
    m_notifier = nullptr;
    return hr;
}

int CTinySAXParser::ReadByte()
{
    if (m_position >= m_filled)
        return -1;
    const unsigned char c = m_window[m_position++];
    ++m_consumed;
    if (m_position == kWindowSize) {
        // Keep the last bytes so that look-ahead can always be un-read.
        std::memmove(m_window, m_window + kWindowSize - kCarry, kCarry);
        ULONG got = 0;
        m_stream->Read(m_window + kCarry, kWindowSize - kCarry, &got);
        if (got > kWindowSize - kCarry)
            got = kWindowSize - kCarry;
        m_position = kCarry;
        m_filled = kCarry + got;
    }
    return c;
}

unsigned CTinySAXParser::GetNextChar()
{
    const int c = ReadByte();
    return c < 0 ? 0u : static_cast<unsigned>(c);
}

void CTinySAXParser::PushChar()
{
    if (m_position > 0 && m_consumed > 0) {
        --m_position;
        --m_consumed;
    }
}

const char* CTinySAXParser::Describe(ParseProblem problem)
{
    switch (problem) {
    case ParseProblem::None:
        return "";
    case ParseProblem::CutShort:
        return "the file is cut short or damaged";
    case ParseProblem::BadMarkup:
        return "the file holds a token that is not XML";
    case ParseProblem::MismatchedTags:
        return "an end tag does not match its start tag";
    case ParseProblem::BadBase64:
        return "an embedded file is not valid Base64";
    case ParseProblem::TooDeep:
        return "elements are nested too deeply";
    case ParseProblem::Refused:
        return "the content could not be converted";
    }
    return "";
}

HRESULT CTinySAXParser::Refused(HRESULT hr)
{
    if (FAILED(hr))
        Note(m_problem, ParseProblem::Refused);
    return hr;
}

void CTinySAXParser::PushBackTo(unsigned long long mark)
{
    // Un-read bytes are read again, so a half handed-out reference goes.
    m_pendingCount = m_pendingNext = 0;
    while (m_consumed > mark && m_position > 0)
        PushChar();
}

unsigned CTinySAXParser::EatWhitespace()
{
    for (;;) {
        const unsigned long long mark = m_consumed;
        const unsigned c = GetNextChar();
        if (!IsWhitespace(c)) {
            PushBackTo(mark);
            return c;
        }
    }
}

bool CTinySAXParser::Expect(const char* expected)
{
    for (; *expected; ++expected) {
        if (ReadByte() != static_cast<unsigned char>(*expected))
            return false;
    }
    return true;
}

bool CTinySAXParser::ReadCharacterReference()
{
    if (ReadByte() != '#')
        return false;
    unsigned base = 10;
    unsigned maxDigits = 7; // 1114111, the last code point
    int c = ReadByte();
    if (c == 'x' || c == 'X') {
        base = 16;
        maxDigits = 6;
        c = ReadByte();
    }
    // At most nine bytes after the '&', so that a refusal can un-read them.
    unsigned code = 0;
    unsigned digits = 0;
    for (; digits < maxDigits; ++digits) {
        const int value = DigitValue(c, base);
        if (value < 0)
            break;
        code = code * base + static_cast<unsigned>(value);
        c = ReadByte();
    }
    if (digits == 0 || c != ';')
        return false;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    m_pendingCount = EncodeUtf8(code, m_pending);
    m_pendingNext = 0;
    return true;
}

unsigned CTinySAXParser::GetEscapedCharUntil(char stop)
{
    if (m_pendingNext < m_pendingCount)
        return m_pending[m_pendingNext++];
    m_pendingCount = m_pendingNext = 0;
    const unsigned long long mark = m_consumed;
    const unsigned c = GetNextChar();
    if (c == '&') {
        const unsigned long long afterAmpersand = m_consumed;
        int look[5] = {-1, -1, -1, -1, -1};
        for (int i = 0; i < 3; ++i)
            look[i] = ReadByte();
        if ((look[0] == 'l' || look[0] == 'g') && look[1] == 't' && look[2] == ';')
            return look[0] == 'l' ? '<' : '>';
        look[3] = ReadByte();
        if (look[0] == 'a' && look[1] == 'm' && look[2] == 'p' && look[3] == ';')
            return '&';
        look[4] = ReadByte();
        if (look[0] == 'q' && look[1] == 'u' && look[2] == 'o' && look[3] == 't' && look[4] == ';')
            return '"';
        if (look[0] == 'a' && look[1] == 'p' && look[2] == 'o' && look[3] == 's' && look[4] == ';')
            return '\'';
        PushBackTo(afterAmpersand);
        if (ReadCharacterReference())
            return m_pending[m_pendingNext++];
        PushBackTo(afterAmpersand);
        return '&';
    }
    if (c != 0 && c == static_cast<unsigned char>(stop)) {
        PushBackTo(mark);
        return 0;
    }
    return c;
}

HRESULT CTinySAXParser::ReadHeader()
{
    EatWhitespace();
    if (GetNextChar() != '<' || GetNextChar() != '?')
        return E_INVALIDARG;
    std::string name;
    HRESULT hr = ReadNodeOrAttributeName(name);
    if (FAILED(hr))
        return hr;
    if (name != "xml")
        return E_INVALIDARG;
    CAtlArray<CAtlStringA> names;
    CAtlArray<CAtlStringA> values;
    hr = ReadAttributes(ToAtl(name), names, values);
    if (FAILED(hr))
        return hr;
    EatWhitespace();
    if (GetNextChar() != '?' || GetNextChar() != '>')
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CTinySAXParser::ReadNodeOrAttributeName(std::string& name)
{
    name.clear();
    for (;;) {
        const unsigned long long mark = m_consumed;
        const unsigned c = GetNextChar();
        if (c == 0 || c == '=' || IsNameDelimiter(c)) {
            PushBackTo(mark);
            break;
        }
        if (name.size() >= kMaxNameLength)
            return E_INVALIDARG;
        name.push_back(static_cast<char>(c));
    }
    if (!name.empty() && name.back() == '/') {
        // The slash of an empty-element tag belongs to the tag.
        name.pop_back();
        PushChar();
    }
    return S_OK;
}

HRESULT CTinySAXParser::ReadAttributes(const CAtlStringA& element, CAtlArray<CAtlStringA>& names,
                                       CAtlArray<CAtlStringA>& values)
{
#ifdef FOLIOSET_TINYSAX_LEGACY
    bool anyStreamed = false;
    CAtlStringA lastStreamed;
#endif
    for (;;) {
        const unsigned next = EatWhitespace();
        if (next == '?') {
            const unsigned long long mark = m_consumed;
            GetNextChar();
            const bool ends = GetNextChar() == '>';
            PushBackTo(mark);
            if (ends)
                return S_OK;
        }
        if (next == '/' || next == '>') {
#ifdef FOLIOSET_TINYSAX_LEGACY
            if (anyStreamed) {
                m_notifier->HavePutBase64IntoFile(m_base64Target, ToAtl(m_path), element,
                                                  lastStreamed, names, values);
            }
#endif
            return S_OK;
        }
        std::string name;
        HRESULT hr = ReadNodeOrAttributeName(name);
        if (FAILED(hr))
            return hr;
        EatWhitespace();
        if (GetNextChar() != '=')
            return E_INVALIDARG;
        const CAtlStringA attribute = ToAtl(name);
        std::string value;
        bool streamed = false;
        hr = ReadQuotedAttributeValue(element, attribute, value, streamed);
        if (FAILED(hr))
            return hr;
        if (streamed) {
#ifdef FOLIOSET_TINYSAX_LEGACY
            anyStreamed = true;
            lastStreamed = attribute;
#endif
            continue;
        }
        names.Add(attribute);
        values.Add(ToAtl(value));
    }
}

HRESULT CTinySAXParser::ReadQuotedAttributeValue(const CAtlStringA& element,
                                                 const CAtlStringA& attribute, std::string& value,
                                                 bool& streamed)
{
    (void)element;
    (void)attribute;
    streamed = false;
    value.clear();
    EatWhitespace();
    const unsigned quote = GetNextChar();
    if (quote != '"' && quote != '\'')
        return E_INVALIDARG;
    const char stop = static_cast<char>(quote);
    for (;;) {
        const unsigned c = GetEscapedCharUntil(stop);
        if (c == 0)
            break;
        value.push_back(static_cast<char>(c));
#ifdef FOLIOSET_TINYSAX_LEGACY
        if (value.size() == 13 && IsBase64Block(13, value.c_str()) &&
            m_notifier->ShouldPutBase64IntoFile(ToAtl(m_path), element, attribute,
                                                &m_base64Target)) {
            // A failed decode ends the parse, so the notifier is never told
            // about a file that is missing or cut short.
            const HRESULT hr = StreamBase64ToFile(m_base64Target, stop);
            if (FAILED(hr)) {
                Note(m_problem, ParseProblem::BadBase64);
                return hr;
            }
            streamed = true;
            value.clear();
            break;
        }
#endif
    }
    if (GetNextChar() != quote)
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CTinySAXParser::ReadNode()
{
    const DepthGuard level(m_depth);
    if (m_depth > kMaxDepth) {
        Note(m_problem, ParseProblem::TooDeep);
        return E_INVALIDARG;
    }
    EatWhitespace();
    if (GetNextChar() != '<')
        return E_INVALIDARG;
    std::string nameText;
    HRESULT hr = ReadNodeOrAttributeName(nameText);
    if (FAILED(hr))
        return hr;
    const CAtlStringA name = ToAtl(nameText);
    CAtlArray<CAtlStringA> names;
    CAtlArray<CAtlStringA> values;
    hr = ReadAttributes(name, names, values);
    if (FAILED(hr))
        return hr;

    EatWhitespace();
    const unsigned c = GetNextChar();
    if (c == '/') {
        if (GetNextChar() != '>')
            return E_INVALIDARG;
        const CAtlStringA path = ToAtl(m_path);
        hr = Refused(m_notifier->StartElement(path, name, names, values));
        if (FAILED(hr))
            return hr;
        names.RemoveAll();
        values.RemoveAll();
        hr = Refused(m_notifier->EndElement(path, name));
        return FAILED(hr) ? hr : S_OK;
    }
    if (c != '>')
        return E_INVALIDARG;

    hr = Refused(m_notifier->StartElement(ToAtl(m_path), name, names, values));
    if (FAILED(hr))
        return hr;
    names.RemoveAll();
    values.RemoveAll();
    const std::string parentPath = m_path;
    m_path += '/';
    m_path += nameText;
    hr = ReadSubNodes();
    m_path = parentPath;
    if (FAILED(hr))
        return hr;

    EatWhitespace();
    if (GetNextChar() != '<' || GetNextChar() != '/')
        return E_INVALIDARG;
    std::string endName;
    hr = ReadNodeOrAttributeName(endName);
    if (FAILED(hr))
        return hr;
    EatWhitespace();
    if (GetNextChar() != '>')
        return E_INVALIDARG;
    if (endName != nameText) {
        Note(m_problem, ParseProblem::MismatchedTags);
        return E_INVALIDARG;
    }
    hr = Refused(m_notifier->EndElement(ToAtl(m_path), name));
    return FAILED(hr) ? hr : S_OK;
}

void CTinySAXParser::ReadNodeBody(std::string& text)
{
    text.clear();
    for (;;) {
        const unsigned c = GetEscapedCharUntil('<');
        if (c == 0)
            return;
        text.push_back(static_cast<char>(c));
    }
}

HRESULT CTinySAXParser::ReadSubNodes()
{
    for (;;) {
        std::string lead;
#ifndef FOLIOSET_TINYSAX_LEGACY
        // Whitespace alone is layout, but blanks that start a text are part
        // of it ("Hello <tspan>bold</tspan> after").
        for (;;) {
            const unsigned long long mark = m_consumed;
            const unsigned c = GetNextChar();
            if (!IsWhitespace(c)) {
                PushBackTo(mark);
                break;
            }
            lead.push_back(static_cast<char>(c));
        }
#endif
        std::string text;
        ReadNodeBody(text);
        if (!text.empty()) {
            const HRESULT hr = Refused(m_notifier->NodeBody(ToAtl(m_path), ToAtl(lead + text)));
            if (FAILED(hr))
                return hr;
        }
        EatWhitespace();
        const unsigned long long mark = m_consumed;
        if (GetNextChar() != '<')
            return E_UNEXPECTED;
        const unsigned next = GetNextChar();
        PushBackTo(mark);
        if (next == '/')
            return S_OK;
        HRESULT hr;
        if (next == '!') {
            hr = ReadCDATABlock();
#ifndef FOLIOSET_TINYSAX_LEGACY
            if (FAILED(hr))
                hr = ReadCommentBlock();
#endif
        } else {
            hr = ReadNode();
        }
        if (FAILED(hr))
            return hr;
    }
}

HRESULT CTinySAXParser::ReadCDATABlock()
{
    const unsigned long long mark = m_consumed;
    if (!Expect("<![CDATA[")) {
#ifndef FOLIOSET_TINYSAX_LEGACY
        PushBackTo(mark); // leaves the markup for the comment reader
#endif
        return E_INVALIDARG;
    }
    (void)mark;
    std::string content;
    content.reserve(1000);
    for (;;) {
        const int c = ReadByte();
        if (c <= 0)
            return E_INVALIDARG;
        if (c != ']') {
            content.push_back(static_cast<char>(c));
            continue;
        }
#ifdef FOLIOSET_TINYSAX_LEGACY
        if (!Expect("]>"))
            return E_INVALIDARG;
        m_notifier->OutputRawText("<![CDATA[");
        m_notifier->OutputRawText(content.c_str());
        m_notifier->OutputRawText("]]>");
        return S_OK;
#else
        const unsigned long long afterBracket = m_consumed;
        if (Expect("]>")) {
            m_notifier->OutputRawText(ToAtl(m_path), content.c_str());
            return S_OK;
        }
        PushBackTo(afterBracket);
        content.push_back(']');
#endif
    }
}

#ifndef FOLIOSET_TINYSAX_LEGACY
HRESULT CTinySAXParser::ReadCommentBlock()
{
    if (!Expect("<!--"))
        return E_INVALIDARG;
    int dashes = 0;
    for (;;) {
        const int c = ReadByte();
        if (c <= 0)
            return E_INVALIDARG;
        if (c == '>' && dashes >= 2)
            return S_OK;
        dashes = c == '-' ? dashes + 1 : 0;
    }
}
#endif

#ifdef FOLIOSET_TINYSAX_LEGACY
HRESULT CTinySAXParser::StreamBase64ToFile(const COrvelFilePath& target, char quote)
{
    const CAtlStringA fileName = target.GetFilePathStringA_UTF8();
    FILE* file = std::fopen(fileName.GetString(), "wb");
    if (!file)
        return E_INVALIDARG;

    const unsigned long long beforeFirst = m_consumed;
    const unsigned c1 = GetEscapedCharUntil(quote);
    if (c1 == 0) {
        std::fclose(file);
        return S_OK;
    }
    const unsigned c2 = GetEscapedCharUntil(quote);
    if (c1 == '=') {
        PushBackTo(beforeFirst);
        std::fclose(file);
        return S_OK;
    }
    // The two characters taken to look for the "+ " lead are replayed rather
    // than un-read, since either may have come from an entity.
    unsigned pending[2] = {c1, c2};
    int pendingCount = c2 == 0 ? 1 : 2;
    bool ended = c2 == 0;
    if (c1 == '+' && c2 == ' ')
        pendingCount = 0;
    int pendingNext = 0;
    auto next = [&]() -> unsigned {
        if (pendingNext < pendingCount)
            return pending[pendingNext++];
        return ended ? 0u : GetEscapedCharUntil(quote);
    };

    unsigned char buffer[5000];
    size_t waiting = 0;
    bool ok = true;
    auto flush = [&]() {
        if (waiting && std::fwrite(buffer, 1, waiting, file) != waiting)
            ok = false;
        waiting = 0;
    };
    auto put = [&](unsigned value) {
        buffer[waiting++] = static_cast<unsigned char>(value & 0xFF);
        if (waiting > 4990)
            flush();
    };

    for (;;) {
        const unsigned ca = next();
        if (ca == 0)
            break;
        const int a = Base64Value(ca);
        if (a < 0) {
            ok = false;
            break;
        }
        const unsigned cb = next();
        if (cb == 0)
            break;
        const int b = Base64Value(cb);
        if (b < 0) {
            ok = false;
            break;
        }
        const unsigned cc = next();
        const int c = Base64Value(cc);
        if (cc != '=' && c < 0) {
            ok = false;
            break;
        }
        const unsigned cd = next();
        const int d = Base64Value(cd);
        if (cd != '=' && d < 0) {
            ok = false;
            break;
        }
        put((static_cast<unsigned>(a) << 2) | (static_cast<unsigned>(b) >> 4));
        if (cc == '=')
            break;
        put((static_cast<unsigned>(b) << 4) | (static_cast<unsigned>(c) >> 2));
        if (cd == '=')
            break;
        put((static_cast<unsigned>(c) << 6) | static_cast<unsigned>(d));
        if (!ok)
            break;
    }
    if (ok)
        flush();
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        std::remove(fileName.GetString());
        return E_FAIL;
    }
    return S_OK;
}
#endif

} // namespace FOLIOSET_TINYSAX_NAMESPACE
