/*
 * Runs the temp file manager against real files in a scratch folder inside the working folder, and
 * checks what it makes of them: image objects, attachment links, previews or texture fills. Each
 * test writes its input to disk, hands the paths to the manager, then looks at the returned
 * objects as XML or as a rectangle, and at which files moved, stayed or vanished. The fixture
 * supplies the manager and the working folder. Within a test the manager and the folder are shared
 * by the rows of its table, so what one row leaves behind is seen by the next.
 */
#include <gtest/gtest.h>
#include <QBuffer>

#include "AttachmentsController.h"
#include "WorkingFolderTestSupport.h"
#include "brushconfig.h"
#include "xmlannotation.h"

using namespace WorkingFolderTest;

namespace {

class StagingAreaTest : public WorkingFolderFixture
{
protected:
    StagingAreaTest()
    {
        // The manager at hand is let go first. With the second reset alone, the new manager would
        // be built while the old one still existed on the same folder, because reset destroys the
        // old object only after its argument has been made.
        manager.reset();
        attachments.reset(new CAttachmentsController(&document, COrvelDirectoryPath(W(WorkPath())),
                                                     attachmentModel));
        manager.reset(new CTempFileManager(&document, attachments, COrvelDirectoryPath(W(WorkPath())),
                                           COrvelFilePath(), COrvelFilePath(), COrvelDirectoryPath()));
    }

    QString Staging() const { return InWork("scratch"); }

    // Writes the bytes into the scratch folder, replacing a file of the same name, and returns its
    // path. The QFile closes on return, so the content is on disk before the manager sees the
    // path. EXPECT is used because ASSERT can't return from a function that has a value to give
    // back.
    COrvelFilePath Staged(const QString& name, const QByteArray& bytes)
    {
        const QString path = Staging() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return COrvelFilePath(W(path));
    }

    // The format is passed apart from the name, so extension and content can disagree: "photo.JPG"
    // below is written with PNG data.
    COrvelFilePath StagedPicture(const QString& name, int width, int height, const char* format = "PNG")
    {
        const QString path = Staging() + "/" + name;
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path, format));
        return COrvelFilePath(W(path));
    }

    static QString Xml(IAnnotation4Base* object)
    {
        CAtlStringA text;
        CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE(0));
        return QString::fromUtf8(text.GetString());
    }

    static RectF Position(IAnnotation4Base* object)
    {
        RectF rect;
        object->get_RawPosition(&rect);
        return rect;
    }

    // Declared before the controller that was given it, so this reference is dropped after the
    // controller's.
    boost::shared_ptr<CAttachmentsModel> attachmentModel;
    boost::shared_ptr<CAttachmentsController> attachments;
};

// Image objects are not among the kinds this library can make yet: a
// picture shows its route by landing in the images folder (moved there, so
// nothing is left to attach).
TEST_F(StagingAreaTest, EachFileTakesTheRouteItsExtensionCallsForOrBecomesAnAttachmentLink)
{
    // A null "made" means the call succeeds with no object and the file stays in scratch, as for
    // lesson.folioset. Paths in "landed" are relative to the working folder.
    struct Case {
        const char* name;
        const char* made;   // "image", an attachment "link", or nothing
        const char* landed; // a file the route leaves in the working folder
    } const cases[] = {
        {"photo.JPG", "image", "images/photo.JPG"},
        {"old.bmp", "image", "images/old.png"}, // the picture of its PNG copy
        {"page.HTML", "link", "attachments/page.HTML"},
        {"sound.wav", "link", "attachments/sound.wav"},
        {"broken.tiff", "link", "attachments/broken.tiff"},
        {"empty.galleryitem", "link", "attachments/empty.galleryitem"},
        {"lesson.folioset", nullptr, "scratch/lesson.folioset"},
        {"notes.txt", "link", "attachments/notes.txt"},
    };
    for (const Case& c : cases) {
        COrvelFilePathArray files;
        const QString name(c.name);
        // The suffix comparison is case sensitive: a new row ending in ".jpg" would fall through
        // to the last branch and get plain text instead of a picture.
        if (name.endsWith(".JPG"))
            files.Add(StagedPicture(name, 40, 30, "PNG"));
        else if (name.endsWith(".bmp"))
            files.Add(StagedPicture(name, 40, 30, "BMP"));
        else
            files.Add(Staged(name, QByteArray("bytes of ") + c.name));
        CAnnotationArray objects;
        EXPECT_EQ(manager->CreateAnnotationsOnFilesInStagingArea(files, objects), S_OK);
        EXPECT_EQ(objects.GetCount(), c.made ? 1u : 0u) << c.name;
        // The count is tested again because a failed EXPECT doesn't stop the test, and objects[0]
        // must not be read from an empty array.
        if (c.made && objects.GetCount() == 1) {
            const QString xml = Xml(objects[0]);
            if (QString(c.made) == "link") {
                EXPECT_TRUE(xml.contains("file://")) << c.name << " " << xml.toStdString();
            } else {
                EXPECT_TRUE(xml.startsWith("<image") && xml.contains(QString("xlink:href=\"") + c.landed + "\""))
                    << c.name << " " << xml.toStdString();
            }
        }
        EXPECT_TRUE(QFileInfo::exists(InWork(c.landed))) << c.name;
    }
}

// A file named as a picture that no picture can be read from takes the
// route of any file no object came of: it becomes an attachment link under
// its own name, and no copy of it stays among the pictures.
TEST_F(StagingAreaTest, APictureThatCannotBeReadBecomesAnAttachmentLinkAndLeavesNoPicture)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // Cutting 20 bytes removes the 12-byte IEND chunk that ends a PNG and 8 bytes before it, while
    // the header stays whole. "again.png" repeats the bytes of "words.png", so anything remembered
    // from the first failure under that content would show up here.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"words.png", "no picture, only words"},
        {"cut.png", png.left(png.size() - 20)},
        {"words.jpg", "no picture either"},
        {"again.png", "no picture, only words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COrvelFilePathArray files;
        files.Add(Staged(c.name, c.bytes));
        CAnnotationArray objects;
        manager->CreateAnnotationsOnFilesInStagingArea(files, objects);
        ASSERT_EQ(objects.GetCount(), 1u);
        EXPECT_TRUE(Xml(objects[0]).contains(QString("file://attachments/") + c.name)) << Xml(objects[0]).toStdString();
        EXPECT_TRUE(QFileInfo::exists(InWork(QString("attachments/") + c.name)));
        EXPECT_TRUE(QDir(InWork("images")).entryList(QDir::Files).isEmpty())
            << QDir(InWork("images")).entryList(QDir::Files).join(' ').toStdString();
        // An empty folder isn't enough: the manager must not keep a token for the rejected picture
        // either.
        EXPECT_TRUE(manager->GetPathNameForToken(QString("images/%1").arg(c.name).toStdWString().c_str()).IsEmptyPath());
    }
    // The same words as a file the working set holds already (an opened
    // lesson's): that one stays as it was.
    CAtlString held;
    // Goes straight into the working set, which accepts the bytes although they are no picture.
    // "twin.png" then brings equal content, so clearing up after its failure must not take
    // held.png or its token along.
    ASSERT_EQ(manager->CopyFileToWorkingSet(Source("held.png", "no picture, only words"), L"held", held), S_OK);
    COrvelFilePathArray files;
    files.Add(Staged("twin.png", "no picture, only words"));
    CAnnotationArray objects;
    manager->CreateAnnotationsOnFilesInStagingArea(files, objects);
    ASSERT_EQ(objects.GetCount(), 1u);
    EXPECT_TRUE(Xml(objects[0]).contains("file://attachments/twin.png")) << Xml(objects[0]).toStdString();
    EXPECT_EQ(Q(manager->GetPathNameForToken(held).GetFilePathString()).toStdString(),
              InWork("images/held.png").toStdString());
    EXPECT_EQ(QDir(InWork("images")).entryList(QDir::Files).join(' ').toStdString(), "held.png");
}

TEST_F(StagingAreaTest, InternetShortcutsShowTheAddressWhenNamedAfterIt)
{
    struct Case {
        const char* file;
        const char* shown;
    } const cases[] = {
        {"httpexample.org.url", "http://example.org/"},
        {"Example site.url", "Example site"},
    };
    for (const Case& c : cases) {
        COrvelFilePathArray files;
        files.Add(Staged(c.file, "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
        CAnnotationArray objects;
        manager->CreateAnnotationsOnFilesInStagingArea(files, objects);
        ASSERT_EQ(objects.GetCount(), 1u) << c.file;
        const QString xml = Xml(objects[0]);
        // The leading ">" ties the match to the start of an element's text, so an address held
        // only in an attribute doesn't count.
        EXPECT_TRUE(xml.contains(QString(">") + c.shown)) << xml.toStdString();
        EXPECT_FALSE(files[0].FileExists());
    }
}

TEST_F(StagingAreaTest, WideObjectsAreNarrowedKeepingCornerAndShape)
{
    CAnnotationArray objects;
    objects.Add(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(10, 20, 1600, 400))));
    objects.Add(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE, RectF(0, 0, 800, 100))));
    // With a limit of 800 the first object is scaled by 800/1600 = 0.5, so its height goes from
    // 400 to 200 while its corner stays at (10, 20). The second is exactly at the limit and must
    // not change.
    LimitAnnotationsToMaximumWidth(objects, 800, false);
    const RectF wide = Position(objects[0]);
    EXPECT_FLOAT_EQ(wide.X, 10);
    EXPECT_FLOAT_EQ(wide.Y, 20);
    EXPECT_FLOAT_EQ(wide.Width, 800);
    EXPECT_FLOAT_EQ(wide.Height, 200);
    const RectF fits = Position(objects[1]);
    EXPECT_FLOAT_EQ(fits.Width, 800);
    EXPECT_FLOAT_EQ(fits.Height, 100);
}

TEST_F(StagingAreaTest, PictureNamesWithMarkupCharactersAreEscapedInTheImageElement)
{
    // The name stands inside a double-quoted attribute, where a raw quote would end the value
    // early and a raw "<" would make the XML malformed.
    const CAtlStringA text = CTempFileManager::ImageElementText(L"images/a\"b<c>.png", 40, 30);
    EXPECT_STREQ(text.GetString(),
                 "<image x=\"0\" y=\"0\" width=\"40\" height=\"30\" xlink:href=\"images/a&quot;b&lt;c&gt;.png\"/>");
}

TEST_F(StagingAreaTest, FilesFromElsewhereStayWhereTheyAre)
{
    COrvelFilePathArray files;
    files.Add(Source("outside.txt", "outside"));
    CAnnotationArray objects;
    // Unlike the staging call, which uses up the shortcut files above, this one must leave its
    // source in place.
    manager->CreateAnnotationsOnFiles(files, objects);
    EXPECT_EQ(objects.GetCount(), 1u);
    EXPECT_TRUE(files[0].FileExists());
}

TEST_F(StagingAreaTest, DownloadedContentMustGiveExactlyOneObject)
{
    IAnnotation4Base* object = nullptr;
    // A folder without web pages gives no object: reported, not dropped.
    QDir().mkpath(Staging() + "/empty");
    EXPECT_EQ(manager->HandleStagingAreaDownloadContent(COrvelFilePath(W(Staging() + "/empty")),
                                                        COrvelFilePath(W(Staging() + "/none.xml")), &object),
              E_FAIL);
    EXPECT_EQ(object, nullptr);

    const COrvelFilePath metadata = Staged("meta.xml", "<metadata/>");
    // On success the caller owns one reference to the object, given back by the Release at the
    // end. The metadata file leaves scratch, and the object's XML refers to it under
    // annotationmetadata.
    ASSERT_EQ(manager->HandleStagingAreaDownloadContent(Staged("content.txt", "content"), metadata, &object), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(Xml(object).contains("annotationmetadata/meta.xml")) << Xml(object).toStdString();
    EXPECT_FALSE(metadata.FileExists());
    object->Release();
}

// A picture cut short of its end, or whose data is damaged between a whole
// header and a whole end, cannot be read: the placeholder gets no size from
// it rather than the size its header names.
TEST_F(StagingAreaTest, ADownloadPreviewCutShortOfItsEndTakesNoSizeFromItsHeader)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    QByteArray damaged = png;
    // Changes 16 bytes around the middle; for a 200-byte file these are indexes 92 to 107. XOR
    // with a nonzero value alters every byte it touches, so none keeps its old value by chance.
    for (int i = damaged.size() / 2 - 8; i < damaged.size() / 2 + 8; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    const struct {
        const char* name;
        QByteArray bytes;
        float width, height;
    } cases[] = {
        {"whole.png", png, 64, 48},
        {"cut.png", png.left(png.size() - 20), 0, 0},
        {"damaged.png", damaged, 0, 0},
        // The same file again after a damaged one: still measured.
        {"again.png", png, 64, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IAnnotation4Base> preview = manager->HandleStagingAreaDownloadPreview(Staged(c.name, c.bytes));
        // An unreadable picture still yields a placeholder; only its width and height are zero.
        ASSERT_TRUE(preview != nullptr);
        const RectF place = Position(preview);
        EXPECT_EQ(place.Width, c.width);
        EXPECT_EQ(place.Height, c.height);
    }
}

TEST_F(StagingAreaTest, PicturesBecomeTextureFillsAndFailuresResetTheFill)
{
    SDBrushConfigure fill;
    EXPECT_EQ(manager->CreateBrushOnFileInStagingArea(StagedPicture("tile.png", 8, 8), fill), S_OK);
    EXPECT_EQ(static_cast<int>(fill.GetActiveBrushType()), 1);
    EXPECT_EQ(Q(fill.m_TextureBrush.m_strToken), QString("images/tile.png"));

    // Each further case starts from a copy of the textured fill, so a kept or a cleared texture
    // can be told apart from one that was never set.
    SDBrushConfigure untouched = fill;
    manager->CreateBrushOnFileInStagingArea(Staged("notes.txt", "x"), untouched);
    EXPECT_EQ(Q(untouched.m_TextureBrush.m_strToken), QString("images/tile.png"));

    SDBrushConfigure reset = fill;
    // The extension decides the outcome: notes.txt leaves the fill alone, while a file named as a
    // picture but unreadable makes the call fail and takes the texture type away.
    EXPECT_TRUE(FAILED(manager->CreateBrushOnFileInStagingArea(Staged("broken.tiff", "x"), reset)));
    EXPECT_NE(static_cast<int>(reset.GetActiveBrushType()), 1);
}

} // namespace
