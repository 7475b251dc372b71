// Outside data, chosen files and dragged tree folders going into gallery
// folders: what is added, what is refused, the working folder, and the
// failures the user is shown.
#include "GalleryWindowTestSupport.h"

#include "AnnotationKinds.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GallerySearchResults.h"
#include "GalleryUtils.h"
#include "PipeWatch.h"

#include "ziphelper.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

QMimeData* FileDrop(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

class GalleryDropAndPaste : public GalleryWindowTest
{
};

TEST_F(GalleryDropAndPaste, DataDroppedOnAFolderBecomesItsItemsInAFreshWorkingFolderEachTime)
{
    CGalleryActivity* folder = mine->tree->AddFolder(mine->organization, mine->top, L"folder-a", L"A");
    SaveAll();
    std::unique_ptr<QMimeData> drop(FileDrop({ItemFile("rose.galleryitem")}));
    // A working folder of that name is already there: another is used.
    ASSERT_TRUE(QDir().mkpath(mine->folder + "/Temporary Gallery Files"));

    EXPECT_EQ(S_OK, GalleryUtils::addMimeDataToGallery(folder, drop.get()));
    EXPECT_EQ(S_OK, GalleryUtils::addMimeDataToGallery(folder, drop.get()));

    ASSERT_EQ(2u, folder->GetFiles()->GetCount());
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(folder->GetFiles()->GetAt(i)->GetHrefFilePath().FileExists());
    EXPECT_EQ(QStringList() << "Temporary Gallery Files", WorkingFoldersIn(*mine));
    EXPECT_TRUE(asked.empty());
}

// Every file's bytes in the item archive, unpacked into a scratch folder.
QList<QByteArray> ItemContents(const COrvelFilePath& item, const QString& scratch)
{
    QList<QByteArray> contents;
    QDir(scratch).removeRecursively();
    if (!CZipHelper::UnzipToFolder(item, COrvelDirectoryPath(CAtlString(scratch))))
        return contents;
    QDirIterator files(scratch, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            contents << file.readAll();
    }
    return contents;
}

TEST_F(GalleryDropAndPaste, TwoFilesOfOneBaseNameBothBecomeItemsAndNothingIsReported)
{
    // A file of no known kind becomes a text item linking to it.
    RegisterBuiltInAnnotationKinds();
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const struct Case {
        const char* name;
        QStringList files;
        QList<QByteArray> bytes;
        // The one file that gives no item, the only one reported.
        QString refused;
    } cases[] = {
        {"one name in two folders", {"one/rose.txt", "two/rose.txt"}, {"first notes", "second notes"}, {}},
        {"one base name, two kinds", {"rose.png", "rose.txt"}, {png, "notes"}, {}},
        // Only a file that gives no item has the items matched to the files
        // by name: the second rose's item is "rose(1)".
        {"one name in two folders, beside a picture that does not decode",
         {"one/rose.txt", "two/rose.txt", "broken.png"},
         {"first notes", "second notes", "not a picture at all"},
         "broken.png"},
        // A picture that does not decode, of the base name of a file that
        // gave its item: it is still told.
        {"a picture that does not decode, of one base name with a file that goes in",
         {"rose.txt", "rose.png"},
         {"notes", "not a picture at all"},
         "rose.png"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = QString("drop-%1").arg(round++);
        CGalleryActivity* folder =
            mine->tree->AddFolder(mine->organization, mine->top, CAtlString(title).GetString(), L"Drop");
        SaveAll();
        QStringList paths;
        for (int i = 0; i < c.files.size(); ++i) {
            const QString path = root.path() + "/" + title + "/" + c.files[i];
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes[i]);
            paths << path;
        }
        std::unique_ptr<QMimeData> drop(FileDrop(paths));
        asked.clear();

        const HRESULT result = GalleryUtils::addMimeDataToGallery(folder, drop.get());

        if (c.refused.isEmpty()) {
            EXPECT_EQ(S_OK, result);
            EXPECT_TRUE(asked.empty()) << (asked.empty() ? std::string() : asked[0].text.toStdString());
        } else {
            EXPECT_EQ(E_FAIL, result);
            ASSERT_EQ(1u, asked.size());
            EXPECT_EQ(("1 file(s) could not be added to the Gallery, for no Gallery item could be made of them: " +
                       c.refused + ".")
                          .toStdString(),
                      asked[0].text.toStdString());
        }
        const uint32_t made = uint32_t(c.files.size() - (c.refused.isEmpty() ? 0 : 1));
        ASSERT_EQ(made, folder->GetFiles()->GetCount());
        QList<QList<QByteArray>> items;
        for (uint32_t i = 0; i < made; ++i)
            items << ItemContents(folder->GetFiles()->GetAt(i)->GetHrefFilePath(), root.path() + "/unpacked");
        // Each dropped file in exactly one item: neither took the other's place.
        for (int i = 0; i < c.bytes.size(); ++i) {
            int holding = 0;
            for (const QList<QByteArray>& item : items)
                holding += item.contains(c.bytes[i]) ? 1 : 0;
            EXPECT_EQ(c.files[i] == c.refused ? 0 : 1, holding) << c.files[i].toStdString();
        }
        EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());
    }
}

TEST_F(GalleryDropAndPaste, OnlyAFolderTakesData)
{
    SaveAll();
    std::unique_ptr<QMimeData> drop(FileDrop({ItemFile("rose.galleryitem")}));
    CGallerySearchResults* search = nullptr;
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&search));
    const std::vector<CGalleryObject*> targets = {nullptr, mine->organization, mine->manifest(),
                                                  static_cast<CGalleryObject*>(search)};
    for (CGalleryObject* target : targets) {
        EXPECT_EQ(E_FAIL, GalleryUtils::addMimeDataToGallery(target, drop.get()));
    }
    CGallerySearchResults::DeleteInstance(&search);
    EXPECT_EQ(0u, mine->top->GetFiles()->GetCount());
    EXPECT_TRUE(observer.calls.empty());
    EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());
}

TEST_F(GalleryDropAndPaste, WithoutAConverterNothingIsAddedAndNoWorkingFolderStays)
{
    SaveAll();
    ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    std::unique_ptr<QMimeData> drop(FileDrop({ItemFile("rose.galleryitem")}));
    EXPECT_EQ(E_FAIL, GalleryUtils::addMimeDataToGallery(mine->top, drop.get()));
    EXPECT_EQ(0u, mine->top->GetFiles()->GetCount());
    EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());
}

TEST_F(GalleryDropAndPaste, DataThatGivesNoItemIsAFailure)
{
    SaveAll();
    QMimeData empty;
    EXPECT_TRUE(FAILED(GalleryUtils::addMimeDataToGallery(mine->top, &empty)));
    EXPECT_EQ(0u, mine->top->GetFiles()->GetCount());
    EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());
}

TEST_F(GalleryDropAndPaste, ChosenFilesTheGalleryRefusesAreNamedByTheUsersPath)
{
    SaveAll();
    // A picture that does not decode: any other kind of file becomes an
    // attachment item once the object kinds are registered.
    const QString notes = root.path() + "/notes.png";
    PutFile(notes, "plain text");
    COrvelFilePathArray files;
    files.Add(PathOf(ItemFile("rose.galleryitem")));
    files.Add(PathOf(notes));
    COrvelFilePathArray failed;
    EXPECT_TRUE(FAILED(GalleryUtils::addFilesToGallery(mine->top, files, failed, "Temporary Gallery Files")));
    ASSERT_EQ(1u, failed.GetCount());
    EXPECT_EQ(notes, QString::fromWCharArray(failed[0].GetFilePathString().GetString()));
    EXPECT_EQ(1u, mine->top->GetFiles()->GetCount());
    EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());

    GalleryUtils::showFailedAddFiles(nullptr, failed);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("Unable to add the following objects to the Gallery:\n" + notes, asked[0].text);
}

// A pipe among the files dropped on a gallery folder or chosen for it is
// never opened and is named with the files the gallery could not take, as
// is a dropped file gone since the drag began; the item that can go in goes.
TEST_F(GalleryDropAndPaste, APipeOrAGoneFileAmongFilesForTheGalleryIsNamedAndNeverOpened)
{
    SaveAll();
    const QString pipe = root.path() + "/pipe.png";
    PipeWatch watch(pipe.toStdString());
    ASSERT_TRUE(watch.Made());
    const QString gone = root.path() + "/gone.png";
    PutFile(gone, "gone");
    std::unique_ptr<QMimeData> drop(FileDrop({ItemFile("rose.galleryitem"), pipe, gone}));
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_TRUE(FAILED(GalleryUtils::addMimeDataToGallery(mine->top, drop.get())));
    EXPECT_FALSE(watch.OpenedToRead());
    EXPECT_EQ(1u, mine->top->GetFiles()->GetCount());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("1 file(s) could not be added to the Gallery, for they are not there any more (or are links to "
              "nothing): gone.png.\n1 file(s) could not be added to the Gallery, for they are not files but pipes or "
              "devices: pipe.png.",
              asked[0].text.toStdString());

    COrvelFilePathArray files;
    files.Add(PathOf(ItemFile("rose.galleryitem")));
    files.Add(PathOf(pipe));
    COrvelFilePathArray failed;
    EXPECT_TRUE(FAILED(GalleryUtils::addFilesToGallery(mine->top, files, failed, "Temporary Gallery Files")));
    EXPECT_FALSE(watch.OpenedToRead());
    ASSERT_EQ(1u, failed.GetCount());
    EXPECT_EQ(pipe, QString::fromWCharArray(failed[0].GetFilePathString().GetString()));
    EXPECT_EQ(2u, mine->top->GetFiles()->GetCount());
    EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());
}

// Files dropped on a gallery folder that it cannot take, for every cause:
// one sentence per cause as on the page, each naming its files by the
// names dropped, in the order of the drop; what can go in goes.
TEST_F(GalleryDropAndPaste, TheFilesLeftOutOfADropAreNamedByCauseInTheOrderOfTheDrop)
{
    SaveAll();
    // Two pictures of one name that do not decode: the second is copied
    // under a name of its own, yet named as dropped.
    const QString first = root.path() + "/one/broken.png", second = root.path() + "/two/broken.png";
    const QString other = root.path() + "/awry.png";
    for (const QString& path : {first, second, other}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        PutFile(path, "not a picture at all");
    }
    const QString pipe = root.path() + "/pipe.png";
    PipeWatch watch(pipe.toStdString());
    ASSERT_TRUE(watch.Made());
    const QString gone = root.path() + "/gone.png";
    PutFile(gone, "gone");
    std::unique_ptr<QMimeData> drop(FileDrop({second, pipe, ItemFile("rose.galleryitem"), other, gone, first}));
    ASSERT_TRUE(QFile::remove(gone));

    EXPECT_EQ(E_FAIL, GalleryUtils::addMimeDataToGallery(mine->top, drop.get()));

    EXPECT_FALSE(watch.OpenedToRead());
    EXPECT_EQ(1u, mine->top->GetFiles()->GetCount());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("error", asked[0].kind);
    EXPECT_EQ("1 file(s) could not be added to the Gallery, for they are not there any more (or are links to "
              "nothing): gone.png.\n1 file(s) could not be added to the Gallery, for they are not files but pipes or "
              "devices: pipe.png.\n3 file(s) could not be added to the Gallery, for no Gallery item could be made of "
              "them: broken.png, awry.png, broken.png.",
              asked[0].text.toStdString());
    EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());
}

TEST_F(GalleryDropAndPaste, AWorkingFolderIsClaimedByOneMakerOnly)
{
    const COrvelDirectoryPath parent(CAtlString(root.path() + "/content"));
    const COrvelDirectoryPath first = GalleryUtils::makeWorkingFolder(parent, "Work");
    // A file where the next name would be is stepped over too.
    PutFile(root.path() + "/content/Work1", "x");
    const COrvelDirectoryPath second = GalleryUtils::makeWorkingFolder(parent, "Work");
    EXPECT_EQ(root.path() + "/content/Work", QString::fromWCharArray(first.GetDirectoryPathString().GetString()));
    EXPECT_EQ(root.path() + "/content/Work2", QString::fromWCharArray(second.GetDirectoryPathString().GetString()));
    EXPECT_TRUE(QFileInfo(root.path() + "/content/Work2").isDir());

    if (::geteuid() != 0) {
        ::chmod((root.path() + "/content").toLocal8Bit().constData(), 0500);
        EXPECT_TRUE(GalleryUtils::makeWorkingFolder(parent, "Other").IsEmptyPath());
        ::chmod((root.path() + "/content").toLocal8Bit().constData(), 0700);
    }
    EXPECT_TRUE(GalleryUtils::makeWorkingFolder(COrvelDirectoryPath(), "Work").IsEmptyPath());
}

TEST_F(GalleryDropAndPaste, ADraggedFolderGoesOnlyWhereItMay)
{
    CGalleryActivity* a = mine->tree->AddFolder(mine->organization, mine->top, L"folder-a", L"A");
    CGalleryActivity* inner = mine->tree->AddFolder(mine->organization, a, L"folder-inner", L"Inner");
    CGalleryActivity* b = mine->tree->AddFolder(mine->organization, mine->top, L"folder-b", L"B");
    SaveAll();
    struct Case {
        const char* name;
        CGalleryObject* target;
        CGalleryObject* object;
    };
    const std::vector<Case> refused = {
        {"onto itself", a, a},
        {"onto its own parent", mine->top, a},
        {"onto its descendant", inner, a},
        {"onto a collection", mine->organization, b},
        {"nothing dragged", b, nullptr},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(E_FAIL, GalleryUtils::addTreeFolderToGallery(c.target, c.object));
    }
    EXPECT_TRUE(observer.calls.empty());
    EXPECT_TRUE(asked.empty());

    EXPECT_EQ(S_OK, GalleryUtils::addTreeFolderToGallery(b, a));
    EXPECT_EQ(b, a->GetParent());
}

TEST_F(GalleryDropAndPaste, AFailedMoveIsShown)
{
    CGalleryActivity* a = mine->tree->AddFolder(mine->organization, mine->top, L"folder-a", L"A");
    CGalleryActivity* b = mine->tree->AddFolder(mine->organization, mine->top, L"folder-b", L"B");
    SaveAll();
    // The collection changed on disk since it was read: the gallery refuses.
    struct timeval later[2] = {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(0, ::utimes((mine->folder + "/imsmanifest.xml").toUtf8().constData(), later));
    EXPECT_TRUE(FAILED(GalleryUtils::addTreeFolderToGallery(b, a)));
    EXPECT_EQ(mine->top, a->GetParent());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("error", asked[0].kind);
}

} // namespace
