// The interchange exporter as a lesson brings it objects: the bytes are read
// as one page object (CreateAnnotationFromXMLText) onto the first page of a
// new lesson, the lesson is saved and exported as a package. The export must
// succeed, its content file must be well-formed XML, the package may hold
// only the content file and files inside its five media folders, and
// nothing outside the harness's temporary folder (and the fonts) may be
// opened, whatever the object's references name.
#include "FuzzSupport.h"
#include "ObjectFuzz.h"
#include "SaveProblems.h"

#include "CFSDocumentParent.h"
#include "ComPtr.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Base.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "NotePageModel.h"
#include "ParseFSFile.h"
#include "xmlannotation.h"
#include "ziphelper.h"

#include <QFile>
#include <QXmlStreamReader>

#include <string>

namespace {

std::string temporary;

bool InPackageFolders(const std::string& entry)
{
    if (entry == "content.xml")
        return true;
    if (entry.find("..") != std::string::npos)
        return false;
    for (const char* folder : {"images/", "videos/", "flash/", "audio/", "additional/"})
        if (entry.compare(0, std::string(folder).size(), folder) == 0 && entry.size() > std::string(folder).size())
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartObjectHarness("fuzz-interchangeexport");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (16u << 10))
        return 0;
    FuzzSupport::ForgetSaveProblems forget;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string lesson = temporary + "/lesson.folioset";
    const std::string package = temporary + "/lesson.iwb";
    const std::string unpacked = temporary + "/unpacked";
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    {
        CFSDocumentParent parent;
        boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(
            CAtlString(L"untitled"), &parent, COrvelDirectoryPath(), COrvelFilePath(), COrvelFilePath(), -1);
        if (!document || FAILED(document->InitializeNewEmptyFolioset()))
            return 0;
        IAnnotation4Base* made = nullptr;
        if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.c_str(), document->GetTempFileManager(),
                                                                     &made, false)) ||
            made == nullptr)
            return 0;
        CComPtr<IAnnotation4Base> object;
        object.Attach(made);
        const PAGE_ID page = document->GetGroupListModel()->GetAllGroups()->GetIDFromIndex(0);
        const boost::shared_ptr<INotePageController> controller =
            document->GetPageListController()->GetPageController(page);
        // An object the page refuses leaves nothing to export.
        if (FAILED(controller->AddToForeground(controller->AddToMasterList(object, true),
                                               CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1))))
            return 0;
        if (document->SaveToFoliosetFile(COrvelFilePath(CAtlString(lesson.c_str())), nullptr, false, false) != S_OK)
            return 0;
    }
    {
        ParseFSFile exporter;
        FuzzSupport::Check(exporter.Process(CAtlString(lesson.c_str()), CAtlString(package.c_str())) == S_OK,
                           "a saved lesson exports");
    }
    BYTE* content = nullptr;
    DWORD length = 0;
    FuzzSupport::Check(CZipHelper::UnzipToMemory(COrvelFilePath(CAtlString(package.c_str())),
                                                 CAtlString(L"content.xml"), content, length),
                       "the package holds its content file");
    QXmlStreamReader reader(QByteArray(reinterpret_cast<const char*>(content), static_cast<int>(length)));
    free(content);
    while (!reader.atEnd())
        reader.readNext();
    FuzzSupport::Check(!reader.hasError(), "the content file is well-formed");

    FuzzSupport::Check(CZipHelper::UnzipToFolder(COrvelFilePath(CAtlString(package.c_str())),
                                                 COrvelDirectoryPath(CAtlString(unpacked.c_str()))),
                       "the package unpacks");
    for (const std::string& entry : FuzzSupport::ListTree(unpacked))
        if (entry.back() != '/')
            FuzzSupport::Check(InPackageFolders(entry), "the package holds only its content file and media folders");
    FuzzSupport::RemoveTree(unpacked);
    QFile::remove(QString::fromStdString(lesson));
    QFile::remove(QString::fromStdString(package));
    return 0;
}
