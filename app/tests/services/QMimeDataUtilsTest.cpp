/*
 * Checks how clipboard and drag data is sorted into kinds, which files and addresses are taken
 * from it, and how file types turn into filter strings and back. The fixture gives each test an
 * empty folder and builds the input there: real files, zipped gallery items, and QMimeData objects
 * that name them or carry bare formats. Real files matter, because a path is treated differently
 * once nothing is found at it. Some tests also change state that outlives them, namely an
 * environment variable, the encoder scripts with the capabilities read from them, and the
 * clipboard, so they or the fixture have to put it back.
 */
#include "AppTestEnvironment.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "ziphelper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <cstdlib>
#include <memory>

namespace {

// The format names are written out here and not taken from MimeUtils, so a change to one of them
// there makes a test fail.
const char kAnno[] = "text/x-orveltech-folioset-anno-xml";
const char kPage[] = "text/x-orveltech-folioset-pagemodel-xml";
const char kGroup[] = "text/x-orveltech-folioset-groupmodel-xml";
const char kAttachment[] = "application/x-orveltech-folioset-attachment";
// This name is the beginning of the next one, so a test for the start of a name could not tell the
// two apart.
const char kTemplate[] = "image/xml+svg;x-orveltech-folioset-page=no";
const char kTemplateBg[] = "image/xml+svg;x-orveltech-folioset-page=no-background";
const char kMozUrl[] = "text/x-moz-url";

QString fromAtl(const CAtlString& text)
{
    return QString(text);
}

class MimeUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = AppTestEnvironment::root() + "/mime";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The desktop session that runs the tests may have set this variable, and then lines of
        // text would be read as file names in tests that expect plain text.
        unsetenv("GNOME_DESKTOP_SESSION_ID");
    }

    void TearDown() override
    {
        // The environment belongs to the whole process, so a value set by one test would reach
        // every test after it.
        unsetenv("GNOME_DESKTOP_SESSION_ID");
        QDir(folder).removeRecursively();
    }

    // The file is closed, and its content written out, when out is destroyed on return, so the
    // caller can use the path at once. The open is checked with EXPECT because ASSERT works only
    // in functions that return void. No subfolders are made for the name.
    QString file(const QString& name, const QByteArray& content = "x")
    {
        const QString path = folder + "/" + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // A gallery item package whose metadata gives it the format.
    QString galleryItem(const QString& name, const QString& format)
    {
        // The item's name is part of the build folder's name, so several items made in one test do
        // not overwrite each other's metadata.
        const QString build = folder + "/build-" + name;
        QDir().mkpath(build);
        QFile metadata(build + "/metadata.xml");
        EXPECT_TRUE(metadata.open(QIODevice::WriteOnly));
        // The format is joined directly to the type, so it has to be empty or begin with a
        // semicolon: ";x-original-type=math" gives
        // "application/x-orveltech-galleryitem;x-original-type=math".
        metadata.write(("<lom><lom:format>application/x-orveltech-galleryitem" + format + "</lom:format></lom>")
                           .toUtf8());
        // Bytes still held in the buffer would be missing from the package, so the file is closed
        // before the folder is zipped.
        metadata.close();
        const QString path = folder + "/" + name;
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath::CreateDirectoryPath(CAtlString(build)),
                                                COrvelFilePath(CAtlString(path))));
        return path;
    }

    // Paths are not checked, so a test can name a file that does not exist. Where the result is
    // used as a temporary with get(), it lives until the end of that statement, which is long
    // enough for the call.
    static std::unique_ptr<QMimeData> withFiles(const QStringList& paths)
    {
        std::unique_ptr<QMimeData> data(new QMimeData);
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }

    // The formats carry no bytes, so the tests that use this depend on the presence of a type and
    // not on its content.
    static std::unique_ptr<QMimeData> withFormats(const QList<const char*>& formats)
    {
        std::unique_ptr<QMimeData> data(new QMimeData);
        for (const char* format : formats)
            data->setData(QLatin1String(format), QByteArray());
        return data;
    }

    QString folder;
};

} // namespace

TEST_F(MimeUtilsTest, OwnFormatTestsLookAtOneTypeEach)
{
    struct Case {
        const char* format;
        bool anno, page, group, attachment, templateBg, pageTemplate;
    };
    // Only the template without a background answers to two tests, since it is a page template as
    // well. The last row has a similar name but a value of its own, and must match none.
    const Case cases[] = {
        {kAnno, true, false, false, false, false, false},
        {kPage, false, true, false, false, false, false},
        {kGroup, false, false, true, false, false, false},
        {kAttachment, false, false, false, true, false, false},
        {kTemplateBg, false, false, false, false, true, true},
        {kTemplate, false, false, false, false, false, true},
        {"image/xml+svg;x-orveltech-folioset-page=background", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        auto data = withFormats({c.format});
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.anno, MimeUtils::isAnnotationData(data.get()));
        EXPECT_EQ(c.page, MimeUtils::isPageModelData(data.get()));
        EXPECT_EQ(c.group, MimeUtils::isGroupModelData(data.get()));
        EXPECT_EQ(c.attachment, MimeUtils::isAttachmentsTabFormat(data.get()));
        EXPECT_EQ(c.templateBg, MimeUtils::isPageTemplateBgData(data.get()));
        EXPECT_EQ(c.pageTemplate, MimeUtils::isPageTemplateData(data.get()));
    }
    // Data may be null here, and then the answer is no.
    EXPECT_FALSE(MimeUtils::isAnnotationData(nullptr));
    EXPECT_EQ("application/x-orveltech-folioset-gallerydisplaywnd", MimeUtils::galleryDisplayWndFormat());
}

TEST_F(MimeUtilsTest, SupportedTypesAreTheThirtyInOrder)
{
    QStringList types = MimeUtils::supportedMimeTypes();
    // Stops the test if the list is short, because reading position 19 of a shorter list is not
    // allowed.
    ASSERT_EQ(30, types.size());
    EXPECT_EQ("application/x-folioset-xpf", types.first());
    EXPECT_EQ("text/uri-list", types.at(19));
    EXPECT_EQ("text/plain;charset=utf-8", types.last());
    // A set drops duplicates, so a size of 30 here means that no type is listed twice.
    EXPECT_EQ(30, QSet<QString>(types.begin(), types.end()).size());
    // Emptying the returned list must not affect the next call: the caller owns its copy.
    types.clear();
    EXPECT_EQ(30, MimeUtils::supportedMimeTypes().size());
}

TEST_F(MimeUtilsTest, DragKindOfDataWithoutFiles)
{
    auto objectsAndImage = withFormats({kAnno});
    objectsAndImage->setImageData(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_EQ(FSK_DRAG_ANNOTATIONS, MimeUtils::mimeDataToDragType(objectsAndImage.get()));

    auto image = std::unique_ptr<QMimeData>(new QMimeData);
    // A bare picture counts as objects. The image kind is expected for a gallery item whose
    // original type is an image.
    image->setImageData(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_EQ(FSK_DRAG_ANNOTATIONS, MimeUtils::mimeDataToDragType(image.get()));

    // Pages win over the text that comes with them.
    auto pagesAndText = withFormats({kPage});
    pagesAndText->setText("page");
    EXPECT_EQ(FSK_DRAG_PAGES, MimeUtils::mimeDataToDragType(pagesAndText.get()));

    auto web = std::unique_ptr<QMimeData>(new QMimeData);
    // One web address is enough, even with an ftp address beside it that would not count.
    web->setUrls({QUrl("https://example.org/a"), QUrl("ftp://example.org/b")});
    EXPECT_EQ(FSK_DRAG_URL, MimeUtils::mimeDataToDragType(web.get()));

    // Nothing usable at all still counts as objects.
    auto empty = std::unique_ptr<QMimeData>(new QMimeData);
    EXPECT_EQ(FSK_DRAG_ANNOTATIONS, MimeUtils::mimeDataToDragType(empty.get()));
    auto missing = withFiles({folder + "/gone.png"});
    EXPECT_EQ(FSK_DRAG_ANNOTATIONS, MimeUtils::mimeDataToDragType(missing.get()));
}

TEST_F(MimeUtilsTest, BrowserTextIsTextButNamesItsAddress)
{
    auto data = std::unique_ptr<QMimeData>(new QMimeData);
    // The address is given both here and as plain text, while the URL list holds only an ftp
    // address. The result must be the web address, once, and not the ftp one.
    data->setData(kMozUrl, "http://example.org/lesson");
    data->setUrls({QUrl("ftp://example.org/x")});
    data->setData("text/plain", "http://example.org/lesson");

    EXPECT_EQ(FSK_DRAG_TEXT, MimeUtils::mimeDataToDragType(data.get()));
    CAtlArray<COrvelFilePath> files;
    CAtlArray<CAtlString> addresses;
    MimeUtils::getFilePathsFromMimeData(data.get(), files, addresses);
    EXPECT_EQ(0u, files.GetCount());
    ASSERT_EQ(1u, addresses.GetCount());
    EXPECT_EQ("http://example.org/lesson", fromAtl(addresses[0]));
    EXPECT_TRUE(MimeUtils::isSupportedUrlData(data.get()));
}

TEST_F(MimeUtilsTest, DragKindOfOneGalleryItemFollowsItsType)
{
    struct Case {
        const char* name;
        const char* format;
        FSK_DRAG_TYPE kind;
    };
    // Page, text, ink, sound and table marks decide the kind, and the original type does so for
    // the rest. The table row shows the order: its original type is an image, yet it stays a
    // gallery item. An original type that is not known, or an empty format, also gives a gallery
    // item. The capitals in the theme's name must make no difference.
    const Case cases[] = {
        {"template.galleryitem", ";x-orveltech-folioset-page=template", FSK_DRAG_PAGES},
        {"background.galleryitem", ";x-orveltech-folioset-page=background", FSK_DRAG_PAGES},
        {"text.galleryitem", ";x-orveltech-folioset-text=yes", FSK_DRAG_TEXT},
        {"ink.galleryitem", ";x-orveltech-folioset-ink=yes", FSK_DRAG_ANNOTATIONS},
        {"sound.galleryitem", ";x-original-type=audio/mp3;x-orveltech-folioset-sound=yes", FSK_DRAG_SOUND},
        {"image.galleryitem", ";x-original-type=image/png", FSK_DRAG_IMAGE},
        {"flash.galleryitem", ";x-original-type=application/x-shockwave-flash", FSK_DRAG_FLASH},
        {"video.galleryitem", ";x-original-type=flv-application/octet-stream", FSK_DRAG_VIDEO},
        {"table.galleryitem", ";x-original-type=image/xml+svg;x-orveltech-folioset-table=yes", FSK_DRAG_GALLERYITEM},
        {"theme.GalleryItem", ";x-orveltech-folioset-page=theme", FSK_DRAG_THEME},
        {"math.galleryitem", ";x-original-type=math", FSK_DRAG_GALLERYITEM},
        {"unknown.galleryitem", "", FSK_DRAG_GALLERYITEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is read from the metadata inside the package, so each row needs a real zip file
        // and not just a name.
        auto data = withFiles({galleryItem(c.name, c.format)});
        EXPECT_EQ(c.kind, MimeUtils::mimeDataToDragType(data.get()));
    }
}

TEST_F(MimeUtilsTest, DragKindOfSeveralFilesIsPagesOnlyForPageTemplates)
{
    const QString theme1 = galleryItem("one.galleryitem", ";x-orveltech-folioset-page=theme");
    const QString theme2 = galleryItem("two.galleryitem", ";x-orveltech-folioset-page=theme");
    const QString pageItem = galleryItem("page.galleryitem", ";x-orveltech-folioset-page=template");
    const QString notes = file("notes.txt");
    // Its content is a single "x", so this file can be recognised as a page only by its name, and
    // the capitals must not matter.
    const QString legacyPage = file("old.QVT");

    // One theme alone gives the theme kind, but two together fall back to objects.
    EXPECT_EQ(FSK_DRAG_ANNOTATIONS, MimeUtils::mimeDataToDragType(withFiles({theme1, theme2}).get()));
    // One page item among the files is enough, and it need not come first.
    EXPECT_EQ(FSK_DRAG_PAGES, MimeUtils::mimeDataToDragType(withFiles({notes, pageItem}).get()));
    EXPECT_EQ(FSK_DRAG_PAGES, MimeUtils::mimeDataToDragType(withFiles({notes, legacyPage}).get()));
    EXPECT_EQ(FSK_DRAG_ANNOTATIONS, MimeUtils::mimeDataToDragType(withFiles({notes}).get()));
    EXPECT_EQ(FSK_DRAG_PAGES, MimeUtils::mimeDataToDragType(withFiles({legacyPage}).get()));

    // The notes come first to show that files of other kinds are passed over. Of the two themes
    // the one listed first is returned.
    auto themes = withFiles({notes, theme1, theme2});
    EXPECT_TRUE(MimeUtils::HasThemeGalleryItemInMimeType(themes.get()));
    EXPECT_EQ(theme1, fromAtl(MimeUtils::GetFirstThemeGalleryItemFromMimeType(themes.get()).GetFilePathString()));
    auto noTheme = withFiles({notes, pageItem});
    EXPECT_FALSE(MimeUtils::HasThemeGalleryItemInMimeType(noTheme.get()));
    // Without a theme the result is an empty path, which the caller has to test for.
    EXPECT_TRUE(MimeUtils::GetFirstThemeGalleryItemFromMimeType(noTheme.get()).IsEmptyPath());
}

TEST_F(MimeUtilsTest, FilesAndAddressesOfTheUrlList)
{
    const QString picture = file("picture.png");
    const QString target = file("target.pdf");
    // In these tests a link file holds the path of its target as plain text. The three links point
    // to a file, to nothing and to a folder.
    const QString goodLink = file("good.lnk", target.toUtf8());
    const QString brokenLink = file("broken.lnk", (folder + "/gone.pdf").toUtf8());
    const QString folderLink = file("folder.lnk", folder.toUtf8());

    auto data = withFiles({picture, folder + "/gone.png", goodLink, brokenLink, folderLink});
    QList<QUrl> urls = data->urls();
    urls.append(QUrl("http://example.org/page"));
    urls.append(QUrl("mailto:someone@example.org"));
    data->setUrls(urls);

    CAtlArray<COrvelFilePath> files;
    CAtlArray<CAtlString> addresses;
    // An entry made beforehand shows that addresses are appended and the caller's array is not
    // cleared.
    addresses.Add(CAtlString(L"kept"));
    MimeUtils::getFilePathsFromMimeData(data.get(), files, addresses);
    // Of five local paths two remain. The missing file, the broken link and the link to a folder
    // are dropped.
    ASSERT_EQ(2u, files.GetCount());
    EXPECT_EQ(picture, fromAtl(files[0].GetFilePathString()));
    // The link itself is returned, not the target.pdf it points to.
    EXPECT_EQ(goodLink, fromAtl(files[1].GetFilePathString()));
    ASSERT_EQ(2u, addresses.GetCount());
    EXPECT_EQ("kept", fromAtl(addresses[0]));
    EXPECT_EQ("http://example.org/page", fromAtl(addresses[1]));

    // A file that does not exist still counts as usable data.
    EXPECT_TRUE(MimeUtils::isSupportedUrlData(withFiles({folder + "/gone.png"}).get()));
    // Links are followed even in this quicker question, so one that leads to no file does not
    // count, unlike the plain missing path above.
    EXPECT_FALSE(MimeUtils::isSupportedUrlData(withFiles({brokenLink, folderLink}).get()));
}

TEST_F(MimeUtilsTest, TextLinesNameFilesOnlyUnderGnome)
{
    const QString first = file("first.png");
    const QString second = file("second.folioset");
    auto data = std::unique_ptr<QMimeData>(new QMimeData);
    // The text holds an empty line and a missing file between two real ones, and both must be
    // skipped without ending the search.
    data->setText(first + "\n\n" + folder + "/gone.png\n" + second);

    CAtlArray<COrvelFilePath> files;
    CAtlArray<CAtlString> addresses;
    MimeUtils::getFilePathsFromMimeData(data.get(), files, addresses);
    EXPECT_EQ(0u, files.GetCount());
    EXPECT_FALSE(MimeUtils::isSupportedUrlData(data.get()));
    EXPECT_FALSE(MimeUtils::HasFoliosetFileInMimeType(data.get()));

    // Only the variable changes; data and arrays are the same as before. The first call left the
    // arrays empty, so the two files counted next come from the second call alone.
    setenv("GNOME_DESKTOP_SESSION_ID", "this-is-deprecated", 1);
    MimeUtils::getFilePathsFromMimeData(data.get(), files, addresses);
    ASSERT_EQ(2u, files.GetCount());
    EXPECT_EQ(first, fromAtl(files[0].GetFilePathString()));
    EXPECT_EQ(second, fromAtl(files[1].GetFilePathString()));
    EXPECT_EQ(0u, addresses.GetCount());
    EXPECT_TRUE(MimeUtils::isSupportedUrlData(data.get()));
    EXPECT_TRUE(MimeUtils::HasFoliosetFileInMimeType(data.get()));
    // Still text first.
    EXPECT_EQ(FSK_DRAG_TEXT, MimeUtils::mimeDataToDragType(data.get()));
}

TEST_F(MimeUtilsTest, WhatCanBePastedOrDropped)
{
    EXPECT_FALSE(MimeUtils::isSupportedMimeData(nullptr));
    EXPECT_FALSE(MimeUtils::isSupportedMimeData(withFormats({}).get()));
    EXPECT_TRUE(MimeUtils::isSupportedMimeData(withFormats({kAnno}).get()));
    EXPECT_TRUE(MimeUtils::isSupportedMimeData(withFormats({kPage}).get()));
    // Group data is recognised by a test of its own but cannot be pasted or dropped here.
    EXPECT_FALSE(MimeUtils::isSupportedMimeData(withFormats({kGroup}).get()));

    auto text = std::unique_ptr<QMimeData>(new QMimeData);
    text->setText("words");
    EXPECT_TRUE(MimeUtils::isSupportedMimeData(text.get()));
    // Text beside addresses that cannot be used is not pasted as text.
    text->setUrls({QUrl("ftp://example.org/x")});
    text->setData("text/plain", "words");
    EXPECT_FALSE(MimeUtils::isSupportedMimeData(text.get()));

    EXPECT_TRUE(MimeUtils::isSupportedMimeData(withFiles({file("a.png")}).get()));
}

TEST_F(MimeUtilsTest, AddOnAndDownloadAddressesKeepTheLastMatch)
{
    auto data = std::unique_ptr<QMimeData>(new QMimeData);
    // The marks are found anywhere in an address and in any mix of capitals. The first and third
    // address both match, and the third is the one returned.
    data->setUrls({QUrl("http://example.org/x?FSSDK://first"), QUrl("http://example.org/plain"),
                   QUrl("http://example.org/y?fssdk://second"), QUrl("http://example.org/InsertInFolioset/1")});
    EXPECT_TRUE(MimeUtils::isFSSDKUrl(data.get()));
    EXPECT_TRUE(MimeUtils::isDownloadUrl(data.get()));
    CAtlString out(L"before");
    MimeUtils::getFSSDKUrl(data.get(), out);
    EXPECT_EQ("http://example.org/y?fssdk://second", fromAtl(out));
    MimeUtils::getDownloadUrl(data.get(), out);
    EXPECT_EQ("http://example.org/InsertInFolioset/1", fromAtl(out));

    auto plain = std::unique_ptr<QMimeData>(new QMimeData);
    plain->setUrls({QUrl("http://example.org/plain")});
    // The mark stands in the text only, and just the URL list is searched for it.
    plain->setText("fssdk://in-the-text");
    EXPECT_FALSE(MimeUtils::isFSSDKUrl(plain.get()));
    EXPECT_FALSE(MimeUtils::isDownloadUrl(plain.get()));
    // Without a match the caller's string keeps its value, so it has to be asked first whether
    // there is an address at all.
    out = CAtlString(L"untouched");
    MimeUtils::getFSSDKUrl(plain.get(), out);
    MimeUtils::getDownloadUrl(plain.get(), out);
    EXPECT_EQ("untouched", fromAtl(out));
}

TEST_F(MimeUtilsTest, FileNameTests)
{
    struct Case {
        const char* path;
        bool image, qvk, collection;
    };
    // Only the end of the name counts. "b.qvk.zip" is a collection and no qvk file, and "/a/qvk"
    // has no dot and so is neither.
    const Case cases[] = {
        {"/a/b.JPG", true, false, false},  {"/a/b.xpm", true, false, false},
        {"/a/b.tif", false, false, false}, {"/a/b.QVK", false, true, false},
        {"/a/b.qvk.zip", false, false, true}, {"/a/b.xpf", false, false, true},
        {"/a/b.Qvc", false, false, true},  {"/a/qvk", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.image, MimeUtils::isSupportedImageType(COrvelFilePath(CAtlString(QString(c.path)))));
        EXPECT_EQ(c.qvk, MimeUtils::isQVKFile(c.path));
        EXPECT_EQ(c.collection, MimeUtils::isGalleryCollection(c.path));
    }
    EXPECT_TRUE(MimeUtils::HasFoliosetFileInMimeType(withFiles({file("a.png"), file("b.FSK")}).get()));
    EXPECT_FALSE(MimeUtils::HasFoliosetFileInMimeType(withFiles({file("c.png")}).get()));
    EXPECT_EQ(nullptr, MimeUtils::currentExternalDataProvider());
}

TEST_F(MimeUtilsTest, FilterStrings)
{
    // Entries are joined by two semicolons, and the flag adds the entry for all files at the end.
    EXPECT_EQ("All Orvel Folioset Files (*.folioset *.qvk);;All Files (*)",
              MimeUtils::getFileFilterString({eAllFoliosetFiles}, true));
    EXPECT_EQ("All Orvel Folioset Files (*.folioset *.qvk)", MimeUtils::getFileFilterString({eAllFoliosetFiles}, false));
    // Members in bit order, whatever order the call names them in; the
    // combined types after the simple ones.
    EXPECT_EQ("Orvel Folioset (*.folioset);;PDF File (*.pdf);;Legacy Folioset Files (*.qvk *.qvc *.zip *.qvi *.qvt)",
              MimeUtils::getFileFilterString({eFoliosetFileType(eAllLegacyFiles | ePdfFile | eFoliosetFile)}, false));
    // Entries follow the order of the list, so HTML comes first here. The bit 0x8 has no pattern
    // and adds nothing.
    EXPECT_EQ("HTML File (*.html);;Orvel Folioset (*.folioset);;All Files (*)",
              MimeUtils::getFileFilterString({eHtmlFile, eFoliosetFileType(eFoliosetFile | 0x8)}, true));
    EXPECT_EQ("All Files (*)", MimeUtils::getFileFilterString({}, true));
    // A type without a pattern yields an empty string, with no stray separator or empty brackets.
    EXPECT_EQ("", MimeUtils::getFileFilterString({eFoliosetFileType(0x8)}, false));
    EXPECT_EQ("All Orvel Content Files (*.galleryitem *.qvi *.qvt);;Folioset Collections (*.gallery *.qvc)",
              MimeUtils::getFileFilterString({eAllContentFiles, eCollectionsFiles}, false));
}

TEST_F(MimeUtilsTest, MediaPatternsFollowTheEncoders)
{
    // MimeUtils is not handed this object, yet its answers change with it, so the capabilities are
    // shared state that the test has to leave in order.
    OVAppInfo* info = OVAppInfo::applicationInfo();
    const QString tools = AppTestEnvironment::installFolder() + "/tools";
    // Opening for writing empties the file, so a second call with the same name replaces the
    // script. It must be closed and made executable before it can be run.
    auto encoder = [&](const char* name, const char* body) {
        QFile out(tools + "/" + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("#!/bin/sh\n") + body + "\n");
        out.close();
        out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // A shell's exit status keeps only the low eight bits, so the caller sees 1004 - 3 * 256 =
    // 236, which is still a failure.
    encoder("videoencoder", "exit 1004");
    encoder("soundencoder", "exit 1004");
    // The capabilities change only when they are updated, so this has to follow each change of the
    // scripts and come before the filters are asked for.
    info->UpdateVideoCapabilities();
    info->UpdateSoundCapabilities();
    EXPECT_EQ("Video File (*.flv)", MimeUtils::getFileFilterString({eVideoFile}, false));
    EXPECT_EQ("Sound File (*.mp3)", MimeUtils::getFileFilterString({eSoundFile}, false));

    encoder("videoencoder", "exit 0");
    encoder("soundencoder", "exit 0");
    info->UpdateVideoCapabilities();
    info->UpdateSoundCapabilities();
    EXPECT_EQ("Video File (*.flv *.asf *.avi *.mpg *.mov *.wmv *.mp4)",
              MimeUtils::getFileFilterString({eVideoFile}, false));
    EXPECT_EQ("Sound File (*.mp3 *.wav *.wma *.aif)", MimeUtils::getFileFilterString({eSoundFile}, false));
    EXPECT_TRUE(MimeUtils::fileHasExtension(COrvelFilePath(L"/a/clip.WMV"), eVideoFile));

    // Removing the scripts tests the case of no encoder and also keeps them from later tests. The
    // update after it is needed, or the shared state would still allow the formats of the working
    // encoders.
    QFile::remove(tools + "/videoencoder");
    QFile::remove(tools + "/soundencoder");
    info->UpdateVideoCapabilities();
    info->UpdateSoundCapabilities();
    EXPECT_FALSE(MimeUtils::fileHasExtension(COrvelFilePath(L"/a/clip.wmv"), eVideoFile));
}

TEST_F(MimeUtilsTest, ExtensionTestIsASubstringTest)
{
    struct Case {
        const wchar_t* path;
        unsigned types;
        bool matches;
    };
    // The file's extension is looked for inside the type's patterns. So "qv" matches through
    // "qvk", and a name without an extension matches the PDF type, because empty text is contained
    // in any text. A type without patterns matches nothing.
    const Case cases[] = {
        {L"/a/lesson.FOLIOSET", eFoliosetFile, true},
        {L"/a/lesson.pdf", eFoliosetFile, false},
        {L"/a/old.qv", eQvk90File, true},
        {L"/a/no-extension", ePdfFile, true},
        {L"/a/photo.jpeg", eImageFile, true},
        {L"/a/legacy.qvt", eAllLegacyFiles, true},
        {L"/a/legacy.qvt", eAllFoliosetFiles, false},
        {L"/a/lesson.folioset", 0x8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.path).toStdString());
        EXPECT_EQ(c.matches, MimeUtils::fileHasExtension(COrvelFilePath(c.path), c.types));
    }
}

TEST_F(MimeUtilsTest, ExtensionOfAFilterEntry)
{
    const QString entry = MimeUtils::getFileFilterString({eFoliosetFile}, false);
    // The result is what stands between the first "*." and the closing bracket: "Orvel Folioset
    // (*.folioset)" gives "folioset". With several patterns the later ones keep their "*.".
    EXPECT_EQ("folioset", MimeUtils::getExtFromFileFilter(entry));
    EXPECT_EQ("qvk *.qvc *.zip *.qvi *.qvt",
              MimeUtils::getExtFromFileFilter(MimeUtils::getFileFilterString({eAllLegacyFiles}, false)));
    // "All Files (*)" contains no "*.", so there is no extension to return.
    EXPECT_EQ("", MimeUtils::getExtFromFileFilter(MimeUtils::getAllFilesFilterString()));
    // Here the closing bracket comes before the pattern, so there is nothing between the two marks
    // and the answer must be empty.
    EXPECT_EQ("", MimeUtils::getExtFromFileFilter("Odd ) entry (*.x"));
}

TEST_F(MimeUtilsTest, ClipboardWithoutASelection)
{
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard takes ownership of the data in setMimeData, so it is a plain pointer that the
    // test must not delete.
    auto* data = new QMimeData;
    data->setText("copied");
    clipboard->setMimeData(data, QClipboard::Clipboard);
    const QMimeData* found = MimeUtils::getMimeDataFromClipboard();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("copied", found->text());
    // Where the platform does have a selection clipboard its content is not known here, so nothing
    // is checked.
    if (!clipboard->supportsSelection()) {
        EXPECT_EQ(nullptr, MimeUtils::getMimeDataFromSelectionClipboard());
    }
    // Clearing keeps the text from later tests. It also ends the life of the data, so found must
    // not be used afterwards.
    clipboard->clear(QClipboard::Clipboard);
}
