/*
 * Checks how the whiteboard view treats gallery downloads: placeholders share a download through
 * its id, the share count decides whether a delete asks and cancels, and completion either
 * replaces the placeholders or warns and removes them. Downloads are found by id in a registry
 * that they leave on destruction. Tests raise events through the document's notifier or call the
 * view's slot directly, after setting the answer to the next warning, and then read the recorded
 * warnings and converter calls. The view deletes a finished download unless it is marked to be
 * kept, so such objects are made with new and their ids are taken beforehand.
 */
#include "WhiteBoardViewContentSupport.h"

#include "AnnotationDownloadImage.h"
#include "DocumentGalleryDownload.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "SDImage.h"
#include "annotationhelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QHostAddress>
#include <QTcpServer>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

// A download that never touches the network: Download() only counts, and a
// test completes or fails it by firing the document's completion event.
class CFakeDownload : public CDocumentGalleryDownload
{
public:
    // When a deleted counter is given, it must outlive the download, because the destructor writes
    // to it.
    CFakeDownload(GalleryDownloadType kind, const IFoliosetDocumentPtr& document, const QString& target,
                  int* deleted = nullptr)
        : CDocumentGalleryDownload(kind, CAtlString(L"http://store.example/item"), document, 0, 0), m_deleted(deleted)
    {
        // Set by hand as no transfer runs to choose a path. Its last part is the name the warnings
        // quote, so a path ending in /Map.galleryitem gives "Map.galleryitem".
        SetTargetFilePath(COrvelFilePath(CAtlString(target)));
    }
    // Counting here lets a test see that the view deleted the object without touching the freed
    // pointer.
    ~CFakeDownload() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    HRESULT Download() override
    {
        ++starts;
        return startAnswer;
    }

    int starts = 0;
    // What Download() reports to its caller. Set it to E_FAIL to play a download that cannot
    // start; the attempt is still counted in starts.
    HRESULT startAnswer = S_OK;

private:
    // Null when a test does not care who deletes the download.
    int* m_deleted;
};

// A placeholder that shows its download's progress; it draws and saves
// nothing.
class CProgressBar : public CoAnnotationDownloadImage
{
public:
    explicit CProgressBar(ITempFileManager* files) : CoAnnotationDownloadImage(files) {}
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
};

// Adds to the content fixture the helpers for placeholders and a folder for target files that goes
// away with each test.
class WhiteBoardViewDownloadsTest : public ContentViewTest
{
protected:
    // A placeholder on the page sharing the download of the tag.
    ANNOTATION_ID placeholder(long tag)
    {
        const ANNOTATION_ID id = placeLine();
        // Takes one share in the download. Two calls with the same tag bring the count to 2,
        // whichever of the two placeholders is asked.
        CAnnotationManipulator::InitializeDownloadProperties(object(id), tag, view.get(), true);
        return id;
    }

    // The count belongs to the download and not to the placeholder, so a survivor can be asked
    // about it after its sibling is deleted.
    long shares(ANNOTATION_ID id) { return CAnnotationManipulator::GetDownloadRefCount(object(id)); }

    bool onPage(ANNOTATION_ID id)
    {
        for (ANNOTATION_ID on : foreground())
            if (on == id)
                return true;
        return false;
    }

    QTemporaryDir folder;
};

// --- Deleting placeholders --------------------------------------------------------------

TEST_F(WhiteBoardViewDownloadsTest, OnlyTheLastPlaceholderOfADownloadAsksAndNoKeepsIt)
{
    // Lives on the stack, which works because cancelling only marks the download and does not
    // delete it; IsCancelled() is still read at the end.
    CFakeDownload download(GalleryDownloadContent, document, folder.path() + QStringLiteral("/Volcano.galleryitem"));
    const long tag = download.GetID();
    const ANNOTATION_ID first = placeholder(tag), second = placeholder(tag);
    ASSERT_EQ(2, shares(first));

    // Two shares drop to one, so the download is still wanted and the user is not asked.
    view->ConfirmAnnotationDelete(first);
    EXPECT_TRUE(services->warnings.empty());
    EXPECT_FALSE(onPage(first));
    EXPECT_EQ(1, shares(second));

    // Selected first so that the empty selection checked after the No is an effect of the refused
    // delete.
    select({second});
    services->warningAnswer = QMessageBox::No;
    view->ConfirmAnnotationDelete(second);
    ASSERT_EQ(1u, services->warnings.size());
    EXPECT_EQ("Are you sure you want to cancel the \"Volcano.galleryitem\" download?", services->warnings[0]);
    EXPECT_TRUE(onPage(second));
    EXPECT_EQ(1, shares(second));
    EXPECT_FALSE(download.IsCancelled());
    EXPECT_TRUE(selected().empty());

    // The refusal cleared the selection, so the placeholder is selected again before the second
    // try.
    select({second});
    services->warningAnswer = QMessageBox::Yes;
    view->ConfirmAnnotationDelete(second);
    EXPECT_FALSE(onPage(second));
    EXPECT_TRUE(download.IsCancelled());
    EXPECT_EQ(tagUNDOREDOTYPE(25), undo()->GetUndoType());
}

TEST_F(WhiteBoardViewDownloadsTest, FinishedDownloadCannotBeCancelledAndItsPlaceholderStays)
{
    // Kept outside the block because the placeholder is made from the id after the download itself
    // is gone.
    long id = -1;
    {
        // A finished download leaves the registry: the view deletes it when
        // its completion arrives.
        CFakeDownload download(GalleryDownloadContent, document, folder.path() + QStringLiteral("/Done.galleryitem"));
        id = download.GetID();
    }
    const ANNOTATION_ID only = placeholder(id);
    select({only});
    services->warningAnswer = QMessageBox::Yes;
    view->ConfirmAnnotationDelete(only);
    // With no registered download the name cannot be looked up: the question leaves it out, and
    // the second message shows empty quotes. The Yes leads to that notice instead of a removal.
    ASSERT_EQ(2u, services->warnings.size());
    EXPECT_EQ("Are you sure you want to cancel the download?", services->warnings[0]);
    EXPECT_EQ("Folioset software is unable to cancel the \"\" download, because it has finished downloading.",
              services->warnings[1]);
    EXPECT_TRUE(onPage(only));
}

TEST_F(WhiteBoardViewDownloadsTest, CancellationQuestionsGiveTheShareBackOnNo)
{
    CFakeDownload download(GalleryDownloadContent, document, folder.path() + QStringLiteral("/Map.galleryitem"));
    const ANNOTATION_ID a = placeholder(download.GetID()), b = placeholder(download.GetID());

    // Another placeholder still shares the download: no question.
    EXPECT_TRUE(view->ConfirmDownloadCancellation(object(a)));
    EXPECT_TRUE(services->warnings.empty());

    services->warningAnswer = QMessageBox::No;
    // The call gives up b's share before asking, as it did for a, which took the count from 2 to
    // 1. On No the share must return, or the placeholder would stay on the page with a count of 0.
    EXPECT_FALSE(view->ConfirmDownloadCancellation(object(b)));
    EXPECT_EQ("Are you sure you want to cancel the \"Map.galleryitem\" download?", services->warnings.back());
    EXPECT_EQ(1, shares(b));

    services->warningAnswer = QMessageBox::Yes;
    EXPECT_TRUE(view->ConfirmDownloadCancellation(object(b)));
    EXPECT_TRUE(download.IsCancelled());

    services->warningAnswer = QMessageBox::No;
    EXPECT_FALSE(view->ConfirmDownloadCancellationForPage(object(b)));
    EXPECT_EQ("There is a pending download on this page that will be cancelled. Are you sure you want to delete it?",
              services->warnings.back());
    // Zero is neither Yes nor No. The page question stops the deletion on No and lets this answer
    // through.
    services->warningAnswer = 0;
    EXPECT_TRUE(view->ConfirmDownloadCancellationForPage(object(b)));
}

TEST_F(WhiteBoardViewDownloadsTest, DeletingTheLastShareCancelsAndRedoTakesAShareOrRestarts)
{
    CFakeDownload download(GalleryDownloadContent, document, folder.path() + QStringLiteral("/Map.galleryitem"));
    const ANNOTATION_ID a = placeholder(download.GetID()), b = placeholder(download.GetID());
    // Unlike the Confirm methods this asks nothing; it drops a share and cancels the download when
    // none is left.
    view->PerformAnnotationDelete(object(a));
    EXPECT_FALSE(download.IsCancelled());
    // The download is still running, so redo just takes a share again and the count goes from 1
    // back to 2.
    EXPECT_TRUE(view->HandleRedoDownload(object(a)));
    EXPECT_EQ(2, shares(b));
    view->PerformAnnotationDelete(object(a));
    view->PerformAnnotationDelete(object(b));
    EXPECT_TRUE(download.IsCancelled());
    // Now the download is cancelled and there is nothing to share, so redo starts it afresh
    // through the converter. The single "restart" also proves that the earlier redo did not.
    EXPECT_TRUE(view->HandleRedoDownload(object(b)));
    EXPECT_EQ(std::vector<std::string>({"restart"}), converter.calls);
}

// --- Progress and completion ------------------------------------------------------------

TEST_F(WhiteBoardViewDownloadsTest, ProgressReachesOnlyThePlaceholdersOfItsDownload)
{
    CFakeDownload running(GalleryDownloadContent, document, folder.path() + QStringLiteral("/a.galleryitem"));
    CFakeDownload other(GalleryDownloadContent, document, folder.path() + QStringLiteral("/b.galleryitem"));
    std::vector<CProgressBar*> bars;
    for (long tag : {running.GetID(), other.GetID()}) {
        CProgressBar* bar = new CProgressBar(document->GetTempFileManager());
        CComPtr<IAnnotation4Base> held;
        // Attach takes over the reference that came with new without adding one. After the loop
        // body the page keeps the object alive, which is what makes the raw pointers in bars
        // usable.
        held.Attach(bar);
        held->put_RawPosition(RectF(10, 10, 100, 80));
        CAnnotationManipulator::InitializeDownloadProperties(object(place(held)), tag, view.get(), true);
        bars.push_back(bar);
    }
    // Sent through the notifier, so the view's subscription is tested along with its matching of
    // placeholders by download id.
    document->GetNotifier()->FileDownloadProgress(running.GetID(), 40);
    EXPECT_EQ(40, bars[0]->GetDownloadProgress());
    EXPECT_EQ(0, bars[1]->GetDownloadProgress());
}

TEST_F(WhiteBoardViewDownloadsTest, FailedContentDownloadWarnsOnceAndRemovesItsPlaceholders)
{
    int deleted = 0;
    // Made with new because the view deletes it on completion; the pointer must not be used after
    // that.
    auto* download =
        new CFakeDownload(GalleryDownloadContent, document, folder.path() + QStringLiteral("/Lava.galleryitem"),
                          &deleted);
    const ANNOTATION_ID a = placeholder(download->GetID()), b = placeholder(download->GetID());
    const ANNOTATION_ID other = placeLine();

    // The registry's lock is free while the user reads the warning: a
    // download thread can take it meanwhile.
    bool lockFree = false;
    services->warningAnswer = QMessageBox::Ok;
    services->onWarning = [&] {
        // The lock has to be tried from another thread, as the one showing the warning might be
        // allowed to enter it twice. If the view held the lock here, join() would not return and
        // the test would hang rather than fail an expectation.
        std::thread worker([&] {
            CGalleryDownload::CCriticalSection lock;
            lockFree = true;
        });
        // Joining also makes the worker's write to lockFree visible here, so a plain bool is
        // enough.
        worker.join();
    };
    document->GetNotifier()->FileDownloadComplete(long(E_FAIL), download);
    EXPECT_TRUE(lockFree);

    // Two placeholders shared the download, yet the user is told once.
    ASSERT_EQ(1u, services->warnings.size());
    EXPECT_EQ("The \"Lava.galleryitem\" download stopped. Orvel Technologies will not bill you for the transaction.",
              services->warnings[0]);
    EXPECT_FALSE(onPage(a));
    EXPECT_FALSE(onPage(b));
    EXPECT_TRUE(onPage(other));
    EXPECT_EQ(1, deleted);
}

TEST_F(WhiteBoardViewDownloadsTest, ARealDownloadThatFailsReachesTheViewFromItsWorker)
{
    // A port nobody listens on any more: the transfer fails on its worker
    // thread and the completion travels through the document to the view.
    quint16 closed = 0;
    {
        QTcpServer gone;
        // Port 0 lets the system pick a free one; leaving the block closes it again, so the
        // connection is refused.
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        closed = gone.serverPort();
    }
    // The directory is static and shared by all downloads in the process, so the old value is
    // remembered.
    const COrvelDirectoryPath before = CGalleryDownload::DownloadDirectoryPath;
    CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(CAtlString(folder.path()));
    auto* download = new CDocumentGalleryDownload(
        GalleryDownloadContent, CAtlString(QString("http://127.0.0.1:%1/Lava.galleryitem").arg(closed)), document, 0,
        0);
    const ANNOTATION_ID a = placeholder(download->GetID());
    services->warningAnswer = QMessageBox::Ok;
    ASSERT_EQ(S_OK, download->Download());
    // Bounded only so that a lost completion fails instead of hanging.
    QDeadlineTimer bound(60000);
    // The worker's completion is handed to this thread through its event loop. Without pumping
    // events here the view would not hear of it.
    while (services->warnings.empty() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Put back before the checks below, since a failing ASSERT leaves the test at once.
    CGalleryDownload::DownloadDirectoryPath = before;
    ASSERT_EQ(1u, services->warnings.size());
    EXPECT_EQ("The \"Lava.galleryitem\" download stopped. Orvel Technologies will not bill you for the transaction.",
              services->warnings[0]);
    EXPECT_FALSE(onPage(a));
    // A real download has no deletion counter, so the registry is asked instead: an object that
    // still existed would still be listed.
    CAtlArray<CGalleryDownload*> left;
    CGalleryDownload::GetAllDownloads(left);
    EXPECT_EQ(0u, left.GetCount()) << "the view deleted the download";
}

TEST_F(WhiteBoardViewDownloadsTest, CancelledDownloadIsSilentAndKeptRecordsAreNotDeleted)
{
    int deleted = 0;
    CFakeDownload kept(GalleryDownloadContent, document, folder.path() + QStringLiteral("/a.galleryitem"), &deleted);
    // The object is on the stack, so the view must be told not to delete it.
    kept.m_keep = true;
    const ANNOTATION_ID a = placeholder(kept.GetID());
    // Where long has 64 bits, this code arrives as a positive number, while the next one, widened
    // from int32_t, arrives negative. Both forms have to be recognised as silent.
    view->slotFileDownloadComplete(long(0x80100012u), &kept);
    view->slotFileDownloadComplete(long(int32_t(0x8010006Eu)), &kept);
    EXPECT_TRUE(services->warnings.empty());
    EXPECT_TRUE(onPage(a));
    EXPECT_EQ(0, deleted);
}

TEST_F(WhiteBoardViewDownloadsTest, PreviewStartsItsContentAndAPreviewWhoseContentCannotStartFails)
{
    int deleted = 0;
    // Creates an empty file, so the finished preview has something at its target path.
    QFile(folder.path() + QStringLiteral("/p.png")).open(QIODevice::WriteOnly);
    CFakeDownload* content =
        new CFakeDownload(GalleryDownloadContent, document, folder.path() + QStringLiteral("/Item.galleryitem"));
    auto* preview =
        new CFakeDownload(GalleryDownloadPreview, document, folder.path() + QStringLiteral("/p.png"), &deleted);
    // The preview knows its content download by id only; the view uses that id to start the
    // content once the preview is done.
    preview->m_contentId = content->GetID();
    view->slotFileDownloadComplete(0, preview);
    EXPECT_EQ(std::vector<std::string>({"initialize p.png delegate", "replace"}),
              std::vector<std::string>(converter.calls.begin(), converter.calls.end()));
    EXPECT_EQ(1, content->starts);
    // The finished preview is gone, while the content download lives on and is used again below.
    EXPECT_EQ(1, deleted);

    // A failed preview whose content download will not start fails the
    // content download.
    content->startAnswer = E_FAIL;
    const ANNOTATION_ID a = placeholder(content->GetID());
    auto* second = new CFakeDownload(GalleryDownloadPreview, document, folder.path() + QStringLiteral("/q.png"));
    second->m_contentId = content->GetID();
    // The view tries to start the content although the preview failed, gets E_FAIL and treats that
    // as the content's own failure: one warning, and the content's placeholder is removed.
    view->slotFileDownloadComplete(long(E_FAIL), second);
    ASSERT_EQ(1u, services->warnings.size());
    EXPECT_FALSE(onPage(a));
    // The content never completed through the slot itself, so it is still the test's to free.
    delete content;
}

TEST_F(WhiteBoardViewDownloadsTest, CompletedContentReplacesItsPlaceholdersAndIsRecorded)
{
    const QString target = folder.path() + QStringLiteral("/Item.galleryitem");
    QFile(target).open(QIODevice::WriteOnly);
    auto* content = new CFakeDownload(GalleryDownloadContent, document, target);
    // Read now because the view may delete the download during completion; everything after that
    // goes by the id.
    const long id = content->GetID();
    std::vector<PAGE_ID> updated;
    document->GetNotifier()->InvalidateThumbnail.addEventListener([&](PAGE_ID page) { updated.push_back(page); },
                                                                 ListenerPriority::Normal);
    ANNOTATION_ID made = -1;
    size_t updatedByReplacing = 0;
    // Plays the converter's part: it puts an object on the page and reports its id, which the view
    // then records for the download.
    converter.add = [&](CAtlArray<ANNOTATION_ID>& ids) {
        made = placeLine();
        ids.Add(made);
        // Taken after placing the line, as that may announce page updates of its own. If there
        // were 3 by then, exactly 4 are expected in the end.
        updatedByReplacing = updated.size();
    };
    document->SetDirty(false);
    view->slotFileDownloadComplete(0, content);
    // The view tells the current page it was updated once the objects are in.
    ASSERT_EQ(updatedByReplacing + 1, updated.size());
    EXPECT_EQ(model->GetUniquePageID(), updated.back());
    EXPECT_EQ(made, CGalleryDownload::GetAnnotation(id));
    // The downloaded file is only a carrier; once its objects are on the page it is removed.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(boost::dynamic_pointer_cast<CFoliosetDocument>(document)->IsManifestDirty());
}

TEST_F(WhiteBoardViewDownloadsTest, DraggedItemsPictureReplacesTheFeedbackOnlyWhileThatItemIsDragged)
{
    const QString picture = folder.path() + QStringLiteral("/drag.png");
    QImage(40, 20, QImage::Format_ARGB32).save(picture, "PNG");
    QMimeData data;
    // The p field is the address of the item's picture. The view remembers it for the drag and
    // compares it with a finished download's m_marketplaceId.
    data.setUrls({QUrl(QStringLiteral("http://store.example/get?insertinfolioset=1&d=no&p=http://store.example/p.png"))});
    QDragEnterEvent entering(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view->dragEnterEvent(&entering);
    ASSERT_TRUE(view->dragFlag());

    // Same picture file but another item's address, as when an earlier drag finishes late: the
    // feedback must not change.
    auto* other = new CFakeDownload(GalleryDownloadDrag, document, picture);
    other->m_marketplaceId = CAtlString(L"http://store.example/other.png");
    view->slotFileDownloadComplete(0, other);
    EXPECT_TRUE(services->page()->feedbackImages.empty());

    auto* dragged = new CFakeDownload(GalleryDownloadDrag, document, picture);
    dragged->m_marketplaceId = CAtlString(L"http://store.example/p.png");
    // The picture is 40 by 20, so keeping its proportions at width 10 would give 10 by 5. The
    // checks expect 10 by 8: it is stretched to the size asked for.
    dragged->m_width = 10.0f;
    dragged->m_height = 8.0f;
    view->slotFileDownloadComplete(0, dragged);
    ASSERT_EQ(1u, services->page()->feedbackImages.size());
    ASSERT_TRUE(services->page()->feedbackImages[0]);
    EXPECT_EQ(10u, services->page()->feedbackImages[0]->GetWidth());
    EXPECT_EQ(8u, services->page()->feedbackImages[0]->GetHeight());
}

// --- The download registry -------------------------------------------------------------

TEST(GalleryDownloadRegistry, DownloadsAreFoundByIdOnlyWhileRegisteredAndRunning)
{
    long id = -1;
    {
        // The registry needs no document, so a null one will do.
        CFakeDownload download(GalleryDownloadContent, IFoliosetDocumentPtr(), QStringLiteral("/tmp/get/Item.galleryitem"));
        id = download.GetID();
        EXPECT_EQ(CAtlString(L"Item.galleryitem"), CGalleryDownload::GetFileName(id));
        EXPECT_TRUE(CGalleryDownload::IsDownloadInProgress(id));
        // Started through the registry.
        EXPECT_EQ(S_OK, CGalleryDownload::Download(id));
        EXPECT_EQ(1, download.starts);
        EXPECT_TRUE(CGalleryDownload::Cancel(id));
        // Cancelling ends the progress even though the object still exists and is still
        // registered.
        EXPECT_FALSE(CGalleryDownload::IsDownloadInProgress(id));
    }
    // The id outlives its download; looking it up now gives a failure code or false, not a stale
    // object.
    EXPECT_EQ(E_FAIL, CGalleryDownload::Download(id));
    EXPECT_FALSE(CGalleryDownload::Cancel(id));
}

TEST(GalleryDownloadRegistry, StoreAddressesSplitIntoTheirParts)
{
    // The b field is a base placed before relative addresses, c is percent-encoded, and z is
    // followed by a blank and stray text.
    const MarketplaceDownloadSpecifier specifier = CGalleryDownload::ParseMarketplaceUrl(
        CAtlString(L"http://store.example/get?insertinfolioset=1&d=no&b=http://cdn.example/&p=img/7.png&c=http%3A%2F%2F"
                   L"files.example%2F7.zip&a=Seven%20Seas&s=2&z=12 m=&r=\"report\""));
    EXPECT_EQ(CAtlString(L"http://cdn.example/img/7.png"), specifier.preview);
    // Decoded, c is a full address, so the base is not put in front of it.
    EXPECT_EQ(CAtlString(L"http://files.example/7.zip"), specifier.content);
    EXPECT_EQ(CAtlString(L"Seven Seas"), specifier.name);
    // Reading the size stops at the blank: "12 m=" gives 12.
    EXPECT_EQ(12, specifier.sizeInBytes);
    // Neither 400 nor 800 appears in the address, so the parser supplies both itself.
    EXPECT_EQ(400.0f, specifier.width);
    EXPECT_EQ(800.0f, specifier.height);
    EXPECT_TRUE(specifier.metadata.IsEmpty());
    // The quotes around report are dropped before the base is added.
    EXPECT_EQ(CAtlString(L"http://cdn.example/report"), specifier.report);
    // An address without these fields gives empty parts instead of an error, so callers can test
    // preview for emptiness.
    EXPECT_TRUE(CGalleryDownload::ParseMarketplaceUrl(CAtlString(L"http://store.example/plain")).preview.IsEmpty());
}

} // namespace
