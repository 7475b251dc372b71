// An old lesson file as the legacy converter meets it: UTF-16 text is first
// rewritten as UTF-8, then the file, plain or stored as one zlib stream, is
// read element by element in the legacy form with base64 values streamed
// into files of the run. Every file the reader says it has written must
// exist, every path must name the open elements, and nothing outside the
// run's folder and the user's temporary folder may be opened.
#include "ConverterFuzz.h"

#include "CVersion95Utility.h"
#include "TinySAXParser.h"

#include <cstdio>
#include <string>

namespace {

std::string Parent;

class StreamingChecker : public FuzzSupport::NestingCheckedNotifier<legacysax::ITinySAXNotifier>
{
public:
    explicit StreamingChecker(const FuzzSupport::CompressedInputRun& run) : m_run(run) {}

    HRESULT OutputRawText(const char* text) override
    {
        FuzzSupport::Check(text != nullptr, "raw text given");
        return S_OK;
    }
    bool ShouldPutBase64IntoFile(const CAtlStringA&, const CAtlStringA&, const CAtlStringA&,
                                 COrvelFilePath* target) override
    {
        // Some values go to files and some stay text, so both roads are taken.
        if (++m_asked % 3 == 0)
            return false;
        char name[32];
        std::snprintf(name, sizeof name, "media%d.bin", m_asked);
        *target = m_run.File(name);
        return true;
    }
    HRESULT HavePutBase64IntoFile(const COrvelFilePath& target, const CAtlStringA&,
                                  const CAtlStringA&, const CAtlStringA&,
                                  CAtlArray<CAtlStringA>& names,
                                  CAtlArray<CAtlStringA>& values) override
    {
        FuzzSupport::Check(target.FileExists(), "a streamed value is in its file");
        FuzzSupport::Check(names.GetCount() == values.GetCount(), "a value for every attribute");
        return S_OK;
    }

private:
    const FuzzSupport::CompressedInputRun& m_run;
    int m_asked = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Parent = FuzzSupport::MakeTempFolder("fuzz-legacylesson");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A zlib stream inflates at most about a thousandfold.
    if (size > (64u << 10))
        return 0;
    FuzzSupport::CompressedInputRun run(Parent, data, size);
    {
        FuzzSupport::OutsideAccessWatch watch(run.AllowedPaths());
        std::string lesson = "input";
        if (CVersion95Utility::IsUTF16File(run.File("input"))) {
            COrvelFilePath converted = run.File("utf8.qvk");
            CVersion95Utility::ConvertUnicodeXMLFileToUTF8(run.File("input"), converted);
            // No text gives no file, which the conversion reports as a lesson
            // it cannot open.
            if (!converted.FileExists())
                return 0;
            lesson = "utf8.qvk";
        }
        CComPtr<ICompressedStream> stream = run.Open(lesson);
        StreamingChecker checker(run);
        legacysax::CTinySAXParser parser;
        const HRESULT result = parser.ParseFile(stream, &checker);
        if (SUCCEEDED(result))
            FuzzSupport::Check(checker.AllClosed(), "a finished parse closed every element");
    }
    FuzzSupport::CheckNoInflatedCopyLeft();
    return 0;
}
