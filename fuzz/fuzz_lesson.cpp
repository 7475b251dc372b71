// A whole lesson as it comes from outside: the first byte chooses the form,
// even for a lesson file (the rest is the container, opened as the program
// opens a file), odd for an unpacked lesson folder (the rest is its files,
// read where a container unpacks). A lesson that opens must save, and the
// saved file must open again with as many pages and groups; nothing outside
// the temporary folder (and the fonts) may be opened, whatever it names.
// No previews are drawn.
#include "FuzzSupport.h"
#include "LessonFolderForm.h"
#include "LessonFuzz.h"
#include "SaveProblems.h"

#include "FoliosetDocument.h"
#include "IGroupListModel.h"
#include "IPageListModel.h"
#include "RecoveryPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <string>

namespace {

std::string temporary;

CAtlString Atl(const std::string& text)
{
    return CAtlString(QString::fromStdString(text).toStdWString().c_str());
}

std::string Utf8(const COrvelDirectoryPath& folder)
{
    return QString::fromWCharArray(folder.GetDirectoryPathString().GetString()).toStdString();
}

boost::shared_ptr<CFoliosetDocument> NewDocument()
{
    return CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
}

HRESULT OpenFolder(CFoliosetDocument& document, const uint8_t* data, size_t size)
{
    const COrvelDirectoryPath folder = document.GetWorkingDirectory();
    const std::string root = Utf8(folder);
    const LessonFolderForm::Files files = LessonFolderForm::Split(reinterpret_cast<const char*>(data), size);
    for (const auto& file : files) {
        const std::string path = root + "/" + file.first;
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        FuzzSupport::WriteFile(path, reinterpret_cast<const uint8_t*>(file.second.data()), file.second.size());
    }
    return document.ProcessUnzippedFolder(folder, nullptr, nullptr);
}

struct Shape {
    unsigned pages;
    unsigned groups;
};

Shape ShapeOf(CFoliosetDocument& document)
{
    return {document.GetPageListModel()->GetNumberOfPages(), document.GetGroupListModel()->GetGroupCount()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartLessonHarness("fuzz-lesson");
    // Drawing a page is not what this harness tries, and a preview per save
    // would cost a good share of every input's time.
    CRecoveryPreview::SetDrawing(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (256u << 10))
        return 0;
    FuzzSupport::ForgetSaveProblems forget;
    const std::string input = temporary + "/input.folioset";
    const std::string saved = temporary + "/saved.folioset";
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    Shape shape{0, 0};
    bool opened = false;
    {
        boost::shared_ptr<CFoliosetDocument> document = NewDocument();
        FuzzSupport::Check(document != nullptr, "no document");
        HRESULT hr;
        if (data[0] % 2 == 0) {
            FuzzSupport::WriteFile(input, data + 1, size - 1);
            hr = document->OpenFile(COrvelFilePath(Atl(input)), nullptr, false);
        } else {
            hr = OpenFolder(*document, data + 1, size - 1);
        }
        if (SUCCEEDED(hr)) {
            opened = true;
            shape = ShapeOf(*document);
            FuzzSupport::Check(
                document->SaveToFoliosetFile(COrvelFilePath(Atl(saved)), nullptr, true, false) == S_OK,
                "a lesson that opened could not be saved");
        }
    }
    if (opened) {
        boost::shared_ptr<CFoliosetDocument> again = NewDocument();
        FuzzSupport::Check(again->OpenFile(COrvelFilePath(Atl(saved)), nullptr, false) == S_OK,
                           "a saved lesson does not open again");
        const Shape reopened = ShapeOf(*again);
        FuzzSupport::Check(reopened.pages == shape.pages, "the saved lesson has another number of pages");
        FuzzSupport::Check(reopened.groups == shape.groups, "the saved lesson has another number of groups");
    }
    FuzzSupport::RemoveTree(input);
    FuzzSupport::RemoveTree(saved);
    return 0;
}
