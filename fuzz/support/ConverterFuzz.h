// What the converters' harnesses share: the input as a file that may be
// stored as one zlib stream, opened through the stream factory, read whole
// and checked against the input, then handed on from its start (the
// inflated copy must be gone once the stream is released); and the check
// of the element nesting their XML reader reports.
#pragma once

#include "FuzzSupport.h"

#include "AtlContainers.h"
#include "AtlString.h"
#include "StreamFactory.h"
#include "orvelfileutils.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace FuzzSupport {

// The user's temporary folder, where inflated copies are made.
inline std::string UserTempFolder()
{
    std::string folder(COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathStringA().GetString());
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Every input's files lie in a fresh "run" folder below the harness's own.
class CompressedInputRun
{
public:
    CompressedInputRun(const std::string& parent, const uint8_t* data, size_t size)
        : m_root(parent + "/run"), m_file(m_root + "/input")
    {
        RemoveTree(m_root);
        Check(::mkdir(m_root.c_str(), 0700) == 0, "cannot make the run folder");
        Check(WriteFile(m_file, data, size), "cannot write the input file");
        m_input.assign(data, data + size);
    }
    ~CompressedInputRun() { RemoveTree(m_root); }

    const std::string& Root() const { return m_root; }
    // What reading the input may open: the run's folder, the user's
    // temporary folder, and the user record that names the latter.
    std::vector<std::string> AllowedPaths() const
    {
        return {m_root + "/", UserTempFolder(), "/etc/passwd", "/etc/nsswitch.conf"};
    }
    COrvelFilePath File(const std::string& name) const
    {
        return COrvelFilePath(CAtlString((m_root + "/" + name).c_str()));
    }

    // The stream on a file of the run; a plain file reads back as it is.
    CComPtr<ICompressedStream> Open(const std::string& name) const
    {
        CComPtr<ICompressedStream> stream =
            CStreamFactory::CreateReadableCompressedStreamOnFile(File(name));
        Check(stream != nullptr, "an existing file gives a stream");
        std::vector<uint8_t> bytes;
        uint8_t block[4096];
        ULONG got = 0;
        do {
            got = 0;
            Check(SUCCEEDED(stream->Read(block, sizeof block, &got)), "reading answers success");
            bytes.insert(bytes.end(), block, block + got);
        } while (got == sizeof block);
        STATSTG record;
        std::memset(&record, 0, sizeof record);
        Check(SUCCEEDED(stream->Stat(&record, STATFLAG_NONAME)) && record.cbSize.QuadPart == bytes.size(),
              "the size is what was read");
        if (name == "input" && !stream->IsCompressedFile())
            Check(bytes == m_input, "a plain file reads as it is");
        LARGE_INTEGER start;
        start.QuadPart = 0;
        Check(SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)), "back to the start");
        return stream;
    }

private:
    std::string m_root;
    std::string m_file;
    std::vector<uint8_t> m_input;
};

// No inflated copy may outlive its stream.
inline void CheckNoInflatedCopyLeft()
{
    for (const std::string& path : ListTree(UserTempFolder()))
        Check(path.find(".expand") == std::string::npos, "the inflated copy is removed");
}

// Every path the reader gives names the elements open around the call, and
// every end closes the element opened last.
class ElementNesting
{
public:
    void Start(const CAtlStringA& path, const CAtlStringA& name, size_t names, size_t values)
    {
        CheckPath(path);
        // An empty name is read as such; 200 bytes or more fail the parse.
        Check(name.GetLength() < 200, "a name of at most 199 bytes");
        Check(names == values, "a value for every attribute");
        m_open.push_back(std::string(name.GetString(), static_cast<size_t>(name.GetLength())));
    }
    void End(const CAtlStringA& path, const CAtlStringA& name)
    {
        Check(!m_open.empty() && m_open.back() == name.GetString(), "the element ended is the one open");
        m_open.pop_back();
        CheckPath(path);
    }
    void Body(const CAtlStringA& path) const
    {
        Check(!m_open.empty(), "text inside an element");
        CheckPath(path);
    }
    bool AllClosed() const { return m_open.empty(); }

private:
    void CheckPath(const CAtlStringA& path) const
    {
        std::string expected;
        for (const std::string& name : m_open)
            expected += "/" + name;
        Check(expected == path.GetString(), "the path names the open elements");
    }

    std::vector<std::string> m_open;
};

// A notifier of either build of the XML reader whose element and text calls
// check the nesting; each harness adds the calls of its own build.
template <class Notifier>
class NestingCheckedNotifier : public Notifier
{
public:
    HRESULT StartElement(const CAtlStringA& path, const CAtlStringA& name,
                         CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values) override
    {
        m_nesting.Start(path, name, names.GetCount(), values.GetCount());
        return S_OK;
    }
    HRESULT EndElement(const CAtlStringA& path, const CAtlStringA& name) override
    {
        m_nesting.End(path, name);
        return S_OK;
    }
    HRESULT NodeBody(const CAtlStringA& path, const CAtlStringA&) override
    {
        m_nesting.Body(path);
        return S_OK;
    }
    bool AllClosed() const { return m_nesting.AllClosed(); }

private:
    ElementNesting m_nesting;
};

} // namespace FuzzSupport
