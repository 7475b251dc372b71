// Test helpers shared by the tests of both builds of the XML reader: a
// stream over bytes in memory and a notifier that writes what it is told
// into one line of text.
#pragma once

#include "TinySAXParser.h"

#include <string>

namespace saxtest {

using namespace FOLIOSET_TINYSAX_NAMESPACE;

// Serves its own copy of the bytes from front to back. Apart from Read, the IStream methods come
// from CStreamUnknown.
class CBytesStream : public CStreamUnknown<IStream>
{
public:
    explicit CBytesStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    // A short read still answers S_OK, so the reader can learn of the end only from the number of
    // bytes read. Eight bytes asked for four at a time give 4, 4 and 0; the third read sets
    // m_ended, and a fourth would be counted in readsAfterEnd.
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (m_ended)
            ++readsAfterEnd;
        // m_offset grows only by what was copied, so it never passes the size and the subtraction
        // cannot wrap.
        const size_t left = m_bytes.size() - m_offset;
        const size_t n = count < left ? count : left;
        m_bytes.copy(static_cast<char*>(buffer), n, m_offset);
        m_offset += n;
        if (n < count)
            m_ended = true;
        if (read)
            *read = static_cast<ULONG>(n);
        return S_OK;
    }

    int readsAfterEnd = 0;

private:
    std::string m_bytes;
    size_t m_offset = 0;
    bool m_ended = false;
};

// Takes the length from the string instead of looking for a terminator, so zero bytes inside the
// text survive.
inline std::string Narrow(const CAtlStringA& text)
{
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Logs S(path,name,n=v;...) E(path,name) B(path,text) R(text) entries;
// failAt makes the call whose entry starts with that letter answer E_ABORT.
class CRecordingNotifier : public ITinySAXNotifier
{
public:
    // Pairs names and values by index, so values must be at least as long as names. Two attributes
    // give S(path,name,a=1,b=2). The entry is logged before the answer is chosen, so a call made
    // to fail shows in the log too.
    HRESULT StartElement(const CAtlStringA& path, const CAtlStringA& name,
                         CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values) override
    {
        log += "S(" + Narrow(path) + "," + Narrow(name);
        for (size_t i = 0; i < names.GetCount(); ++i)
            log += "," + Narrow(names[i]) + "=" + Narrow(values[i]);
        log += ")";
        return Answer('S');
    }
    HRESULT EndElement(const CAtlStringA& path, const CAtlStringA& name) override
    {
        log += "E(" + Narrow(path) + "," + Narrow(name) + ")";
        return Answer('E');
    }
    HRESULT NodeBody(const CAtlStringA& path, const CAtlStringA& text) override
    {
        log += "B(" + Narrow(path) + "," + Narrow(text) + ")";
        return Answer('B');
    }
#ifdef FOLIOSET_TINYSAX_LEGACY
    // Answers S_OK whatever failAt holds; the same goes for the other build's version.
    HRESULT OutputRawText(const char* text) override
    {
        log += std::string("R(") + text + ")";
        return S_OK;
    }
    // Logs the question even when the answer is no, so tests can see which attributes were asked
    // about.
    bool ShouldPutBase64IntoFile(const CAtlStringA& path, const CAtlStringA& element,
                                 const CAtlStringA& attribute, COrvelFilePath* target) override
    {
        log += "?(" + Narrow(path) + "," + Narrow(element) + "," + Narrow(attribute) + ")";
        if (base64Target.IsEmptyPath())
            return false;
        *target = base64Target;
        return true;
    }
    // Adds to both arrays together to keep them in step, as StartElement indexes them in parallel.
    HRESULT HavePutBase64IntoFile(const COrvelFilePath&, const CAtlStringA& path,
                                  const CAtlStringA& element, const CAtlStringA& attribute,
                                  CAtlArray<CAtlStringA>& names,
                                  CAtlArray<CAtlStringA>& values) override
    {
        log += "F(" + Narrow(path) + "," + Narrow(element) + "," + Narrow(attribute) + ")";
        if (addOnStreamed) {
            names.Add(CAtlStringA("src"));
            values.Add(CAtlStringA("file"));
        }
        return S_OK;
    }
    COrvelFilePath base64Target; // empty: every value is read as text
    bool addOnStreamed = false;
#else
    HRESULT OutputRawText(const CAtlStringA& path, const char* text) override
    {
        log += "R(" + Narrow(path) + "," + text + ")";
        return S_OK;
    }
#endif

    std::string log;
    // Zero matches no entry letter, so by default no call fails.
    char failAt = 0;

private:
    // S_FALSE is a success code other than S_OK, so a caller that compares with S_OK behaves
    // differently from one that uses FAILED.
    HRESULT Answer(char kind) const { return kind == failAt ? E_ABORT : S_FALSE; }
};

inline HRESULT Parse(const std::string& document, CRecordingNotifier& notifier,
                     int* readsAfterEnd = nullptr)
{
    CBytesStream* stream = new CBytesStream(document);
    CTinySAXParser parser;
    const HRESULT hr = parser.ParseFile(stream, &notifier);
    // The count must be copied before Release, which may destroy the stream.
    if (readsAfterEnd)
        *readsAfterEnd = stream->readsAfterEnd;
    stream->Release();
    return hr;
}

} // namespace saxtest
