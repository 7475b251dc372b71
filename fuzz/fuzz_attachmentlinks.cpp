// The attachments tab opening what a received lesson document holds: the
// input becomes the text of a hyperlink's and a shortcut's link file, and of
// a drop of links onto the list. Questions answer no, messages are silent,
// and no opener can start.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "AttachmentsTableView.h"
#include "AttachmentsWnd.h"
#include "FoliosetDocument.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "IPublicAttachmentInfo.h"
#include "orvelfileutils.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMimeData>
#include <QString>

#include <string>

namespace {

boost::shared_ptr<CFoliosetDocument> document;
AttachmentsWnd* tab = nullptr;
tagATTACHMENT_ID hyperlink;
tagATTACHMENT_ID shortcut;
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// A program that could not start tells so through a pipe that the event
// loop watches, and is then deleted later: run the loop, as the program
// does, until the launches have given their descriptors back.
void letLaunchesEnd(int descriptorsAtRest)
{
    QElapsedTimer waited;
    waited.start();
    while (openDescriptors() > descriptorsAtRest && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FuzzSupport::Check(openDescriptors() <= descriptorsAtRest, "a launch that failed keeps its descriptors");
}

void overwrite(const tagATTACHMENT_ID& id, const QByteArray& text)
{
    boost::shared_ptr<IPublicAttachmentInfo> info;
    if (FAILED(document->GetAttachmentsModel()->GetAttachmentInfo(id, &info)) || !info)
        return;
    QFile file(QString::fromStdWString(std::wstring(info->GetRawFilePath().GetString())));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    const std::string temporary = FuzzSupport::MakeTempFolder("fuzz-attachmentlinks");
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temporary.c_str())));
    // Nothing may really be opened.
    qputenv("PATH", QByteArray(temporary.c_str()) + "/no-programs");
    AttachmentsTableView::setQuestion([](const QString&) { return false; });
    AttachmentsTableView::setLinkQuestion([](const QString&) { return false; });
    AttachmentsTableView::setMessage([](const QString&) {});
    document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    FuzzSupport::Check(document && SUCCEEDED(document->InitializeNewEmptyFolioset()), "no document for the tab");
    const std::string target = temporary + "/target.txt";
    QFile out(QString::fromStdString(target));
    FuzzSupport::Check(out.open(QIODevice::WriteOnly), "no shortcut target");
    out.close();
    boost::shared_ptr<IAttachmentsController> controller = document->GetAttachmentsController();
    hyperlink = controller->AddURL(CAtlString(L"Link"), CAtlString(L"http://example.org/"));
    CAtlArray<COrvelFilePath> one;
    one.Add(COrvelFilePath(CAtlString(target.c_str())));
    controller->AddThesePaths(one, true);
    CAtlArray<tagATTACHMENT_ID> ids;
    document->GetAttachmentsModel()->GetAttachmentIDs(ids);
    FuzzSupport::Check(ids.GetCount() == 2, "no attachments to open");
    shortcut = ids[0] == hyperlink ? ids[1] : ids[0];
    tab = new AttachmentsWnd(nullptr);
    tab->SlotCurrentDocumentChanged(document);
    // The first launch sets up what every later one shares (the watch on
    // ended children): that stays, and is not one input's to give back.
    tab->runSpecifiedAttachment(hyperlink);
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    const int descriptors = openDescriptors();
    overwrite(hyperlink, text);
    overwrite(shortcut, text);
    tab->runSpecifiedAttachment(hyperlink);
    tab->runSpecifiedAttachment(shortcut);
    letLaunchesEnd(descriptors);
    return 0;
}
