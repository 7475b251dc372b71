// The clipboard adaptor over data that needs no document: its own-format
// answers, the files it stages and the answers of what it does not offer.
#include "AppTestEnvironment.h"
#include "FileAccessOverride.h"
#include "AnnotationArray.h"
#include "PipeWatch.h"
#include "QMimeDataAdaptor.h"
#include "UncopyableFileTestSupport.h"
#include "WinBase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include <memory>
#include <sys/stat.h>

namespace {

const char kAnno[] = "text/x-orveltech-folioset-anno-xml";
const char kTemplate[] = "image/xml+svg;x-orveltech-folioset-page=no";
const char kTemplateXml[] = "text/x-folioset-qvt";

QString fromAtl(const CAtlString& text)
{
    return QString(text);
}

class QMimeDataAdaptorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = AppTestEnvironment::root() + "/adaptor";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + "/staging");
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    QString file(const QString& name, const QByteArray& content = "x")
    {
        const QString path = folder + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // Stages the data; the staged names relative to the staging folder.
    HRESULT stage(const QMimeData& data, QStringList& names, bool fromMyself = false)
    {
        QMimeDataAdaptor adaptor(&data, fromMyself);
        CAtlArray<COrvelFilePath> out;
        const HRESULT hr =
            adaptor.CopyFilesToFolder(COrvelDirectoryPath(CAtlString(folder + "/staging")), out);
        for (size_t i = 0; i < out.GetCount(); ++i)
            names << QDir(folder + "/staging").relativeFilePath(fromAtl(out[i].GetFilePathString()));
        return hr;
    }

    static void setFiles(QMimeData& data, const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
    }

    QString folder;
};

TEST_F(QMimeDataAdaptorTest, OwnXmlIsOfferedOnlyForTheProgramsOwnData)
{
    QMimeData data;
    data.setData(kAnno, QByteArray("<svg>caf\xc3\xa9</svg>\0trailing", 26));
    data.setData(kTemplate, QByteArray());
    data.setData(kTemplateXml, QByteArray("<page/>"));

    QMimeDataAdaptor own(&data, true);
    QMimeDataAdaptor foreign(&data, false);
    EXPECT_TRUE(own.HasAnnotationXMLFromMyself());
    EXPECT_FALSE(foreign.HasAnnotationXMLFromMyself());
    EXPECT_TRUE(own.HasPageXMLFromMyself());
    EXPECT_FALSE(foreign.HasPageXMLFromMyself());

    // The getters answer whoever asks, up to the first zero byte, unchanged.
    CAtlStringA xml;
    EXPECT_EQ(S_OK, foreign.GetAnnotationXMLFromMyself(xml));
    EXPECT_STREQ("<svg>caf\xc3\xa9</svg>", xml.GetString());
    EXPECT_EQ(S_OK, foreign.GetPageXMLFromMyself(xml));
    EXPECT_STREQ("<page/>", xml.GetString());

    QMimeData plain;
    plain.setText("words");
    QMimeDataAdaptor none(&plain, true);
    xml = "kept";
    EXPECT_EQ(E_FAIL, none.GetAnnotationXMLFromMyself(xml));
    EXPECT_EQ(E_FAIL, none.GetPageXMLFromMyself(xml));
    EXPECT_STREQ("kept", xml.GetString());
    EXPECT_FALSE(none.HasAnnotationXMLFromMyself());
}

TEST_F(QMimeDataAdaptorTest, WhatThisPlatformDoesNotOffer)
{
    QMimeData data;
    data.setHtml("<table><tr><td>1</td></tr></table>");
    QMimeDataAdaptor adaptor(&data, true);
    CAtlString text(L"kept");
    std::map<CAtlString, CAtlString> tags;
    CAtlStringA bytes("kept");
    CAnnotationArray objects;

    EXPECT_FALSE(adaptor.HasSrcFilePathOfOwnAnns());
    EXPECT_EQ(1, adaptor.GetSrcFilePathOfOwnAnns(text));
    EXPECT_EQ(1, adaptor.GetSrcPageIDOfOwnAnns(text));
    EXPECT_EQ(1, adaptor.GetTagIDsOfAnns(tags));
    EXPECT_EQ(CAtlString(L"kept"), text);
    EXPECT_TRUE(tags.empty());
    EXPECT_FALSE(adaptor.HasTableHTML());
    EXPECT_EQ(S_OK, adaptor.GetHTML(bytes));
    EXPECT_EQ(S_OK, adaptor.GetPositionedGalleryItems(bytes));
    EXPECT_STREQ("kept", bytes.GetString());
    EXPECT_FALSE(adaptor.CreateTableFromHTML(objects));
    EXPECT_FALSE(adaptor.CreateTableFromRTF(objects));
    EXPECT_FALSE(adaptor.CreateAnnotationsFromRTF(objects));
    EXPECT_FALSE(adaptor.CreateEquations(objects));
    EXPECT_EQ(0u, objects.GetCount());
    EXPECT_FALSE(adaptor.HasPointerIDXMLFromMyself());
    EXPECT_EQ(0, adaptor.GetPointerIDFromMyself());
    // HTML alone names no file and holds no text to make one from.
    EXPECT_FALSE(adaptor.HasFiles());
}

TEST_F(QMimeDataAdaptorTest, DownloadAddresses)
{
    QMimeData none;
    QMimeDataAdaptor noUrls(&none, true);
    CAtlString address(L"kept");
    EXPECT_EQ(E_FAIL, noUrls.GetDownloadUrl(address));

    QMimeData plain;
    plain.setUrls({QUrl("http://example.org/a.png")});
    QMimeDataAdaptor unmarked(&plain, true);
    EXPECT_FALSE(unmarked.HasDownloadUrl());
    EXPECT_EQ(S_OK, unmarked.GetDownloadUrl(address));
    EXPECT_EQ(CAtlString(L"kept"), address);

    QMimeData marked;
    marked.setUrls({QUrl("http://example.org/x?insertInFolioset=1")});
    QMimeDataAdaptor download(&marked, false);
    EXPECT_TRUE(download.HasDownloadUrl());
    EXPECT_EQ(S_OK, download.GetDownloadUrl(address));
    EXPECT_EQ(QStringLiteral("http://example.org/x?insertInFolioset=1"), fromAtl(address));
}

TEST_F(QMimeDataAdaptorTest, NamedFilesAndFoldersAreCopiedUnderFreeNames)
{
    const QString first = file("one/pic.png", "first");
    const QString second = file("two/pic.png", "second");
    file("a/box/inner.txt", "a");
    file("b/box/inner.txt", "b");
    file("outside/secret.txt", "secret");
    ASSERT_TRUE(QFile::link(folder + "/outside/secret.txt", folder + "/a/box/secret-link.txt"));
    ASSERT_TRUE(QFile::link(folder + "/outside", folder + "/a/box/outside-link"));

    QMimeData data;
    setFiles(data, {first, second, folder + "/a/box", folder + "/b/box"});
    // Object XML beside the files is not used once files were copied.
    data.setData(kAnno, "<svg/>");
    QStringList names;
    ASSERT_EQ(S_OK, stage(data, names, true));

    ASSERT_EQ(4, names.size());
    EXPECT_EQ("pic.png", names[0]);
    EXPECT_TRUE(QRegularExpression("^pic\\(\\d+\\)\\.png$").match(names[1]).hasMatch()) << names[1].toStdString();
    EXPECT_EQ("box", names[2]);
    EXPECT_EQ("box1", names[3]);
    QFile copy(folder + "/staging/" + names[1]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("second"), copy.readAll());
    EXPECT_TRUE(QFile::exists(folder + "/staging/box/inner.txt"));
    // The dropped folder's links out of it are left behind.
    EXPECT_FALSE(QFileInfo::exists(folder + "/staging/box/secret-link.txt"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/staging/box/outside-link"));
}

// A drop of several files, one of which cannot be copied: the others are
// taken and the one left out is named. When none could be copied, the drop
// is no text of their names.
TEST_F(QMimeDataAdaptorTest, FilesThatCannotBeCopiedAreNamedAndTheOthersTaken)
{
    const QString first = file("one.png", "first");
    const QString bad = folder + "/bad.png";
    ASSERT_TRUE(MakeUncopyableFile(bad));
    const QString last = file("two.png", "second");
    QMimeData data;
    setFiles(data, {first, bad, last});
    data.setText(QStringLiteral("words"));
    {
        QMimeDataAdaptor adaptor(&data, false);
        CAtlArray<COrvelFilePath> out;
        EXPECT_EQ(S_OK, adaptor.CopyFilesToFolder(COrvelDirectoryPath(CAtlString(folder + "/staging")), out));
        ASSERT_EQ(2u, out.GetCount());
        EXPECT_EQ(QStringLiteral("one.png"), fromAtl(out[0].GetFileName()));
        EXPECT_EQ(QStringLiteral("two.png"), fromAtl(out[1].GetFileName()));
        ASSERT_EQ(1u, adaptor.FilesLeftOut().GetCount());
        EXPECT_EQ(bad, fromAtl(adaptor.FilesLeftOut()[0].GetFilePathString()));
        // A socket's name: no file of its own, named as the lesson route names it.
        EXPECT_EQ("1 file(s) could not be inserted, for they are not files but pipes or devices: bad.png.",
                  adaptor.FilesLeftOutText().toStdString());
    }
    QMimeData only;
    setFiles(only, {bad});
    only.setText(QStringLiteral("words"));
    QMimeDataAdaptor adaptor(&only, false);
    CAtlArray<COrvelFilePath> out;
    EXPECT_EQ(QMimeDataAdaptor::kNotAFile,
              adaptor.CopyFilesToFolder(COrvelDirectoryPath(CAtlString(folder + "/staging")), out));
    EXPECT_EQ(0u, out.GetCount());
    EXPECT_EQ(1u, adaptor.FilesLeftOut().GetCount());
}

// Every file of a drop that is not copied is named, with why: one removed
// between the drop and the copy, or a link to nothing, is not there; a pipe,
// or a file in a folder the user may not read, cannot be read. The others
// are taken; the pipe is never opened and leaves nothing behind.
TEST_F(QMimeDataAdaptorTest, EveryFileLeftOutOfADropIsNamedWithWhy)
{
    const QString first = file("a.png", "first");
    const QString pipe = folder + "/b.png";
    PipeWatch watch(pipe.toStdString());
    ASSERT_TRUE(watch.Made());
    const QString dangling = folder + "/c.png";
    ASSERT_TRUE(QFile::link(folder + "/nowhere.png", dangling));
    const QString gone = file("d.png", "gone");
    const QString locked = file("locked/e.png", "locked");
    const QString last = file("f.png", "last");
    file("shut/g.png", "in a folder dropped whole");
    const QString shut = folder + "/shut";
    QMimeData data;
    setFiles(data, {first, pipe, dangling, gone, locked, last, shut});
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder + "/locked").constData(), 0));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(shut).constData(), 0));
    QMimeDataAdaptor adaptor(&data, false);
    CAtlArray<COrvelFilePath> out;
    HRESULT copied = E_FAIL;
    bool asAUser = false;
    {
        WithoutFileAccessOverride rights;
        asAUser = rights.Active();
        copied = adaptor.CopyFilesToFolder(COrvelDirectoryPath(CAtlString(folder + "/staging")), out);
    }
    ::chmod(QFile::encodeName(folder + "/locked").constData(), 0700);
    ::chmod(QFile::encodeName(shut).constData(), 0700);
    EXPECT_EQ(S_OK, copied);
    ASSERT_EQ(2u, out.GetCount());
    EXPECT_EQ(QStringLiteral("a.png"), fromAtl(out[0].GetFileName()));
    EXPECT_EQ(QStringLiteral("f.png"), fromAtl(out[1].GetFileName()));
    EXPECT_EQ("a.png f.png", QDir(folder + "/staging").entryList(QDir::Files | QDir::System).join(" "));
    EXPECT_FALSE(watch.OpenedToRead());
    QStringList leftOut;
    for (size_t i = 0; i < adaptor.FilesLeftOut().GetCount(); ++i)
        leftOut << fromAtl(adaptor.FilesLeftOut()[i].GetFilePathString());
    if (!asAUser) {
        // Nothing here can take the superuser's right to read away: the
        // locked file and folder came in, and only the rest is checked.
        EXPECT_EQ(QStringList({pipe, dangling, gone}).join(" "), leftOut.join(" "));
        GTEST_SKIP() << "the right to read every file could not be given up";
    }
    EXPECT_EQ(QStringList({pipe, dangling, gone, locked, shut}).join(" "), leftOut.join(" "));
    EXPECT_EQ("2 file(s) could not be inserted, for they are not there any more (or are links to nothing): c.png, "
              "d.png.\n1 file(s) could not be inserted, for they are not files but pipes or devices: b.png.\n2 "
              "file(s) could not be inserted, for they could not be read and copied into the lesson: e.png, shut.",
              adaptor.FilesLeftOutText().toStdString());

    // A drop of nothing but a file that has gone is no drop of its name.
    QMimeData only;
    setFiles(only, {gone});
    only.setText(gone);
    QStringList names;
    EXPECT_EQ(STG_E_FILENOTFOUND, stage(only, names));
    EXPECT_TRUE(names.isEmpty());
}

// The taker of the copies (the gallery) names the copies it could make
// nothing of: each as the file dropped that it came from (a second file of
// one name was copied under another; a file inside a dropped folder; a file
// made from a copy under its base name), once, among the files left out in
// the order of the drop, and in the words of where they were to go.
TEST_F(QMimeDataAdaptorTest, CopiesTheTakerCouldNotUseAreNamedAsTheFilesDroppedInTheirOrder)
{
    const QString first = file("one/rose.png"), second = file("two/rose.png");
    file("box/inner.txt");
    const QString box = folder + "/box", gone = file("gone.png"), kept = file("kept.png");
    QMimeData data;
    setFiles(data, {first, gone, second, box, kept});
    ASSERT_TRUE(QFile::remove(gone));
    QMimeDataAdaptor adaptor(&data, false);
    const QString staging = folder + "/staging";
    CAtlArray<COrvelFilePath> out;
    ASSERT_EQ(S_OK, adaptor.CopyFilesToFolder(COrvelDirectoryPath(CAtlString(staging)), out));
    ASSERT_EQ(4u, out.GetCount());
    const QString secondCopy = fromAtl(out[1].GetFilePathString());
    ASSERT_TRUE(QFileInfo(secondCopy).fileName().startsWith("rose(")) << "the second rose under a name of its own";
    CAtlArray<COrvelFilePath> unused;
    for (const QString& path : {staging + "/box/inner.txt", secondCopy, secondCopy, staging + "/rose.galleryitem",
                                staging + "/clipboard.galleryitem"})
        unused.Add(COrvelFilePath(CAtlString(path)));
    adaptor.LeaveOutCopies(unused, QMimeDataAdaptor::kNothingMade);
    QStringList leftOut;
    for (size_t i = 0; i < adaptor.FilesLeftOut().GetCount(); ++i)
        leftOut << fromAtl(adaptor.FilesLeftOut()[i].GetFilePathString());
    EXPECT_EQ(QStringList({first, gone, second, box + "/inner.txt", staging + "/clipboard.galleryitem"}).join("\n").toStdString(),
              leftOut.join("\n").toStdString());
    EXPECT_EQ("1 file(s) could not be added to the Gallery, for they are not there any more (or are links to "
              "nothing): gone.png.\n4 file(s) could not be added to the Gallery, for no Gallery item could be made of "
              "them: rose.png, rose.png, inner.txt, clipboard.galleryitem.",
              adaptor.FilesLeftOutText(QMimeDataAdaptor::Destination::Gallery).toStdString());
    EXPECT_EQ("1 file(s) could not be inserted, for they are not there any more (or are links to nothing): "
              "gone.png.\n4 file(s) could not be inserted, for nothing could be made of them: rose.png, rose.png, "
              "inner.txt, clipboard.galleryitem.",
              adaptor.FilesLeftOutText().toStdString());
}

TEST_F(QMimeDataAdaptorTest, AnImageBecomesACapitalPngAndNothingFails)
{
    QMimeData picture;
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    picture.setImageData(image);
    QStringList names;
    ASSERT_EQ(S_OK, stage(picture, names));
    ASSERT_EQ(QStringList{"image.PNG"}, names);
    EXPECT_EQ(QSize(5, 4), QImage(folder + "/staging/image.PNG").size());

    QStringList again;
    ASSERT_EQ(S_OK, stage(picture, again));
    ASSERT_EQ(1, again.size());
    EXPECT_NE("image.PNG", again[0]);

    // No files, no own data, no text (no document either), no image. (A
    // file named that is not there is a file left out, and named.)
    QMimeData empty;
    empty.setUrls({QUrl("ftp://example.org/gone.png")});
    QStringList nothing;
    EXPECT_EQ(E_FAIL, stage(empty, nothing));
    EXPECT_TRUE(nothing.isEmpty());
}

} // namespace
