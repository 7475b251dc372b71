// A content-store item dropped on the view, end to end: the document
// services' converter, the gallery's registry and downloads, and a loopback
// store that serves the preview and the item and takes the report.
#include "WhiteBoardViewContentSupport.h"

#include "../../gallery/tests/LoopbackHttpServer.h"

#include "AnnProp.h"
#include "DocumentGalleryDownload.h"
#include "ExternalDataFactory.h"
#include "Gallery.h"
#include "Preference.h"
#include "annotationhelper.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QByteArray Png(int width, int height)
{
    // A new QImage holds undefined pixels, so it is filled before it is encoded. The tests use
    // different sizes for the preview and the item.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Points the gallery's downloads at a temporary folder for the length of one test. The folder is a
// member, so it is removed with the fixture, after TearDown() has put the earlier path back.
class WhiteBoardViewStoreDownloadTest : public ContentViewTest
{
protected:
    void SetUp() override
    {
        ContentViewTest::SetUp();
        ExternalDataFactory::InstallDocumentServices();
        // The path is static and shared by the whole process. Without putting it back, later tests
        // would download into a folder that no longer exists.
        previousFolder = CGalleryDownload::DownloadDirectoryPath;
        CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(CAtlString(folder.path()));
    }
    void TearDown() override
    {
        CGalleryDownload::DownloadDirectoryPath = previousFolder;
        ContentViewTest::TearDown();
    }

    // Writes the host that the gallery accepts links from into the user's preferences; the tests
    // do this before the drop.
    void useStore(const QByteArray& host)
    {
        ASSERT_EQ(PREFERENCE_OK, WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"StoreHost",
                                                       CAtlString(QString::fromLatin1(host)),
                                                       CGallery::PreferenceFile));
    }

    void dropLink(const QByteArray& link, QPoint at)
    {
        // QDropEvent keeps just a pointer to the mime data, which is why data belongs to the
        // fixture and not to this call. The link is already encoded and is taken over as such.
        data.setUrls({QUrl::fromEncoded(link)});
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        view->dropEvent(&event);
    }

    // Answers the page's objects in foreground order. It is a snapshot, so it has to be taken
    // again after a download has replaced something.
    std::vector<CComPtr<IAnnotation4Base>> objects()
    {
        std::vector<CComPtr<IAnnotation4Base>> found;
        for (ANNOTATION_ID id : foreground())
            found.push_back(model->FindInMasterList(id));
        return found;
    }

    QTemporaryDir folder;
    COrvelDirectoryPath previousFolder;
    QMimeData data;
};

TEST_F(WhiteBoardViewStoreDownloadTest, ADroppedItemShowsAPlaceholderThenItsPreviewThenTheItem)
{
    // The preview is 30 by 20 and the item 60 by 40. Any other target, the report among them, gets
    // an empty reply with status 200.
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        if (request.target == "/p.png")
            return LoopbackReply::Make(200, Png(30, 20));
        if (request.target == "/item.png")
            return LoopbackReply::Make(200, Png(60, 40));
        return LoopbackReply::Make(200, QByteArray());
    });
    useStore(server.url(""));
    // In the link p carries the preview, c the item, r the report and s the size of the
    // placeholder.
    const QByteArray link = server.url("/get?insertinfolioset=1&d=no&p=" + server.url("/p.png") + "&c=" +
                                       server.url("/item.png") + "&r=" + server.url("/report") + "&a=Lava&s=300x200");
    dropLink(link, QPoint(400, 300));

    std::vector<CComPtr<IAnnotation4Base>> placed = objects();
    ASSERT_EQ(1u, placed.size()) << "the placeholder stands on the page at once";
    // The tag is kept because it outlives the placeholder: it is the key under which the finished
    // item is looked up below. An object without a download answers -1.
    const long tag = CAnnotationManipulator::GetDownloadTag(placed[0]);
    EXPECT_NE(-1, tag);
    RectF bounds;
    placed[0]->get_RawPosition(&bounds);
    EXPECT_EQ(300, bounds.Width) << "the size the link asks for";
    EXPECT_EQ(200, bounds.Height);

    // Bounded only so that a lost completion fails instead of hanging; the
    // item's download starts a few seconds late.
    QDeadlineTimer bound(60000);
    // GetAnnotation() answers -1 until the item stands on the page. Events have to be processed
    // meanwhile, or the downloads could not advance.
    while (CGalleryDownload::GetAnnotation(tag) == -1 && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    placed = objects();
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(-1, CAnnotationManipulator::GetDownloadTag(placed[0])) << "the item replaced the placeholder";
    EXPECT_EQ(ANNOTATION_ID(IdOf(placed[0])), CGalleryDownload::GetAnnotation(tag));

    std::vector<QByteArray> asked;
    for (const LoopbackRequest& request : server.requests())
        asked.push_back(request.method + " " + request.target);
    // The order counts as well: first the preview, then the item, and the report after both.
    EXPECT_EQ((std::vector<QByteArray>{"GET /p.png", "GET /item.png", "POST /report"}), asked);
    CAtlArray<CGalleryDownload*> left;
    CGalleryDownload::GetAllDownloads(left);
    EXPECT_EQ(0u, left.GetCount()) << "the view deleted both downloads";
}

TEST_F(WhiteBoardViewStoreDownloadTest, AnItemOfAnotherHostIsRefusedAndNothingIsFetched)
{
    // Answers whatever is asked, so an empty request list means that nothing was asked and not
    // that a request failed.
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply::Make(200, Png(30, 20)); });
    useStore("https://store.example");
    dropLink(server.url("/get?insertinfolioset=1&d=no&p=" + server.url("/p.png") + "&c=" + server.url("/item.png")),
             QPoint(400, 300));
    // Gives a request started against the rule a chance to reach the server before the list is
    // checked.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(objects().empty());
    EXPECT_TRUE(server.requests().empty());
    CAtlArray<CGalleryDownload*> left;
    CGalleryDownload::GetAllDownloads(left);
    EXPECT_EQ(0u, left.GetCount());
}

} // namespace
