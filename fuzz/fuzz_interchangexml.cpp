// The interchange converter's content file as a document brings it: the
// bytes, plain or stored as one zlib stream, are opened through the stream
// factory and read element by element into a notifier that checks the
// nesting it is told. Nothing outside the run's folder and the user's
// temporary folder may be opened, and no inflated copy may be left.
#include "ConverterFuzz.h"

#include "TinySAXParser.h"

#include <string>

namespace {

std::string Parent;

class NestingChecker : public FuzzSupport::NestingCheckedNotifier<interchangesax::ITinySAXNotifier>
{
public:
    HRESULT OutputRawText(const CAtlStringA&, const char* text) override
    {
        FuzzSupport::Check(text != nullptr, "raw text given");
        return S_OK;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Parent = FuzzSupport::MakeTempFolder("fuzz-interchangexml");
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
        CComPtr<ICompressedStream> stream = run.Open("input");
        NestingChecker checker;
        interchangesax::CTinySAXParser parser;
        const HRESULT result = parser.ParseFile(stream, &checker);
        if (SUCCEEDED(result))
            FuzzSupport::Check(checker.AllClosed(), "a finished parse closed every element");
    }
    FuzzSupport::CheckNoInflatedCopyLeft();
    return 0;
}
