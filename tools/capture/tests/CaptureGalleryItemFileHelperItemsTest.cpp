/*
 * Checks which files travel with an object when the capture tool turns it into a gallery item. The
 * first tests extract into a plain folder and look at two results that have to agree: the files
 * that arrived there, and the lists handed back for the manifest. The later tests save a complete
 * item, unzip it and inspect its contents and manifest. Fake objects name their files through text
 * properties or, for movies, through IFlashAnnotation. The fixture points the process-wide
 * temporary and working folders at directories of its own while a test runs, because whether a
 * file may travel depends on its lying inside them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "Annotationcollection.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "CaptureGalleryItemFileHelper.h"
#include "CaptureManifestTree.h"
#include "CaptureXMLAnnotationHelper.h"
#include "CaptureTestObjects.h"
#include "IAnnotation4List.h"
#include "ICrashRecovery.h"
#include "IFlashAnnotation.h"
#include "ziphelper.h"

using CaptureGalleryHelper = capture::CGalleryItemFileHelper;

namespace {

CAtlString Wide(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

QString Narrow(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

// Creates missing parent folders and returns the path, so a call can stand right inside a property
// list. The file is closed when the function returns, so its bytes can be read by whoever gets the
// path.
QString Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    return path;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which would give an
    // empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The files below a folder, relative and sorted.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDir root(folder);
    // Leaving out the dot entries is what lets the recursion end. Hidden entries are not asked for
    // and so do not show up in a result.
    for (const QFileInfo& info : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            // Each name found below gets this folder's name in front, giving paths such as
            // data/config.xml. A folder without files adds nothing, so an empty list can still
            // mean that empty folders exist.
            for (const QString& inner : FilesBelow(info.filePath()))
                files << info.fileName() + "/" + inner;
        } else {
            files << info.fileName();
        }
    }
    // The sort is case-sensitive and puts capitals first, which is why README stands before
    // clip.swf in the expected lists.
    files.sort();
    return files;
}

// Keeps the bare file names in list order. Two files of the same name from different folders look
// alike here, so tests that care which one was taken read its contents.
QStringList Names(const COrvelFilePathArray& files)
{
    QStringList names;
    for (size_t i = 0; i < files.GetCount(); ++i)
        names << QFileInfo(Narrow(files[i].GetFilePathString())).fileName();
    return names;
}

// A Flash or video object whose movie file is given; without the movie
// interface when the file is empty.
class CMovieFake : public CFileFakeAnnotation, public IFlashAnnotation
{
public:
    CMovieFake(ANNOTATION_TYPE type, const QString& movie) : CFileFakeAnnotation(type), m_movie(Wide(movie)) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // With an empty movie path the object still has a movie's type but denies the movie
        // interface, which is the failing case two of the tests need.
        if (riid == UUID_IFlashAnnotation && !m_movie.IsEmptyPath()) {
            *out = static_cast<IFlashAnnotation*>(this);
            // A pointer handed out by QueryInterface carries a reference of its own, which the
            // caller releases.
            AddRef();
            return S_OK;
        }
        return CFileFakeAnnotation::QueryInterface(riid, out);
    }
    // AddRef and Release pass to the one base that keeps the count, so references taken through
    // either interface are counted together.
    ULONG AddRef() override { return CFileFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFileFakeAnnotation::Release(); }
    COrvelFilePath GetTempFilePath() override { return m_movie; }
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>&) override { return S_OK; }

private:
    COrvelFilePath m_movie;
};

// The capture's temporary-file folder and the documents' working folders
// in folders of their own, a package folder in the first, and a folder
// outside both.
class CapturePackageFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A temporary directory that could not be made has an empty path, and temp.path() +
        // "/package" would then point to the root of the file system.
        ASSERT_TRUE(temp.isValid() && working.isValid() && outside.isValid());
        // The old folder has to be read before the next line replaces it, as TearDown puts it
        // back.
        savedTemp = COrvelDirectoryPath::GetTempFileDirectoryPath();
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Wide(temp.path())));
        SetCrashRecoveryBasePath(COrvelDirectoryPath(Wide(working.path())));
        package = temp.path() + "/package";
        QDir().mkpath(package);
    }
    // Both settings outlive the fixture, while its directories are deleted with it. The temporary
    // folder gets its old value back, and the recovery path is set to an empty one.
    void TearDown() override
    {
        COrvelDirectoryPath::SetTempFileDirectoryPath(savedTemp);
        SetCrashRecoveryBasePath(COrvelDirectoryPath());
    }

    // The five lists are members and are not emptied between calls, so they gather entries over a
    // test. A test that compares them case by case has to clear them itself.
    HRESULT Extract(IAnnotation4Base* object)
    {
        return CaptureGalleryHelper::ExtractDependentFilesToFolder(object, COrvelDirectoryPath(Wide(package)), images,
                                                                  sounds, flash, videos, attachments);
    }

    QTemporaryDir temp, working, outside;
    COrvelDirectoryPath savedTemp;
    QString package;
    COrvelFilePathArray images, sounds, flash, videos, attachments;
};

} // namespace

TEST_F(CapturePackageFilesTest, PictureSoundAndAttachmentGoToTheirFolders)
{
    CFileFakeAnnotation object(ANNOTATION_RASTERIMAGE);
    // The picture lies in the temporary folder, the sound and the attachment in a document's
    // working folder, so one call shows that files from both places are accepted.
    object.texts = {{38, Wide(Write(temp.path() + "/capture.png", "png")).GetString()},
                    {PROPID_SOUNDPATH, Wide(Write(working.path() + "/Folioset1/sounds/a.wav", "wav")).GetString()},
                    {PROPID_LINK, L"file://attachments/n.pdf"},
                    {PROPID_LINKPATH, Wide(Write(working.path() + "/Folioset1/attachments/n.pdf", "pdf")).GetString()}};
    ASSERT_EQ(S_OK, Extract(&object));
    EXPECT_EQ(QStringList({"attachments/n.pdf", "images/capture.png", "sounds/a.wav"}), FilesBelow(package));
    EXPECT_EQ(QByteArray("png"), Read(package + "/images/capture.png"));
    EXPECT_EQ(QStringList({"capture.png"}), Names(images));
    EXPECT_EQ(QStringList({"a.wav"}), Names(sounds));
    EXPECT_EQ(QStringList({"n.pdf"}), Names(attachments));
    EXPECT_TRUE(flash.IsEmpty() && videos.IsEmpty());
}

// Object XML names these files: nothing outside the capture's folders, no
// link that leads out, nothing but a regular file travels, and what stays
// behind is not listed for the manifest either.
TEST_F(CapturePackageFilesTest, OnlyRegularFilesInsideTheCapturesFoldersTravel)
{
    const QString secret = Write(outside.path() + "/secret.png", "secret");
    ASSERT_TRUE(QFile::link(secret, temp.path() + "/link.png"));
    QDir().mkpath(temp.path() + "/folder.png");
    // The path with the dots starts out inside the temporary folder. From package it climbs two
    // levels to the folder that holds temp and then goes down into outside, so comparing the
    // beginning of the text would not be enough to refuse it.
    struct Case {
        const char* what;
        QString path;
    } cases[] = {
        {"a file outside", secret},
        {"a link inside that leads outside", temp.path() + "/link.png"},
        {"a way out through ..", temp.path() + "/package/../../" + QFileInfo(outside.path()).fileName() + "/secret.png"},
        {"a folder", temp.path() + "/folder.png"},
        {"a file that is not there", temp.path() + "/gone.png"},
        {"a system file", "/etc/passwd"},
    };
    for (const Case& c : cases) {
        CFileFakeAnnotation object(ANNOTATION_SHAPE);
        // The same path is given as picture, sound and attachment, so every case tries three ways
        // into the package.
        object.texts = {{82, Wide(c.path).GetString()},
                        {PROPID_SOUNDPATH, Wide(c.path).GetString()},
                        {PROPID_LINK, L"file://attachments/x"},
                        {PROPID_LINKPATH, Wide(c.path).GetString()}};
        // A file that may not travel is skipped without an error, so the rest of the object can
        // still be saved.
        EXPECT_EQ(S_OK, Extract(&object)) << c.what;
        EXPECT_EQ(QStringList(), FilesBelow(package)) << c.what;
        // The counts are unsigned, so their sum is 0 only when each of the three lists is empty.
        EXPECT_EQ(0u, images.GetCount() + sounds.GetCount() + attachments.GetCount()) << c.what;
    }
}

TEST_F(CapturePackageFilesTest, TheFirstFileOfANameWinsAndBothStayListed)
{
    CComPtr<IAnnotation4Base> group;
    group.Attach(new CoAnnotationCollection(nullptr));
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(group.p);
    ASSERT_TRUE(list);
    for (const char* folder : {"/one/", "/two/"}) {
        auto* picture = new CFileFakeAnnotation(ANNOTATION_RASTERIMAGE);
        // Each file holds the name of its own folder, so the one copy in the package tells which
        // of the two was taken.
        picture->texts = {{38, Wide(Write(temp.path() + folder + "same.png", folder)).GetString()}};
        CComPtr<IAnnotation4Base> member;
        member.Attach(picture);
        ASSERT_TRUE(SUCCEEDED(list->InsertAnnotation2(member, -1)));
    }
    // This file is in the package before anything is extracted, so the rule is tried against an
    // earlier file as well as between two members of one group.
    Write(package + "/sounds/kept.wav", "old");
    CFileFakeAnnotation sound(ANNOTATION_SHAPE);
    sound.texts = {{PROPID_SOUNDPATH, Wide(Write(temp.path() + "/kept.wav", "new")).GetString()}};

    ASSERT_EQ(S_OK, Extract(group));
    ASSERT_EQ(S_OK, Extract(&sound));
    EXPECT_EQ(QStringList({"images/same.png", "sounds/kept.wav"}), FilesBelow(package));
    EXPECT_EQ(QByteArray("/one/"), Read(package + "/images/same.png"));
    EXPECT_EQ(QByteArray("old"), Read(package + "/sounds/kept.wav")) << "nothing is overwritten";
    // One copy is made but both pictures stay in the list. The check asks for at least two entries
    // and leaves open whether a picture is listed more than once.
    EXPECT_GE(images.GetCount(), 2u);
    QStringList names = Names(images);
    names.removeDuplicates();
    EXPECT_EQ(QStringList({"same.png"}), names);
}

TEST_F(CapturePackageFilesTest, AMoviesOwnFolderIsCopiedWhole)
{
    const QString movies = temp.path() + "/movies/clip";
    Write(movies + "/clip.swf", "swf");
    Write(movies + "/data/config.xml", "xml");
    // A name without an extension: the file is copied along with the folder but is missing from
    // the lists expected below.
    Write(movies + "/README", "no dot");
    Write(outside.path() + "/far.swf", "far");
    // The link lies in the movie's folder but leads outside the capture's folders. It appears
    // neither among the copied files nor in a list.
    ASSERT_TRUE(QFile::link(outside.path() + "/far.swf", movies + "/far.swf"));
    // The same folder is used for all three types. Flash goes below flash/clip, a video straight
    // below clip, and a panel brings nothing along.
    struct Case {
        ANNOTATION_TYPE type;
        QStringList copied;
        QStringList flashListed, videoListed;
    } cases[] = {
        {ANNOTATION_FLASH,
         {"flash/clip/README", "flash/clip/clip.swf", "flash/clip/data/config.xml"},
         {"clip.swf", "config.xml"},
         {}},
        {ANNOTATION_VIDEO, {"clip/README", "clip/clip.swf", "clip/data/config.xml"}, {}, {"clip.swf", "config.xml"}},
        // A panel's file is not a movie of its own.
        {ANNOTATION_FLASHPANEL, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Files already in the package are never overwritten and the lists keep growing, so both
        // are cleared, or one case's results would show up in the next.
        QDir(package).removeRecursively();
        QDir().mkpath(package);
        flash.RemoveAll();
        videos.RemoveAll();
        CMovieFake movie(c.type, movies + "/clip.swf");
        ASSERT_EQ(S_OK, Extract(&movie)) << c.type;
        EXPECT_EQ(c.copied, FilesBelow(package)) << c.type;
        QStringList flashNames = Names(flash), videoNames = Names(videos);
        // Sorted because the order in which the folder is walked is not part of what is checked.
        flashNames.sort();
        videoNames.sort();
        EXPECT_EQ(c.flashListed, flashNames) << c.type;
        EXPECT_EQ(c.videoListed, videoNames) << c.type;
    }
}

// A movie folder is taken only when it is a folder of its own inside the
// capture's folders: one lying loose there, or outside, would carry a
// whole folder of other files along.
TEST_F(CapturePackageFilesTest, AMovieFolderOutsideOrNotItsOwnIsLeftOut)
{
    // A neighbour of the loose movie below. If the temporary folder were taken for the movie's
    // own, this file would turn up in the package.
    Write(temp.path() + "/other.txt", "other");
    // The first two movies lie directly in one of the capture's folders. The third has a folder of
    // its own, but outside them.
    const QString cases[] = {Write(temp.path() + "/loose.swf", "swf"), Write(working.path() + "/loose.swf", "swf"),
                             Write(outside.path() + "/far/far.swf", "swf")};
    for (const QString& file : cases) {
        CMovieFake movie(ANNOTATION_FLASH, file);
        EXPECT_EQ(S_OK, Extract(&movie)) << file.toStdString();
        EXPECT_EQ(QStringList(), FilesBelow(package)) << file.toStdString();
        EXPECT_TRUE(flash.IsEmpty()) << file.toStdString();
    }
}

TEST_F(CapturePackageFilesTest, AMovieWithoutItsInterfaceFailsAndCopiesNothing)
{
    CMovieFake movie(ANNOTATION_VIDEO, QString());
    // The picture on its own would be fit to travel. That it is neither copied nor listed shows
    // that the failure leaves no half-filled package.
    movie.texts = {{38, Wide(Write(temp.path() + "/capture.png", "png")).GetString()}};
    EXPECT_EQ(E_FAIL, Extract(&movie));
    EXPECT_EQ(QStringList(), FilesBelow(package));
    EXPECT_TRUE(images.IsEmpty());
    // Extracting from no object succeeds, as there is nothing to copy. Saving no object is an
    // error, as a later test shows.
    EXPECT_EQ(S_OK, Extract(nullptr));
}

// The capture tool's save road: the main saver's page, preview and metadata
// around the capture's own dependent files and manifest, packed into one file.
TEST_F(CapturePackageFilesTest, ACapturedPictureIsSavedAsAGalleryItemWithItsFilesAndManifest)
{
    EnsureGuiApplication();
    ::CGalleryItemFileHelper::SetClientSoftwareVersionInfo(CAtlStringA());
    // The plain pointer is kept beside the counted one because texts is a member of the fake and
    // cannot be reached through IAnnotation4Base.
    auto* picture = new CFileFakeAnnotation(ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> object;
    object.Attach(picture);
    picture->texts = {{38, Wide(Write(temp.path() + "/capture.png", "png")).GetString()},
                      {PROPID_LINK, L"file://attachments/n.pdf"},
                      {PROPID_LINKPATH, Wide(Write(temp.path() + "/notes/n.pdf", "pdf")).GetString()}};
    const QString item = outside.path() + "/capture.galleryitem";
    ASSERT_EQ(S_OK, CaptureGalleryHelper::SaveAnnotationToGalleryItemFile(object, COrvelFilePath(Wide(item))));

    const QString unpacked = outside.path() + "/unpacked";
    ASSERT_TRUE(CZipHelper::UnzipToFolder(COrvelFilePath(Wide(item)), COrvelDirectoryPath(Wide(unpacked))));
    // Four of these files belong to the item itself: the manifest, the metadata, the page and the
    // preview. The other two are the files the object named.
    EXPECT_EQ(QStringList({"attachments/n.pdf", "images/capture.png", "imsmanifest.xml", "metadata.xml",
                           "page0.svg", "preview.png"}),
              FilesBelow(unpacked));
    EXPECT_EQ(QByteArray("png"), Read(unpacked + "/images/capture.png"));
    EXPECT_TRUE(Read(unpacked + "/metadata.xml").contains("x-original-type=")) << "the main saver's metadata";
    const std::string expected =
        Header() +
        "<organizations><organization id=\"pagegroups\"/></organizations><resources>"
        "<resource identifier=\"pages\" href=\"page0.svg\" type=\"webcontent\" "
        "adlcp:scormType=\"asset\"><file href=\"page0.svg\"/></resource>"
        "<resource identifier=\"images\"><file href=\"images/capture.png\"/></resource>"
        "<resource identifier=\"sounds\"/>"
        "<resource identifier=\"attachments\"><file href=\"file://attachments/n.pdf\" "
        "orvelfolioset:description=\"n.pdf\"/></resource>"
        "<resource identifier=\"flash\"/><resource identifier=\"videos\"/>"
        "<resource identifier=\"annotationmetadata\"/><resource identifier=\"brush\"/>"
        "</resources></manifest>";
    EXPECT_EQ(TreeOfText(expected), TreeOfFile(unpacked + "/imsmanifest.xml"));
}

TEST_F(CapturePackageFilesTest, AMoviesPackageNamesTheCopiesOfItsFolder)
{
    EnsureGuiApplication();
    Write(temp.path() + "/movie7/clip.swf", "swf");
    Write(temp.path() + "/movie7/assets/a.xml", "xml");
    struct Case {
        ANNOTATION_TYPE type;
        QStringList files;
        const char* resource;
        QStringList hrefs;
    } cases[] = {
        {ANNOTATION_FLASH, {"flash/movie7/assets/a.xml", "flash/movie7/clip.swf"}, "flash",
         {"flash/movie7/clip.swf", "flash/movie7/assets/a.xml"}},
        {ANNOTATION_VIDEO, {"movie7/assets/a.xml", "movie7/clip.swf"}, "videos",
         {"movie7/clip.swf", "movie7/assets/a.xml"}},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CMovieFake(c.type, temp.path() + "/movie7/clip.swf"));
        const QString item = outside.path() + "/movie.galleryitem";
        // Both cases save under the same name, so the first item is removed to make sure that the
        // second one read is the one just saved.
        QFile::remove(item);
        ASSERT_EQ(S_OK, CaptureGalleryHelper::SaveAnnotationToGalleryItemFile(object, COrvelFilePath(Wide(item))));
        // Each case unpacks into a folder of its own, so files left from the Flash case cannot
        // appear among the video's.
        const QString unpacked = outside.path() + "/movie-" + c.resource;
        ASSERT_TRUE(CZipHelper::UnzipToFolder(COrvelFilePath(Wide(item)), COrvelDirectoryPath(Wide(unpacked))));
        QStringList movieFiles = FilesBelow(unpacked);
        // Taking out the four files of the item itself leaves those that came with the movie.
        for (const char* own : {"imsmanifest.xml", "metadata.xml", "page0.svg", "preview.png"})
            movieFiles.removeAll(own);
        EXPECT_EQ(c.files, movieFiles) << c.resource;

        TiXmlDocument manifest;
        ASSERT_TRUE(manifest.LoadFile((unpacked + "/imsmanifest.xml").toUtf8().constData()));
        QStringList hrefs;
        for (const TiXmlElement* resource = manifest.RootElement()->FirstChildElement("resources")->FirstChildElement();
             resource; resource = resource->NextSiblingElement()) {
            // Only the resource that belongs to the movie's type is read, so hrefs written under a
            // different one would be missing from the comparison.
            if (std::string(resource->Attribute("identifier")) != c.resource)
                continue;
            for (const TiXmlElement* file = resource->FirstChildElement(); file; file = file->NextSiblingElement())
                hrefs << file->Attribute("href");
        }
        // Both sides are sorted, so the manifest may name the files in any order.
        hrefs.sort();
        QStringList expected = c.hrefs;
        expected.sort();
        EXPECT_EQ(expected, hrefs) << c.resource;
    }
}

TEST_F(CapturePackageFilesTest, SavingNothingOrAMovieWithoutItsInterfaceFails)
{
    EnsureGuiApplication();
    const QString item = outside.path() + "/none.galleryitem";
    // No object is reported as a bad argument, whereas a movie that lacks its interface fails with
    // E_FAIL.
    EXPECT_EQ(E_INVALIDARG, CaptureGalleryHelper::SaveAnnotationToGalleryItemFile(nullptr, COrvelFilePath(Wide(item))));
    CComPtr<IAnnotation4Base> movie;
    movie.Attach(new CMovieFake(ANNOTATION_FLASH, QString()));
    EXPECT_EQ(E_FAIL, CaptureGalleryHelper::SaveAnnotationToGalleryItemFile(movie, COrvelFilePath(Wide(item))));
    // Checked after both calls, so neither failure may leave an item file behind.
    EXPECT_FALSE(QFileInfo::exists(item));
}

// The capture tool's whole road with the real picture kind: the captured
// file read through the image element the capture writes, then saved as a
// gallery item whose package holds that picture and names it.
TEST_F(CapturePackageFilesTest, TheCapturedImageElementBecomesAGalleryItemHoldingItsPicture)
{
    EnsureGuiApplication();
    // This test uses a real picture object instead of a fake, so the kinds are registered before
    // the element is read.
    RegisterBuiltInAnnotationKinds();
    QImage captured(24, 16, QImage::Format_ARGB32);
    captured.fill(QColor(10, 200, 30));
    const QString png = temp.path() + "/capture.png";
    ASSERT_TRUE(captured.save(png, "PNG"));
    // The element names the captured file through cachedfile and gives the same 24 by 16 size as
    // the image written above.
    const std::string element = "<image x=\"0\" y=\"0\" width=\"24\" height=\"16\" cachedfile=\"" +
                                png.toStdString() + "\"/>";
    IAnnotation4Base* made = nullptr;
    ASSERT_EQ(S_OK, capture::CXMLAnnotationHelper::CreateCapturedImageFromXMLText(element.c_str(), nullptr, &made));
    CComPtr<IAnnotation4Base> object;
    // The object comes back through a plain out pointer with a reference that belongs to the
    // caller. Attach takes it over without adding another.
    object.Attach(made);
    ASSERT_EQ(ANNOTATION_RASTERIMAGE, object->GetAnnotationType());

    const QString item = outside.path() + "/captured.galleryitem";
    ASSERT_EQ(S_OK, CaptureGalleryHelper::SaveAnnotationToGalleryItemFile(object, COrvelFilePath(Wide(item))));
    const QString unpacked = outside.path() + "/captured";
    ASSERT_TRUE(CZipHelper::UnzipToFolder(COrvelFilePath(Wide(item)), COrvelDirectoryPath(Wide(unpacked))));
    QStringList pictures;
    for (const QString& file : FilesBelow(unpacked))
        if (file.startsWith("images/"))
            pictures << file;
    // The picture's name inside the package is left open. The test asks for exactly one file below
    // images and uses whatever name it has from here on.
    ASSERT_EQ(1, pictures.size());
    // Compares the decoded images and not the bytes, so the picture may be written anew as long as
    // its pixels stay the same.
    EXPECT_EQ(QImage(png), QImage(unpacked + "/" + pictures[0]));
    EXPECT_TRUE(FilesBelow(unpacked).contains("page0.svg"));
    EXPECT_TRUE(FilesBelow(unpacked).contains("preview.png"));
    // The manifest has to name the picture by the very path it has in the package, or a reader
    // following the manifest would not find it.
    EXPECT_NE(std::string::npos, TreeOfFile(unpacked + "/imsmanifest.xml")
                                     .find("file href=\"" + pictures[0].toStdString() + "\""));
    // Takes back the registrations made at the start, because the factory's kinds outlast the test
    // and would be seen by those that run after it in the same process.
    for (int code = 0; code <= 43; ++code)
        CAnnotationFactory::UnregisterKind(static_cast<ANNOTATION_TYPE>(code));
}
