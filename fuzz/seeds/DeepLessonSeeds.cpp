// Seeds of the page and lesson harnesses that reach the readers' depth and
// range limits: pages of thousands of nested groups and of nested elements
// the page does not know, a lesson folder and container holding such a
// page, a lesson whose manifest nests as deep, and a page whose pattern
// stands beyond the integer range.
#include "SeedCorpus.h"

#include "LessonFolderForm.h"

#include "orvelfileutils.h"
#include "ziphelper.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <string>

namespace {

using seeds::Write;

std::string Repeat(const std::string& part, size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

std::string Page(const std::string& layers)
{
    return "<?xml version=\"1.0\"?><svg width=\"800\" height=\"600\">" + layers + "</svg>";
}

std::string Foreground(const std::string& objects)
{
    return Page("<g class=\"foreground\">" + objects + "</g>");
}

CAtlString Atl(const std::string& text)
{
    return CAtlString(QString::fromStdString(text).toStdWString().c_str());
}

const char kShape[] = "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";

// Deep, yet read, written and read again within the harnesses' time for
// one input: the cost of nested groups grows faster than their number.
std::string DeepGroups()
{
    return Foreground(Repeat("<g class=\"group\">", 1000) + kShape + Repeat("</g>", 1000));
}

std::string DeepElements()
{
    return Foreground(Repeat("<q>", 15000) + kShape + Repeat("</q>", 15000));
}

const char kManifestHead[] = "<?xml version=\"1.0\"?><manifest><organizations/><resources><resource "
                             "identifier=\"pages\"><file href=\"page0.svg\"/></resource></resources>";

void WriteLessonForms(const std::string& name, const LessonFolderForm::Files& files)
{
    Write("fuzz_lesson", "folder-" + name, std::string(1, '\1') + LessonFolderForm::Join(files));
    const std::string work = seeds::Root() + "/.deep-lesson-work";
    QDir(QString::fromStdString(work)).removeRecursively();
    QDir().mkpath(QString::fromStdString(work + "/lesson"));
    for (const auto& file : files) {
        const std::string path = work + "/lesson/" + file.first;
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            continue;
        std::fwrite(file.second.data(), 1, file.second.size(), out);
        std::fclose(out);
    }
    const std::string lesson = work + "/lesson.folioset";
    if (CZipHelper::ZipFolderToFile(COrvelDirectoryPath(Atl(work + "/lesson")), COrvelFilePath(Atl(lesson))))
        Write("fuzz_lesson", "container-" + name, std::string(1, '\0') + seeds::ReadFile(lesson));
    QDir(QString::fromStdString(work)).removeRecursively();
}

void WriteDeepLessonSeeds()
{
    Write("fuzz_page", "deep-groups.svg", DeepGroups());
    Write("fuzz_page", "deep-elements.svg", DeepElements());
    // A pattern whose extent no int holds once stood for an undefined
    // conversion when the page was written.
    Write("fuzz_page", "pattern-beyond-int.svg",
          Page("<g class=\"protected\"><defs><pattern id=\"TopLeftPattern\"><rect x=\"0\" y=\"0\" width=\"3e9\" "
               "height=\"4e9\"/></pattern><pattern id=\"RepeatingPattern\"><polyline points=\"-3e38,-3e38 "
               "3e38,3e38\"/></pattern></defs></g>"));

    const std::string manifest = std::string(kManifestHead) + "</manifest>";
    WriteLessonForms("deep-groups", {{"imsmanifest.xml", manifest}, {"page0.svg", DeepGroups()}});
    WriteLessonForms("deep-elements", {{"imsmanifest.xml", manifest}, {"page0.svg", DeepElements()}});
    WriteLessonForms("deep-manifest",
                     {{"imsmanifest.xml", std::string(kManifestHead) + Repeat("<q>", 10000) + Repeat("</q>", 10000) +
                                              "</manifest>"},
                      {"page0.svg", Foreground(kShape)}});
}

const seeds::SeedWriter registration(&WriteDeepLessonSeeds);

} // namespace
