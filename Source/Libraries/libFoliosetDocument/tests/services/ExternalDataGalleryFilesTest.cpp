/*
 * Checks how CExternalDataConverter turns single files, or a gathered list of files, into gallery
 * items. Source files are written under the fixture's folder and handed over by path or through
 * Gather; the resulting item is then read back as an archive: its entry names, its metadata and
 * its parsed page0.svg. Two test doubles stand in for the outside world, a scripted converter for
 * media and lesson files and a delegate that answers the picture questions. Order matters where a
 * conversion consumes its source or where a gathered list shrinks as its files are handled.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <tinyxml.h>

#include "CompressImageCommand.h"
#include "ExternalDataConverter.h"
#include "ExternalDataTestSupport.h"
#include "WorkingFolderTestSupport.h"
#include "SDImage.h"
#include "ziphelper.h"

#include <QPixmap>

using namespace WorkingFolderTest;

namespace {

const QString kPrefix = QStringLiteral("application/x-orveltech-galleryitem;x-original-type=");

// The root "svg" of an item's page, parsed.
struct Page {
    // Owns the nodes that root and first point to, so both pointers are good only while this Page
    // lives.
    TiXmlDocument xml;
    TiXmlElement* root = nullptr;
    TiXmlElement* first = nullptr;
    // Parse reads up to a terminating zero, which a QByteArray's constData() supplies. Bytes that
    // hold no element leave root and first null, and Attr copes with that.
    explicit Page(const QByteArray& bytes)
    {
        xml.Parse(bytes.constData());
        root = xml.RootElement();
        first = root ? root->FirstChildElement() : nullptr;
    }
    // Returns an empty string for a null element as well as for an absent attribute, so a bad page
    // shows up as a failed comparison and not as a crash. A caller therefore can't tell an absent
    // attribute from an empty one; the photo test relies on this when it expects no soundtoken.
    std::string Attr(TiXmlElement* e, const char* name) const
    {
        const char* value = e ? e->Attribute(name) : nullptr;
        return value ? value : "";
    }
};

// Answers the reduction questions without showing anything. Both go through Ask, so one counter
// covers the edit and the insert question and a test can tell how often the user would have been
// disturbed.
class CNoDelegate : public ICommandUiDelegate, public OrvelCompressImage::ICompressImageCommandUiDelegate
{
public:
    bool AskReduceResolutionOnEdit(std::pair<bool, bool>& answer) override { return Ask(answer); }
    bool AskReduceResolutionOnInsert(std::pair<bool, bool>& answer) override { return Ask(answer); }
    int asked = 0;

private:
    bool Ask(std::pair<bool, bool>& answer)
    {
        ++asked;
        // The pair is written in full, so what the caller had in it before doesn't matter. The
        // question itself counts as answered, since Ask returns true.
        answer = {false, false};
        return true;
    }
};

class ExternalDataGalleryFilesTest : public WorkingFolderFixture
{
protected:
    // The write helpers are given paths inside this folder, so it has to exist before a test body
    // starts. mkpath also succeeds when the folder is already there.
    ExternalDataGalleryFilesTest() { QDir().mkpath(Folder()); }

    QString Folder() const { return root.path() + "/gathered"; }
    QString In(const QString& name) const { return Folder() + "/" + name; }
    COrvelDirectoryPath ItemFolder() const { return COrvelDirectoryPath(W(root.path() + "/item")); }
    // Finished items go directly under root, apart from the sources in Folder(), so checking that
    // a source is gone or still there isn't disturbed by the output.
    COrvelFilePath Target(const QString& name) const { return COrvelFilePath(W(root.path() + "/" + name)); }

    // The converter over the files, gathered into its work folder.
    std::unique_ptr<CExternalDataConverter> Gather(const QStringList& files, unsigned long sound = 0,
                                                   unsigned long video = 0, IFileConverter* runner = nullptr)
    {
        // The sound and video values decide which media this converter may convert. With the
        // default 0 for both, audio and video files are left as they are.
        std::unique_ptr<CExternalDataConverter> converter(new CExternalDataConverter(false, sound, video));
        COrvelFilePathArray list;
        for (const QString& file : files)
            list.Add(COrvelFilePath(W(file)));
        // A new folder for each call, work-1, then work-2 and so on, keeps files of the same name
        // from meeting those of an earlier converter. One test gathers a.avi three times and needs
        // this.
        converter->InitializeToFiles(list, COrvelDirectoryPath(W(root.path() + "/work-" + QString::number(++made))),
                                     runner, boost::shared_ptr<SDImage>());
        return converter;
    }

    // The names come in list order, and the tests compare them as a list, so a changed order fails
    // as well as a changed name.
    QStringList GatheredNames(const CExternalDataConverter& converter) const
    {
        QStringList names;
        for (size_t i = 0; i < converter.GetGatheredFiles().GetCount(); ++i)
            names << Q(converter.GetGatheredFiles()[i].GetFileName());
        return names;
    }

    // Raised before use, so the first work folder is work-1.
    int made = 0;
};

TEST_F(ExternalDataGalleryFilesTest, EveryFileGetsItsKindAndFormat)
{
    // Both GIF rows need real files, because the answer depends on the content: two frames give
    // the animation type, while the still picture gives plain image/gif. The other rows name files
    // that this test doesn't write, so their answer has to come from the name.
    WriteTwoFrameGif(In("moving.gif"));
    WritePicture(In("still.gif"), 2, 2, "PNG");  // a still picture under a GIF name
    // Upper and lower case extensions are mixed on purpose: Photo.JPG and a.jpeg must agree, and
    // a.EMF must be recognised like a.wmf. The rows of kind 1 and 2 report image/png, the format
    // they are converted to. README has no extension and is treated like notes.pdf, as a shortcut.
    const struct {
        QString file;
        unsigned kind;
        QString format;
    } cases[] = {
        {"Photo.JPG", 0, "image/jpeg"},
        {"a.jpeg", 0, "image/jpeg"},
        {"a.png", 0, "image/png"},
        {"a.EMF", 2, "image/png"},
        {"a.wmf", 2, "image/png"},
        {"a.tif", 1, "image/png"},
        {"a.bmp", 1, "image/png"},
        {"a.xpm", 1, "image/png"},
        {"moving.gif", 0, "image/gif;x-orveltech-folioset-animation=yes"},
        {"still.gif", 0, "image/gif"},
        {"a.swf", 5, "application/x-shockwave-flash"},
        {"a.flv", 4, "flv-application/octet-stream"},
        {"a.mp3", 3, "audio/mp3;x-orveltech-folioset-sound=yes"},
        {"a.URL", 6, "image/xml+svg;x-orveltech-folioset-link=web"},
        {"notes.pdf", 7, "image/xml+svg;x-orveltech-folioset-link=shortcut"},
        {"README", 7, "image/xml+svg;x-orveltech-folioset-link=shortcut"},
    };
    for (const auto& c : cases) {
        // The out string starts with other text, so a function that appended to it or left it
        // alone would fail the comparison below.
        CAtlString format(L"stale");
        EXPECT_EQ(CExternalDataConverter::GetFormatFromFile(COrvelFilePath(W(In(c.file))), format), c.kind)
            << c.file.toStdString();
        EXPECT_EQ(Q(format), kPrefix + c.format) << c.file.toStdString();
    }
}

TEST_F(ExternalDataGalleryFilesTest, APhotoKeepsItsNameAndGetsAPageOfItsSizeAndAPreviewOf128)
{
    const QString photo = WritePicture(In("Photo.JPG"), 300, 150, "JPG");
    CExternalDataConverter converter(false, 0, 0);
    // No list was gathered before this call; the conversion works from the path it is handed. The
    // last argument is false, which lets the converter consume the source. ASSERT is used because
    // everything after it reads the item.
    ASSERT_EQ(converter.ConvertToOrvelGalleryFile(ItemFolder(), COrvelFilePath(W(photo)), Target("photo.galleryitem"),
                                                  false),
              S_OK);
    const QString item = Q(Target("photo.galleryitem").GetFilePathString());
    const std::vector<std::string> entries = ZipEntries(item);
    // The entry keeps the spelling Photo.JPG, with its capitals; the page's link further down must
    // use the same spelling to find it.
    for (const char* name : {"page0.svg", "preview.png", "imsmanifest.xml", "metadata.xml", "images/Photo.JPG"})
        EXPECT_TRUE(HasEntry(entries, name)) << name;
    Page page(ZipEntry(item, "page0.svg"));
    EXPECT_EQ(page.Attr(page.root, "width"), "300");
    EXPECT_EQ(page.Attr(page.root, "height"), "150");
    EXPECT_EQ(page.Attr(page.first, "xlink:href"), "images/Photo.JPG");
    EXPECT_EQ(page.Attr(page.first, "soundtoken"), "");
    const QImage preview = QImage::fromData(ZipEntry(item, "preview.png"));
    // Checks the longer side, so the rule holds for pictures in either orientation. For this 300 x
    // 150 photo that is the width.
    EXPECT_EQ(std::max(preview.width(), preview.height()), 128);
    const QString metadata = QString::fromUtf8(ZipEntry(item, "metadata.xml"));
    EXPECT_TRUE(metadata.contains(kPrefix + "image/jpeg"));
    // The character U+FEFF must be somewhere in the decoded text. A change to how the metadata is
    // written that drops it fails here.
    EXPECT_TRUE(metadata.contains(QChar(0xFEFF)));
    // Moved in: gone from its place.
    EXPECT_FALSE(QFileInfo::exists(photo));
}

TEST_F(ExternalDataGalleryFilesTest, ACopiedSourceStaysWhateverItsKind)
{
    // Converted pictures and shortcuts are never moved: the source was
    // deleted all the same once, though the caller asked for a copy.
    const QStringList sources = {WritePicture(In("scan.tif"), 20, 10, "TIFF"), WritePicture(In("p.png"), 5, 5, "PNG"),
                                 WriteUrlShortcut(In("site.url"), "https://example.org/"),
                                 WriteBytes(In("notes.pdf"), "%PDF-1.4")};
    // The four sources cover a converted picture, a picture stored as it is, a web link and an
    // attachment. They all go to the same target, so a conversion must also cope with an item that
    // already exists there.
    for (const QString& source : sources) {
        CExternalDataConverter converter(false, 0, 0);
        EXPECT_EQ(converter.ConvertToOrvelGalleryFile(ItemFolder(), COrvelFilePath(W(source)), Target("x.galleryitem"),
                                                      true),
                  S_OK)
            << source.toStdString();
        EXPECT_TRUE(QFileInfo::exists(source)) << source.toStdString();
    }
    // The TIFF became a PNG in the item.
    CExternalDataConverter converter(false, 0, 0);
    // Comes after the loop because false gives the source up: scan.tif is gone afterwards, even
    // though the item holds a newly made PNG and not the file itself.
    converter.ConvertToOrvelGalleryFile(ItemFolder(), COrvelFilePath(W(sources[0])), Target("scan.galleryitem"), false);
    const QString item = Q(Target("scan.galleryitem").GetFilePathString());
    EXPECT_TRUE(HasEntry(ZipEntries(item), "images/scan.png"));
    EXPECT_FALSE(QFileInfo::exists(sources[0]));
}

TEST_F(ExternalDataGalleryFilesTest, ASoundIsATextObjectWithTheSoundOrThePictureOfTheSoundImage)
{
    CExternalDataConverter plain(false, 0, 0);
    const QString song = WriteBytes(In("song.mp3"), "ID3 not really a song");
    // The song is copied, not moved, because the second half of the test gathers the same file
    // again.
    ASSERT_EQ(plain.ConvertToOrvelGalleryFile(ItemFolder(), COrvelFilePath(W(song)), Target("a.galleryitem"), true), S_OK);
    const QString a = Q(Target("a.galleryitem").GetFilePathString());
    EXPECT_TRUE(HasEntry(ZipEntries(a), "sounds/song.mp3"));
    // Without a sound image the page shows the file name as text, in Times New Roman, and links it
    // to the stored sound.
    const QString text = QString::fromUtf8(ZipEntry(a, "page0.svg"));
    EXPECT_TRUE(text.contains("song.mp3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Times New Roman")) << text.toStdString();
    EXPECT_TRUE(text.contains("sounds/song.mp3")) << text.toStdString();

    // With a sound image, as the gallery's converter gives it.
    QImage picture(64, 32, QImage::Format_ARGB32);
    // A QImage made from a size alone has undefined pixels, so it is filled before use.
    picture.fill(Qt::green);
    boost::shared_ptr<SDImage> image(new SDImage(QPixmap::fromImage(picture)));
    CExternalDataConverter withImage(false, 0, 0);
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(W(song)));
    // The sound image is handed over together with the file list, so this converter must be
    // initialized, unlike the plain one above. The conversion then takes the gathered file, which
    // it may consume.
    withImage.InitializeToFiles(files, COrvelDirectoryPath(W(root.path() + "/w")), nullptr, image);
    ASSERT_EQ(withImage.ConvertToOrvelGalleryFile(ItemFolder(), withImage.GetGatheredFiles()[0], Target("b.galleryitem"),
                                                  false),
              S_OK);
    const QString b = Q(Target("b.galleryitem").GetFilePathString());
    EXPECT_TRUE(HasEntry(ZipEntries(b), "images/soundimage.png"));
    Page page(ZipEntry(b, "page0.svg"));
    // The picture itself carries the sound here: one element links to soundimage.png and names the
    // song in its soundtoken. The page takes the picture's width of 64.
    EXPECT_EQ(page.Attr(page.first, "soundtoken"), "sounds/song.mp3");
    EXPECT_EQ(page.Attr(page.first, "soundlaunch"), "1");
    EXPECT_EQ(page.Attr(page.first, "xlink:href"), "images/soundimage.png");
    EXPECT_EQ(page.Attr(page.root, "width"), "64");
}

TEST_F(ExternalDataGalleryFilesTest, VideoAndFlashPagesTakeTheMovieSize)
{
    // The FLV row has four bytes and so no movie size, and its page comes out as 100 x 75. The
    // good Flash header gives its own 550 x 400. A Flash file that can't be read still becomes an
    // item, with a page of 0 x 0. None of the three gets a preview.
    const struct {
        QString file;
        QByteArray header;  // empty: a proper header of 550 x 400
        const char* element;
        const char* width;
        const char* height;
        bool preview;
        const char* placed;
    } cases[] = {
        {"clip.flv", "FLV\x01", "video", "100", "75", false, "videos/clip.flv"},
        {"movie.swf", "", "flash", "550", "400", false, "flash/flash1/movie.swf"},
        {"broken.swf", "nothing", "flash", "0", "0", false, "flash/flash1/broken.swf"},
    };
    for (const auto& c : cases) {
        const QString source = c.header.isEmpty() ? WriteSwfHeader(In(c.file), 550, 400) : WriteBytes(In(c.file), c.header);
        CExternalDataConverter converter(false, 0, 0);
        // Each round writes the same m.galleryitem, so a conversion has to replace what the
        // previous round left there.
        ASSERT_EQ(converter.ConvertToOrvelGalleryFile(ItemFolder(), COrvelFilePath(W(source)), Target("m.galleryitem"),
                                                      false),
                  S_OK)
            << c.file.toStdString();
        const QString item = Q(Target("m.galleryitem").GetFilePathString());
        const std::vector<std::string> entries = ZipEntries(item);
        EXPECT_TRUE(HasEntry(entries, c.placed)) << c.file.toStdString();
        EXPECT_EQ(HasEntry(entries, "preview.png"), c.preview) << c.file.toStdString();
        Page page(ZipEntry(item, "page0.svg"));
        EXPECT_EQ(page.Attr(page.root, "width"), c.width) << c.file.toStdString();
        EXPECT_EQ(page.Attr(page.root, "height"), c.height) << c.file.toStdString();
        // Must stop the test when there is no element, because the next line reads through the
        // pointer.
        ASSERT_TRUE(page.first) << c.file.toStdString();
        // Compares the characters. EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(page.first->Value(), c.element);
        if (std::string(c.element) == "video") {
            EXPECT_EQ(page.Attr(page.first, "type"), "video/x-flv");
        }
    }
}

TEST_F(ExternalDataGalleryFilesTest, AttachmentsAndShortcutsBecomeLinkedTextObjects)
{
    CExternalDataConverter converter(false, 0, 0);
    const QString pdf = WriteBytes(In("notes.pdf"), "%PDF-1.4");
    ASSERT_EQ(converter.ConvertToOrvelGalleryFile(ItemFolder(), COrvelFilePath(W(pdf)), Target("n.galleryitem"), false),
              S_OK);
    const QString notes = Q(Target("n.galleryitem").GetFilePathString());
    EXPECT_TRUE(HasEntry(ZipEntries(notes), "attachments/notes.pdf"));
    EXPECT_TRUE(HasEntry(ZipEntries(notes), "preview.png"));
    const QString page = QString::fromUtf8(ZipEntry(notes, "page0.svg"));
    EXPECT_TRUE(page.contains("file://attachments/notes.pdf")) << page.toStdString();
    EXPECT_TRUE(page.contains(">notes<") || page.contains("notes")) << page.toStdString();
    // The attachment has to be listed in the manifest too, not just stored in the archive.
    EXPECT_TRUE(QString::fromUtf8(ZipEntry(notes, "imsmanifest.xml")).contains("attachments/notes.pdf"));

    const QString url = WriteUrlShortcut(In("Lesson site.url"), "https://example.org/fractions");
    ASSERT_EQ(converter.ConvertToOrvelGalleryFile(ItemFolder(), COrvelFilePath(W(url)), Target("u.galleryitem"), false),
              S_OK);
    const QString site = Q(Target("u.galleryitem").GetFilePathString());
    // A web shortcut leaves no file of its own in the item. Its address goes into the page as a
    // link, shown under the shortcut's name without the extension.
    for (const std::string& entry : ZipEntries(site))
        EXPECT_TRUE(entry == "page0.svg" || entry == "preview.png" || entry == "imsmanifest.xml" ||
                    entry == "metadata.xml")
            << entry;
    const QString linked = QString::fromUtf8(ZipEntry(site, "page0.svg"));
    EXPECT_TRUE(linked.contains("https://example.org/fractions")) << linked.toStdString();
    EXPECT_TRUE(linked.contains("Lesson site")) << linked.toStdString();
}

TEST_F(ExternalDataGalleryFilesTest, AnItemThatCannotBeMadeIsNotListedAndMediaStopTheList)
{
    const QString png = WritePicture(In("p.png"), 8, 8, "PNG");
    const QString broken = WriteBytes(In("broken.png"), "not a picture");
    const QString wav = WriteBytes(In("s.wav"), "RIFF");
    // Two bytes are no complete archive, but they are enough here: a file that is already a
    // gallery item is listed under its own name and not converted.
    const QString item = WriteBytes(In("ready.galleryitem"), "PK");

    std::unique_ptr<CExternalDataConverter> converter = Gather({item, png, broken});
    COrvelFilePathArray out;
    // S_FALSE tells the caller that the list is usable but shorter than what was gathered. Three
    // files went in, broken.png fell out, and the other two keep their order.
    EXPECT_EQ(converter->GetGalleryFiles(out), S_FALSE);
    ASSERT_EQ(out.GetCount(), 2u);
    EXPECT_EQ(Q(out[0].GetFileName()), QStringLiteral("ready.galleryitem"));  // unchanged
    EXPECT_TRUE(HasEntry(ZipEntries(Q(out[1].GetFilePathString())), "images/p.png"));

    std::unique_ptr<CExternalDataConverter> media = Gather({png, wav, item});
    COrvelFilePathArray partial;
    // Media are a hard stop, unlike a broken picture. The PNG ahead of s.wav is already in the
    // list, while ready.galleryitem behind it is not reached, so the count is 1 and not 2.
    EXPECT_EQ(media->GetGalleryFiles(partial), E_FAIL);
    EXPECT_EQ(partial.GetCount(), 1u);
}

TEST_F(ExternalDataGalleryFilesTest, MediaAreConvertedWhenTheConverterCanAndTheUserHearsOfWhatIsNot)
{
    // These two are gathered in more than one block below, so gathering has to leave the originals
    // in place.
    const QStringList videos = {WriteBytes(In("a.avi"), "avi"), WriteBytes(In("b.WMV"), "wmv")};
    {
        // Declared before the converter that gets its address, so it is destroyed after it.
        CScriptedFileConverter runner;
        // With both values 0 the videos stay in the list under their own names, and the user gets
        // one message for the two files, not one each.
        std::unique_ptr<CExternalDataConverter> converter = Gather(videos, 0, 0, &runner);
        EXPECT_EQ(GatheredNames(*converter), (QStringList{"a.avi", "b.WMV"}));
        EXPECT_TRUE(runner.conversions.empty());
        EXPECT_EQ(runner.unsupportedShown, 1);
    }
    {
        CScriptedFileConverter runner;
        std::unique_ptr<CExternalDataConverter> converter = Gather(videos, 0, 0xFC00000ul, &runner);
        EXPECT_EQ(GatheredNames(*converter), (QStringList{"a.flv", "b.flv"}));
        EXPECT_EQ(runner.conversions, (std::vector<std::string>{"a.avi -> flv", "b.WMV -> flv"}));
        EXPECT_EQ(runner.unsupportedShown, 0);
        // The converted file replaces its source in the work folder; a leftover a.avi would be a
        // stray file there.
        EXPECT_FALSE(converter->GetGatheredFiles()[0].GetDirectoryPath().CreateFilePath(L"a.avi").FileExists());
        EXPECT_FALSE(converter->NeedToConvertFiles());
    }
    {
        // A conversion that fails drops the file, and says so once.
        CScriptedFileConverter runner;
        runner.fails = true;
        // A video and a sound both fail here, and still one message is shown. The picture, which
        // needs no conversion, stays in the list.
        std::unique_ptr<CExternalDataConverter> converter =
            Gather({videos[0], WriteBytes(In("tune.wav"), "wav"), WritePicture(In("p.png"), 2, 2, "PNG")}, 0x70000ul,
                   0xFC00000ul, &runner);
        EXPECT_EQ(GatheredNames(*converter), (QStringList{"p.png"}));
        EXPECT_EQ(runner.unsupportedShown, 1);
    }
    // Case doesn't matter to these two checks, as .AIFF and .MPG show. The .mp3 row is false for
    // both because such a file is taken as it is.
    const struct {
        const wchar_t* extension;
        bool sound, video;
    } masks[] = {{L".AIFF", true, false}, {L".wav", true, false}, {L".wma", true, false}, {L".asf", false, true},
                 {L".MPG", false, true},  {L".mp3", false, false}};
    CExternalDataConverter all(false, 0x70000ul, 0xFC00000ul), none(false, 0, 0);
    for (const auto& m : masks) {
        EXPECT_EQ(all.IsSoundConvertible(m.extension), m.sound) << Q(m.extension).toStdString();
        EXPECT_EQ(all.IsVideoConvertible(m.extension), m.video) << Q(m.extension).toStdString();
        EXPECT_FALSE(none.IsSoundConvertible(m.extension) || none.IsVideoConvertible(m.extension));
    }
    std::unique_ptr<CExternalDataConverter> empty = Gather({});
    // There is neither a file nor a runner here, and the call has to report failure without using
    // the null pointer.
    EXPECT_EQ(empty->ConvertFilesThatNeedConversion(nullptr), E_FAIL);
}

TEST_F(ExternalDataGalleryFilesTest, OlderLessonFilesGoToTheirConverterAndCollectionsIntoThePersonalCollection)
{
    // Unlike the two checks above, NeedsConversion does respect case: .qvk is true and .QVK is
    // false. Callers must pass the extension in lower case.
    const struct {
        const wchar_t* extension;
        bool needs;
    } table[] = {{L".qvi", true}, {L".qvt", true}, {L".qvc", true}, {L".flp", true}, {L".fsk", true},
                 {L".qvk", true}, {L".mpeg", true}, {L".aif", true}, {L".QVK", false}, {L".png", false}};
    for (const auto& t : table)
        EXPECT_EQ(NeedsConversion(t.extension), t.needs) << Q(t.extension).toStdString();

    CScriptedFileConverter runner;
    // Lesson files are converted although both media values are 0, so those values don't govern
    // them. The extension of the result depends on the source: .qvc becomes .gallery and .fsk
    // becomes .folioset.
    std::unique_ptr<CExternalDataConverter> converter =
        Gather({WriteBytes(In("old.qvc"), "qvc"), WriteBytes(In("lesson.fsk"), "fsk")}, 0, 0, &runner);
    EXPECT_EQ(GatheredNames(*converter), (QStringList{"old.gallery", "lesson.folioset"}));

    std::vector<QString> installed;
    // The installer is set for the whole class, not for one converter, and this one writes to a
    // local vector.
    CExternalDataConverter::SetGalleryCollectionInstaller([&installed](const COrvelFilePath& file) {
        installed.push_back(Q(file.GetFileName()));
        return S_OK;
    });
    // The path is copied out first, because adding the collection removes it from the list and
    // index 0 is the lesson file afterwards.
    const COrvelFilePath collection = converter->GetGatheredFiles()[0];
    converter->AddGalleryFilesToGallery();
    // An empty installer is put back before the vector goes out of scope, so later tests can't
    // call into it.
    CExternalDataConverter::SetGalleryCollectionInstaller(GalleryCollectionInstaller());
    EXPECT_EQ(installed, (std::vector<QString>{"old.gallery"}));
    EXPECT_EQ(GatheredNames(*converter), (QStringList{"lesson.folioset"}));
    EXPECT_FALSE(collection.FileExists());
}

TEST_F(ExternalDataGalleryFilesTest, ALargeBitmapIsTurnedIntoAPngAndOfferedForReduction)
{
    // Above the reduction threshold (1,310,720 bytes).
    const QString bmp = WritePicture(In("board.bmp"), 800, 600, "BMP");
    // Guards the test itself: at three bytes a pixel 800 x 600 gives 1,440,000 bytes, but a
    // smaller pixel format would fall below the threshold and the rest would prove nothing.
    ASSERT_GT(QFileInfo(bmp).size(), 1310720);
    std::unique_ptr<CExternalDataConverter> converter = Gather({bmp});
    CNoDelegate delegate;
    CAnnotationArray objects;
    EXPECT_EQ(converter->ConvertFilesThatNeedImageCompression(&delegate, objects), 1);
    EXPECT_EQ(delegate.asked, 1);
    // The bitmap becomes a PNG even though the delegate answered false twice, so the change of
    // format doesn't depend on the answer.
    EXPECT_EQ(GatheredNames(*converter), (QStringList{"board.png"}));
    EXPECT_TRUE(converter->GetGatheredFiles()[0].FileExists());

    // The two failures are tested apart: here the list has a file but the delegate is null, below
    // the delegate is good but the list is empty.
    EXPECT_EQ(converter->ConvertFilesThatNeedImageCompression(nullptr, objects), E_FAIL);
    std::unique_ptr<CExternalDataConverter> none = Gather({});
    EXPECT_EQ(none->ConvertFilesThatNeedImageCompression(&delegate, objects), E_FAIL);
}

TEST_F(ExternalDataGalleryFilesTest, AnItemWithoutMetadataGetsTheTemplateMetadata)
{
    const QString page = WriteBytes(In("page0.svg"), "<svg width=\"800\" height=\"600\"/>");
    const COrvelFilePath item = Target("compact.galleryitem");
    // Zipping just the page gives an item that has page0.svg and no metadata.xml, the state the
    // repair looks for.
    ASSERT_TRUE(CZipHelper::ZipFileToFile(COrvelFilePath(W(page)), item));
    CExternalDataConverter converter(false, 0, 0);
    EXPECT_EQ(converter.ReconstructCompactGalleryItem(item, COrvelDirectoryPath(W(root.path()))), S_OK);
    const QString metadata = QString::fromUtf8(ZipEntry(Q(item.GetFilePathString()), "metadata.xml"));
    EXPECT_TRUE(metadata.contains(kPrefix + "image/xml+svg;x-orveltech-folioset-page=template"));
    // The repair works in a fixupscratch folder under the directory it was given, and must not
    // leave its copy of the metadata there.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/fixupscratch/metadata.xml"));

    // Once it has metadata, the item is left as it is.
    const QByteArray before = ZipEntry(Q(item.GetFilePathString()), "metadata.xml");
    EXPECT_EQ(converter.ReconstructCompactGalleryItem(item, COrvelDirectoryPath(W(root.path()))), S_OK);
    // Compares the raw bytes, so even a rewrite with the same meaning would be noticed.
    EXPECT_EQ(ZipEntry(Q(item.GetFilePathString()), "metadata.xml"), before);
}

} // namespace
