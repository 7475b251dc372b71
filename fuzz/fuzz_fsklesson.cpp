// A compound-file lesson as the legacy converter reads it, over an
// in-memory storage made from the input: the input is cut at every "|~|"
// into the streams "ORVELFOLIOSET" and "PAGELISTINFO", then four streams
// per page storage "P0", "P1", ... ("PAGEINFO", "PAGEINFO2", "FGANN",
// "BGANN"); a piece that is just "-" leaves its stream out. The conversion
// must end with 0 or a failure code, a failure must leave no lesson file,
// a lesson file must be XML with the root "qvk", and every storage and
// stream must be released.
#include "FuzzSupport.h"

#include "CFSKdoc.h"
#include "FskMessages.h"
#include "MemoryStorage.h"

#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string Parent;

class MemoryReader : public CFSKdoc
{
public:
    explicit MemoryReader(memstg::CMemoryStorage* file) : m_file(file) {}

protected:
    HRESULT StorageIsFile(const wchar_t*) override { return S_OK; }
    HRESULT StorageOpen(const wchar_t*, DWORD, IStorage** out) override
    {
        m_file->AddRef();
        *out = m_file;
        return S_OK;
    }
    HRESULT StorageCreateScratch(DWORD, IStorage** out) override
    {
        *out = new memstg::CMemoryStorage;
        return S_OK;
    }

private:
    memstg::CMemoryStorage* m_file;
};

std::vector<std::string> Pieces(const std::string& input)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = input.find("|~|", start);
        pieces.push_back(input.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 3;
    }
}

void Put(memstg::CMemoryStorage& storage, const wchar_t* name, const std::string& piece)
{
    if (piece != "-")
        storage.streams[name] = memstg::Bytes(piece.begin(), piece.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Parent = FuzzSupport::MakeTempFolder("fuzz-fsklesson");
    SetFskMessageOutput(std::fopen("/dev/null", "w"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (256u << 10))
        return 0;
    const std::vector<std::string> pieces =
        Pieces(std::string(reinterpret_cast<const char*>(data), size));
    const std::string source = Parent + "/lesson.fsk";
    const std::string target = Parent + "/lesson.qvk";
    FuzzSupport::Check(FuzzSupport::WriteFile(source, reinterpret_cast<const uint8_t*>("fsk"), 3),
                       "cannot write the source");
    std::remove(target.c_str());
    {
        CComPtr<memstg::CMemoryStorage> file;
        file.Attach(new memstg::CMemoryStorage);
        Put(*file, L"ORVELFOLIOSET", pieces[0]);
        if (pieces.size() > 1)
            Put(*file, L"PAGELISTINFO", pieces[1]);
        const wchar_t* pageStreams[] = {L"PAGEINFO", L"PAGEINFO2", L"FGANN", L"BGANN"};
        for (std::size_t i = 2; i < pieces.size(); ++i) {
            const std::size_t page = (i - 2) / 4;
            memstg::CMemoryStorage& storage = file->Sub(L"P" + std::to_wstring(page));
            Put(storage, pageStreams[(i - 2) % 4], pieces[i]);
        }
        HRESULT result = E_FAIL;
        {
            MemoryReader reader(file);
            result = reader.ConvertFSKToQVK(COrvelFilePath(CAtlString(source.c_str())),
                                            COrvelFilePath(CAtlString(target.c_str())));
        }
        FuzzSupport::Check(result == S_OK || FAILED(result), "0 or a failure code");
        struct stat info;
        const bool written = ::stat(target.c_str(), &info) == 0;
        if (FAILED(result)) {
            FuzzSupport::Check(!written, "a failed conversion leaves no lesson");
        } else {
            FuzzSupport::Check(written, "a converted lesson is written");
            TiXmlDocument lesson(target.c_str());
            FuzzSupport::Check(lesson.LoadFile(), "the lesson is XML");
            FuzzSupport::Check(lesson.RootElement() &&
                                   std::string(lesson.RootElement()->Value()) == "qvk",
                               "the lesson's root is qvk");
        }
    }
    FuzzSupport::Check(memstg::OpenElements() == 0, "every storage is released");
    return 0;
}
