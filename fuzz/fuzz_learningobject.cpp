// A learning object's manifest as its package brings it: the start pages a
// click on the object opens, read from the manifest beside two pages (so
// that the manifest decides), and its title. The reading ends on any input;
// every page it names lies in the package's folder; nothing outside the
// temporary folder is opened.
#include "FuzzSupport.h"

#include "AttachmentsController.h"
#include "TempFileManager.h"
#include "orvelfileutils.h"
#include "ziphelper.h"

#include <QDir>
#include <QString>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;
int run = 0;

CAtlString Wide(const std::string& text)
{
    return CAtlString(QString::fromStdString(text).toStdWString().c_str());
}

std::string Narrow(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength()).toStdString();
}

void CheckInside(const CAtlArray<CAtlString>& uris, const std::string& folder)
{
    const std::string prefix = "file://" + folder + "/";
    for (size_t i = 0; i < uris.GetCount(); ++i) {
        const std::string uri = Narrow(uris[i]);
        FuzzSupport::Check(uri.compare(0, prefix.size(), prefix) == 0, "a start page outside the package's folder");
        const std::string relative = "/" + uri.substr(prefix.size()) + "/";
        FuzzSupport::Check(relative.find("/../") == std::string::npos, "a start page that climbs out of the package");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    temporary = FuzzSupport::MakeTempFolder("fuzz-learningobject");
    setenv("TMPDIR", temporary.c_str(), 1);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Wide(temporary)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = temporary + "/run" + std::to_string(++run);
    const std::string package = folder + "/package";
    QDir().mkpath(QString::fromStdString(package));
    {
        FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
        const uint8_t page[] = "<html/>";
        if (FuzzSupport::WriteFile(package + "/imsmanifest.xml", data, size) &&
            FuzzSupport::WriteFile(package + "/one.html", page, sizeof page - 1) &&
            FuzzSupport::WriteFile(package + "/two.html", page, sizeof page - 1)) {
            CTempFileManager manager(nullptr, boost::shared_ptr<CAttachmentsController>(),
                                     COrvelDirectoryPath(Wide(folder + "/work")), COrvelFilePath(), COrvelFilePath(),
                                     COrvelDirectoryPath());
            CAtlArray<CAtlString> uris;
            manager.GetLearningObjectUrisFromFolder(COrvelDirectoryPath(Wide(package)), uris);
            CheckInside(uris, package);
            const COrvelFilePath zip(Wide(folder + "/package.zip"));
            if (CZipHelper::ZipFolderToFile(COrvelDirectoryPath(Wide(package)), zip)) {
                CAtlString title;
                manager.IsLearningObject(zip, title);
            }
        }
    }
    FuzzSupport::RemoveTree(folder);
    return 0;
}
