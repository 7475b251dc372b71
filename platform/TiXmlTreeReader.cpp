#include "TiXmlTreeReader.h"

#include "TinyXmlCharacters.h"
#include "XmlReference.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using TinyXmlCharacters::IsSpace;
using XmlReference::IsXmlChar;

// Letters and name characters as TinyXML tests them (its own tests, in the
// same locale), so that names come out alike.
bool IsNameStart(unsigned char c)
{
    return c >= 128 || c == '_' || (c < 127 && std::isalpha(c));
}

bool IsNameChar(unsigned char c)
{
    return c >= 128 || (c < 127 && std::isalnum(c)) || c == '_' || c == '-' || c == '.' || c == ':';
}

// The bytes of the sound UTF-8 character (an XML character) at at, or 0.
// TinyXML steps over a character by the length its first byte names; for a
// sound character that is the same length.
int CharacterLength(const char* at, const char* end)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(at);
    int length = 0;
    unsigned long code = 0, least = 0;
    if (u[0] >= 0xC2 && u[0] <= 0xDF) {
        length = 2, code = u[0] & 0x1F, least = 0x80;
    } else if (u[0] >= 0xE0 && u[0] <= 0xEF) {
        length = 3, code = u[0] & 0x0F, least = 0x800;
    } else if (u[0] >= 0xF0 && u[0] <= 0xF4) {
        length = 4, code = u[0] & 0x07, least = 0x10000;
    }
    if (length == 0 || end - at < length || TiXmlBase::utf8ByteTable[u[0]] != length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((u[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (u[i] & 0x3F);
    }
    return code >= least && IsXmlChar(code) ? length : 0;
}

// Past the reference at at (its value appended to out), or null for one
// TinyXML may read otherwise: a name it does not know, a malformed number,
// a character XML does not allow.
const char* Reference(const char* at, const char* end, std::string& out)
{
    return XmlReference::Read(at, end, out);
}

// The text from at to end with its references replaced, as TinyXML reads
// text and quoted values with white space kept; false where it might not.
bool Decode(const char* at, const char* end, std::string& out)
{
    out.clear();
    while (at < end) {
        const char* plain = at;
        while (plain < end && static_cast<unsigned char>(*plain) >= 0x20 && static_cast<unsigned char>(*plain) < 0x80 &&
               *plain != '&')
            ++plain;
        out.append(at, plain);
        at = plain;
        if (at == end)
            break;
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c == '&') {
            at = Reference(at, end, out);
            if (at == nullptr)
                return false;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            out += *at++;
        } else if (c >= 0x80) {
            const int length = CharacterLength(at, end);
            if (length == 0)
                return false;
            out.append(at, static_cast<size_t>(length));
            at += length;
        } else {
            return false;
        }
    }
    return true;
}

bool IsBlank(const std::string& text)
{
    for (const char c : text) {
        if (!IsSpace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool Starts(const char* at, const char* prefix)
{
    return std::strncmp(at, prefix, std::strlen(prefix)) == 0;
}

class Reader
{
public:
    explicit Reader(const char* text) : m_at(text), m_end(text + std::strlen(text)) {}

    ~Reader()
    {
        for (TiXmlNode* node : m_open)
            delete node;
        for (TiXmlNode* node : m_top)
            delete node;
    }

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool Run()
    {
        m_at = Skip(m_at);
        if (Starts(m_at, "<?xml") && IsSpace(static_cast<unsigned char>(m_at[5])) && !Declaration())
            return false;
        bool root = false;
        for (;;) {
            m_at = Skip(m_at);
            if (*m_at == '\0')
                break;
            if (Starts(m_at, "<!--")) {
                if (!Comment())
                    return false;
            } else if (!root && *m_at == '<' && IsNameStart(static_cast<unsigned char>(m_at[1]))) {
                if (!RootElement())
                    return false;
                root = true;
            } else {
                return false;
            }
        }
        return root;
    }

    // Hands the nodes read to the document, after what it already holds.
    void MoveInto(TiXmlDocument& document)
    {
        document.ClearError();
        for (TiXmlNode* node : m_top)
            document.LinkEndChild(node);
        m_top.clear();
    }

private:
    // As TinyXML skips white space: with the byte-order marks it passes over.
    static const char* Skip(const char* at)
    {
        for (;;) {
            if (TinyXmlCharacters::IsSkippedMark(at)) {
                at += 3;
            } else if (*at != '\0' && IsSpace(static_cast<unsigned char>(*at))) {
                ++at;
            } else {
                return at;
            }
        }
    }

    static const char* Name(const char* at, std::string& name)
    {
        if (!IsNameStart(static_cast<unsigned char>(*at)))
            return nullptr;
        const char* start = at;
        while (IsNameChar(static_cast<unsigned char>(*at)))
            ++at;
        name.assign(start, at);
        return at;
    }

    // A node is linked into its parent only once it is whole: the parent is
    // then still outside the tree, and TinyXML's look for the document
    // stops at once.
    void Place(TiXmlNode* node)
    {
        if (m_open.empty())
            m_top.push_back(node);
        else
            m_open.back()->LinkEndChild(node);
    }

    bool Declaration()
    {
        std::string version, encoding, standalone, name;
        const char* at = m_at + 5;
        for (;;) {
            const char* before = at;
            at = Skip(at);
            if (at[0] == '?' && at[1] == '>')
                break;
            if (at == before || (at = Name(at, name)) == nullptr)
                return false;
            std::string* field = name == "version" ? &version
                                 : name == "encoding" ? &encoding
                                 : name == "standalone" ? &standalone
                                                        : nullptr;
            at = Skip(at);
            if (field == nullptr || *at != '=')
                return false;
            at = Skip(at + 1);
            const char quote = *at;
            if (quote != '"' && quote != '\'')
                return false;
            const char* value = ++at;
            while (std::isalnum(static_cast<unsigned char>(*at)) || *at == '.' || *at == '_' || *at == '-' ||
                   *at == ':')
                ++at;
            if (*at != quote)
                return false;
            field->assign(value, at);
            ++at;
        }
        m_top.push_back(new TiXmlDeclaration(version, encoding, standalone));
        m_at = at + 2;
        return true;
    }

    bool Comment()
    {
        const char* start = m_at + 4;
        const char* end = std::strstr(start, "-->");
        if (end == nullptr)
            return false;
        TiXmlComment* comment = new TiXmlComment();
        comment->SetValue(std::string(start, end));
        Place(comment);
        m_at = end + 3;
        return true;
    }

    bool Cdata()
    {
        const char* start = m_at + 9;
        const char* end = std::strstr(start, "]]>");
        if (end == nullptr)
            return false;
        TiXmlText* text = new TiXmlText(std::string(start, end));
        text->SetCDATA(true);
        Place(text);
        m_at = end + 3;
        return true;
    }

    // The text before the next markup: none when it is only white space
    // (as TinyXML skips it) or reads as blank (TinyXML drops such text).
    bool Text()
    {
        const char* end = static_cast<const char*>(std::memchr(m_at, '<', static_cast<size_t>(m_end - m_at)));
        if (end == nullptr)
            return false;
        if (Skip(m_at) < end) {
            if (!Decode(m_at, end, m_value))
                return false;
            if (!IsBlank(m_value))
                Place(new TiXmlText(m_value));
        }
        m_at = end;
        return true;
    }

    bool StartTag()
    {
        const char* at = m_at + 1;
        std::string name;
        if (Skip(at) != at || (at = Name(at, name)) == nullptr)
            return false;
        std::unique_ptr<TiXmlElement> element(new TiXmlElement(name));
        for (;;) {
            at = Skip(at);
            if (at[0] == '/') {
                if (at[1] != '>')
                    return false;
                Place(element.release());
                m_at = at + 2;
                return true;
            }
            if (at[0] == '>') {
                m_open.push_back(element.release());
                m_at = at + 1;
                return true;
            }
            if ((at = Attribute(at, *element)) == nullptr)
                return false;
        }
    }

    const char* Attribute(const char* at, TiXmlElement& element)
    {
        std::string name;
        if ((at = Name(at, name)) == nullptr)
            return nullptr;
        at = Skip(at);
        if (*at != '=')
            return nullptr;
        at = Skip(at + 1);
        const char quote = *at;
        if (quote != '"' && quote != '\'')
            return nullptr;
        const char* end = std::strchr(at + 1, quote);
        // A second value of one name is an error to TinyXML.
        if (end == nullptr || !Decode(at + 1, end, m_value) || element.Attribute(name.c_str()) != nullptr)
            return nullptr;
        element.SetAttribute(name, m_value);
        return end + 1;
    }

    bool EndTag()
    {
        const std::string& name = m_open.back()->ValueStr();
        const char* at = m_at + 2;
        if (std::strncmp(at, name.c_str(), name.size()) != 0)
            return false;
        at = Skip(at + name.size());
        if (*at != '>')
            return false;
        m_at = at + 1;
        TiXmlElement* element = m_open.back();
        m_open.pop_back();
        Place(element);
        return true;
    }

    // The root element and all it holds, without recursion.
    bool RootElement()
    {
        if (!StartTag())
            return false;
        while (!m_open.empty()) {
            if (*m_at != '<' && !Text())
                return false;
            bool read = false;
            if (Starts(m_at, "</"))
                read = EndTag();
            else if (Starts(m_at, "<!--"))
                read = Comment();
            else if (Starts(m_at, "<![CDATA["))
                read = Cdata();
            else if (IsNameStart(static_cast<unsigned char>(m_at[1])))
                read = StartTag();
            if (!read)
                return false;
        }
        return true;
    }

    const char* m_at;
    const char* const m_end;
    std::vector<TiXmlElement*> m_open;
    std::vector<TiXmlNode*> m_top;
    std::string m_value;
};

} // namespace

bool CTiXmlTreeReader::Read(const char* text, TiXmlDocument& document)
{
    if (text == nullptr || TiXmlBase::IsWhiteSpaceCondensed())
        return false;
    Reader reader(text);
    if (!reader.Run())
        return false;
    reader.MoveInto(document);
    return true;
}
