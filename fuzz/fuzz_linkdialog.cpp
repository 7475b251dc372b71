// An object's link as read from a lesson document: the input is the link
// text (UTF-8). The link dialog opens on it, every tab is asked for its link
// and text, and OK is pressed; message boxes answer silently.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "FoliosetDocument.h"
#include "LinkDialogPrompts.h"
#include "OVAttachmentTab.h"
#include "OVFileBrowseTab.h"
#include "OVLinkDialog.h"
#include "OVPageTab.h"
#include "OVWebTab.h"
#include "orvelfileutils.h"

#include <QString>

#include <string>

namespace {

class SilentPrompts : public LinkDialogPrompts
{
public:
    void warning(const QString&) override {}
    void critical(QWidget*, const QString&) override {}
    QStringList chooseFiles(QWidget*, const QString&, const QString&) override { return QStringList(); }
};

SilentPrompts prompts;
boost::shared_ptr<CFoliosetDocument> document;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    const std::string temporary = FuzzSupport::MakeTempFolder("fuzz-linkdialog");
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temporary.c_str())));
    LinkDialogPrompts::setForTesting(&prompts);
    document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    FuzzSupport::Check(document && SUCCEEDED(document->InitializeNewEmptyFolioset()), "no document for the dialog");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CAtlString link(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    OVLinkDialog dialog(link, document, int(size & 1), false);
    for (Panel* tab : std::initializer_list<Panel*>{dialog.webTab(), dialog.pageTab(), dialog.fileTab(),
                                                    dialog.attachmentTab()}) {
        tab->getFinalHREF();
        tab->getTextToDisplay();
    }
    dialog.onOkClicked();
    COrvelFilePath path;
    dialog.NeedToAddFileToAttachments(path);
    return 0;
}
