// The interchange importer on a package whose content file is the input,
// beside one small picture: the import must end with a result, a success
// must leave the lesson behind, and nothing outside the harness's temporary
// folder (and the fonts) may be opened, whatever the content names.
#include "FuzzSupport.h"
#include "ObjectFuzz.h"

#include "ParseIWBFile.h"
#include "ziphelper.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <string>

namespace {

std::string temporary;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartObjectHarness("fuzz-interchangeimport");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (16u << 10))
        return 0;
    const std::string folder = temporary + "/package";
    const std::string package = temporary + "/lesson.iwb";
    const std::string lesson = temporary + "/lesson.folioset";
    FuzzSupport::RemoveTree(folder);
    QDir().mkpath(QString::fromStdString(folder));
    FuzzSupport::Check(FuzzSupport::WriteFile(folder + "/content.xml", data, size), "the content file is written");
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    picture.save(QString::fromStdString(folder + "/pic.png"), "PNG");
    FuzzSupport::Check(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(folder.c_str())),
                                                   COrvelFilePath(CAtlString(package.c_str()))),
                       "the package is made");
    int result = -1;
    {
        FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
        CParseIWBFile importer(COrvelFilePath(CAtlString(package.c_str())), COrvelFilePath(CAtlString(lesson.c_str())));
        result = importer.ParseZipFile();
    }
    FuzzSupport::Check(result != 0 || QFile::exists(QString::fromStdString(lesson)), "a success leaves the lesson");
    QFile::remove(QString::fromStdString(lesson));
    QFile::remove(QString::fromStdString(package));
    FuzzSupport::RemoveTree(folder);
    return 0;
}
