// Reading one page file into its objects: a page of 5,000 groups nested
// each in the next, against a flat page of as many objects (the reference).
// Nesting should cost little more than the objects themselves.
// Opening a lesson whose manifest lists 100,000 pages in one group (it holds
// one page file; the rest stand in as empty pages up to the page limit),
// against one listing 1,000, per listed page: the open should be linear.
#include "BenchHarness.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <QDir>
#include <QGuiApplication>

#include "FoliosetDocument.h"
#include "GeneratedPageText.h"
#include "IPageListModel.h"
#include "TemplateInfo.h"
#include "orvelfileutils.h"
#include "ziphelper.h"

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

// A lesson file listing pages page0.svg ... in its page list and in its one
// group; only page0.svg is in it.
std::string Lesson(const std::string& scratch, int listed)
{
    const std::string folder = scratch + "/lesson" + std::to_string(listed);
    QDir().mkpath(QString::fromStdString(folder));
    Write(folder, "page0.svg", Page(Repeat(Shape(), 10)));
    std::string entries;
    for (int i = 0; i < listed; ++i)
        entries += "<file href=\"page" + std::to_string(i) + ".svg\"/>";
    Write(folder, "imsmanifest.xml",
          "<?xml version=\"1.0\"?><manifest><organizations><organization id=\"pagegroups\"><item "
          "identifierref=\"group0\"><title>All</title></item></organization></organizations><resources>"
          "<resource identifier=\"group0\">" +
              entries + "</resource><resource identifier=\"pages\">" + entries + "</resource></resources></manifest>");
    const std::string lesson = folder + ".folioset";
    CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(folder.c_str())),
                                COrvelFilePath(CAtlString(lesson.c_str())));
    return lesson;
}

// The seconds the lesson took to open; pages gets how many pages it opened with.
double Open(const std::string& lesson, size_t& pages)
{
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    HRESULT opened = E_FAIL;
    const double seconds = Bench::Seconds(
        [&] { opened = document->OpenFile(COrvelFilePath(CAtlString(lesson.c_str())), nullptr, false); });
    CAtlArray<PAGE_ID> ids;
    if (SUCCEEDED(opened))
        document->GetPageListModel()->GetPageIDs(ids);
    pages = ids.GetCount();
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

    const int many = 100000, few = 1000;
    const std::string listing = "lesson open: 100,000 listed pages in a group, against 1,000 (per listed page)";
    Bench::Goal(listing, "<= 1x (linear)");
    const std::string large = Lesson(scratch, many), small = Lesson(scratch, few);
    size_t largePages = 0, smallPages = 0;
    if (Bench::CompareTimed(
            listing, std::max(1, rounds / 3),
            [&] { return Open(large, largePages) / many; }, [&] { return Open(small, smallPages) / few; }, 1.0,
            "us")) {
        Bench::Check(largePages == CFoliosetDocument::kMostPages, "the large lesson opens with the page limit");
        Bench::Check(smallPages == size_t(few), "the small lesson opens with every page listed");
    }
    return Bench::Finish();
}
