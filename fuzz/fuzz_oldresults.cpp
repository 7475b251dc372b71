// A page file of the older form as a received document holds it: the input
// is the page's SVG, whose results panel enters students into the page's
// assessment. Nothing may be opened outside the temporary folder.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "FoliosetDocument.h"
#include "IDataController.h"
#include "IFoliosetAssessmentXml.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "orvelfileutils.h"
#include "stringbuffer.h"

#include <QDir>
#include <QString>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;
boost::shared_ptr<CFoliosetDocument> document;
int run = 0;

CAtlString Wide(const std::string& text)
{
    return CAtlString(text.c_str());
}

// One assessment whose question belongs to the document's first page,
// "page0.svg", which the seeds' panels name.
const char16_t kGradebook[] = u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'>"
                              u"<tallix:assessment xml:id='assessment.1'><tallix:questions>"
                              u"<tallix:question xml:id='q1' tallix:resourceid='urn:folioset:page-1'/>"
                              u"</tallix:questions><tallix:submissions xml:id='submissions.assessment.1'/>"
                              u"</tallix:assessment></tallix:gradebook>";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    temporary = FuzzSupport::MakeTempFolder("fuzz-oldresults");
    setenv("TMPDIR", temporary.c_str(), 1);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Wide(temporary)));
    document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    const bool made = document && SUCCEEDED(document->InitializeNewEmptyFolioset());
    FuzzSupport::Check(made, "no document to translate results into");
    FuzzSupport::Check(
        document->GetPageListModel()->GetPageModel(document->GetPageListModel()->GetIDFromIndex(0))->setNewPageGuid(
            L"page-1"),
        "the new page refused its GUID");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = temporary + "/run" + std::to_string(++run);
    const std::string page = folder + "/page0.svg";
    {
        FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
        document->GetAssessmentStore()->initializePreviouslyRunAssessmentDataFromString(
            Tallix::StringBuffer(Tallix::U16(kGradebook)));
        if (QDir().mkpath(QString::fromStdString(folder)) && FuzzSupport::WriteFile(page, data, size))
            document->GetXml()->translateOldResult(document.get(), L"assessment.1", Wide(page), nullptr);
    }
    FuzzSupport::RemoveTree(folder);
    return 0;
}
