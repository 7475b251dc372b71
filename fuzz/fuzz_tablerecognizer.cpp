// Hand-drawn table strokes as ink objects of a page file hand them over: the
// bytes are read as strokes, one a line, each point "x,y" and the points
// apart by blanks. Every stroke is given to the table recognizer, which is
// then asked for the outline and the table. A table it answers must be one
// block of at least one cell; nothing may be opened outside the temporary
// folder.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "IAnnotation4Table.h"
#include "annotationhelper.h"
#include "tablerecognize.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string temporary;

CAtlArray<tagPenPointF> ReadStroke(const std::string& line)
{
    CAtlArray<tagPenPointF> stroke;
    std::istringstream words(line);
    std::string word;
    while (words >> word && stroke.GetCount() < 2000) {
        const size_t comma = word.find(',');
        if (comma == std::string::npos)
            continue;
        const float x = std::strtof(word.substr(0, comma).c_str(), nullptr);
        const float y = std::strtof(word.substr(comma + 1).c_str(), nullptr);
        stroke.Add(tagPenPointF{x, y, true, -1});
    }
    return stroke;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    temporary = FuzzSupport::MakeTempFolder("fuzz-tablerecognizer");
    setenv("TMPDIR", temporary.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    CTableRecognizer recognizer(nullptr);
    std::string line;
    for (int strokes = 0; std::getline(text, line) && strokes < 200; ++strokes)
        recognizer.AddLine(ReadStroke(line));
    recognizer.IsIntersectWithOutline(0, 0, 100, 2);
    CComPtr<IAnnotation4Base> table = recognizer.Recognize();
    if (!table)
        return 0;
    CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> grid(table.p);
    FuzzSupport::Check(grid != nullptr, "a recognised table has no table interface");
    if (grid) {
        FuzzSupport::Check(grid->GetCellCount() > 0, "a recognised table has no cell");
        FuzzSupport::Check(grid->IsCellUnited(), "a recognised table falls apart");
    }
    return 0;
}
