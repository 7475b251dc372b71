// A small streaming XML reader: it reads a document from an IStream through
// a fixed window of bytes and tells a notifier about every element start and
// end, run of text and CDATA section, without building a tree.
//
// Two builds come from this one source. The interchange converter's build
// (the default) drops text that is only whitespace, delivers CDATA sections
// whole and skips comments. The legacy converter's build (its target defines
// FOLIOSET_TINYSAX_LEGACY) keeps text byte for byte, delivers a section as
// its three pieces, accepts no comments and can decode "data:;base64,"
// attribute values straight into files. Each build has its own namespace;
// no program links both. Both decode the five named entities and numeric
// character references (as UTF-8).
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "IStream.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <string>

#ifdef FOLIOSET_TINYSAX_LEGACY
#define FOLIOSET_TINYSAX_NAMESPACE legacysax
#else
#define FOLIOSET_TINYSAX_NAMESPACE interchangesax
#endif

namespace FOLIOSET_TINYSAX_NAMESPACE {

// Receives what the parser reads. A negative result of StartElement,
// EndElement or NodeBody ends the parse with that result. The two arrays
// hold one entry per attribute in document order and are emptied after
// StartElement returns.
class ITinySAXNotifier
{
public:
    virtual ~ITinySAXNotifier() {}
    virtual HRESULT StartElement(const CAtlStringA& path, const CAtlStringA& name,
                                 CAtlArray<CAtlStringA>& names,
                                 CAtlArray<CAtlStringA>& values) = 0;
    virtual HRESULT EndElement(const CAtlStringA& path, const CAtlStringA& name) = 0;
    virtual HRESULT NodeBody(const CAtlStringA& path, const CAtlStringA& text) = 0;
#ifdef FOLIOSET_TINYSAX_LEGACY
    virtual HRESULT OutputRawText(const char* text) = 0;
    // True asks the parser to decode the attribute's base64 value into the
    // file the notifier names in target.
    virtual bool ShouldPutBase64IntoFile(const CAtlStringA& path, const CAtlStringA& element,
                                         const CAtlStringA& attribute,
                                         COrvelFilePath* target) = 0;
    // Called once the attribute list of an element that had a streamed
    // value is read, before StartElement; it may change the two arrays.
    virtual HRESULT HavePutBase64IntoFile(const COrvelFilePath& target, const CAtlStringA& path,
                                          const CAtlStringA& element,
                                          const CAtlStringA& attribute,
                                          CAtlArray<CAtlStringA>& names,
                                          CAtlArray<CAtlStringA>& values) = 0;
#else
    virtual HRESULT OutputRawText(const CAtlStringA& path, const char* text) = 0;
#endif
};

// True when the first length bytes of a value start a streamed base64 value.
bool IsBase64Block(int length, const char* text);

// Why a parse failed, for the converters' messages.
enum class ParseProblem { None, CutShort, BadMarkup, MismatchedTags, BadBase64, TooDeep, Refused };

class CTinySAXParser
{
public:
    // Elements open at once beyond this are refused: each level costs the
    // reader's own stack, and no real document nests anywhere near it.
    static constexpr unsigned kMaxDepth = 256;

    CTinySAXParser();

    // Reads the mandatory header and exactly one root element; nothing after
    // the root's end tag is read. Both pointers are borrowed for the call.
    HRESULT ParseFile(IStream* stream, ITinySAXNotifier* notifier);
    // What ended the last parse; None after a success.
    ParseProblem Problem() const { return m_problem; }
    // The problem in a few words ("elements nested too deeply"), empty for None.
    static const char* Describe(ParseProblem problem);

private:
    static constexpr ULONG kWindowSize = 5000;
    static constexpr ULONG kCarry = 10;

    // The byte at the position, or -1 when the data has ended (nothing is
    // consumed then). A zero byte is consumed and returned as 0.
    int ReadByte();
    unsigned GetNextChar();
    void PushChar();
    // Un-reads the bytes consumed since the counter stood at mark.
    void PushBackTo(unsigned long long mark);
    // Skips whitespace and returns the next byte without consuming it.
    unsigned EatWhitespace();
    unsigned GetEscapedCharUntil(char stop);
    // After "&": a decimal or hexadecimal character reference and its ';',
    // queued as UTF-8 bytes; false (bytes left consumed) for anything else.
    bool ReadCharacterReference();
    HRESULT Refused(HRESULT hr);

    HRESULT ReadHeader();
    HRESULT ReadNode();
    HRESULT ReadSubNodes();
    HRESULT ReadAttributes(const CAtlStringA& element, CAtlArray<CAtlStringA>& names,
                           CAtlArray<CAtlStringA>& values);
    HRESULT ReadNodeOrAttributeName(std::string& name);
    HRESULT ReadQuotedAttributeValue(const CAtlStringA& element, const CAtlStringA& attribute,
                                     std::string& value, bool& streamed);
    void ReadNodeBody(std::string& text);
    HRESULT ReadCDATABlock();
#ifdef FOLIOSET_TINYSAX_LEGACY
    HRESULT StreamBase64ToFile(const COrvelFilePath& target, char quote);
#else
    HRESULT ReadCommentBlock();
#endif
    // Consumes the bytes of expected; false at the first difference.
    bool Expect(const char* expected);

    std::string m_path;
    unsigned m_depth = 0;
    ParseProblem m_problem = ParseProblem::None;
    // The bytes of a decoded character reference not yet handed out.
    unsigned char m_pending[4] = {0, 0, 0, 0};
    int m_pendingCount = 0;
    int m_pendingNext = 0;
    unsigned char m_window[kWindowSize];
    ULONG m_position = 0;
    ULONG m_filled = 0;
    unsigned long long m_consumed = 0;
    IStream* m_stream = nullptr;
    ITinySAXNotifier* m_notifier = nullptr;
#ifdef FOLIOSET_TINYSAX_LEGACY
    COrvelFilePath m_base64Target;
#endif
};

} // namespace FOLIOSET_TINYSAX_NAMESPACE
