// Reading one page file into its objects: a page of 5,000 groups nested
// each in the next, against a flat page of as many objects (the reference).
// Nesting should cost little more than the objects themselves.
#include "BenchHarness.h"

#include <fstream>
#include <string>

#include <QGuiApplication>

#include "GeneratedPageText.h"
#include "TemplateInfo.h"
#include "orvelfileutils.h"

using namespace GeneratedPageText;

namespace {

const size_t kObjects = 5000;

std::string Write(const std::string& folder, const char* name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The seconds the page took to read; objects gets how many it holds at its top.
double Read(const std::string& path, size_t& objects)
{
    CTemplateInfo page(nullptr);
    HRESULT read = E_FAIL;
    const double seconds =
        Bench::Seconds([&] { read = page.ReadPageFromSVGFile(COrvelFilePath(CAtlString(path.c_str())), false); });
    objects = SUCCEEDED(read) ? page.m_Annotations.GetCount() : 0;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const int rounds = Bench::Rounds(argc, argv, 9);
    const std::string scratch = argc > 2 ? argv[2] : "/tmp";
    const std::string nested = Write(scratch, "nested.svg", Page(Nested(kObjects - 1)));
    const std::string flat = Write(scratch, "flat.svg", Page(Repeat(Shape(), kObjects)));

    const std::string name = "page: 5,000 nested groups, against as many objects side by side";
    Bench::Goal(name, "< 2x");
    size_t nestedTop = 0, flatTop = 0;
    if (Bench::CompareTimed(
            name, rounds, [&] { return Read(nested, nestedTop); }, [&] { return Read(flat, flatTop); })) {
        Bench::Check(nestedTop == 1, "the nested page reads as one group");
        Bench::Check(flatTop == kObjects, "the flat page reads all its objects");
    }
    return Bench::Finish();
}
