/*
 * Exercises the manager of a document's working folder: the names and tokens it gives to files
 * brought in, how tokens turn back into paths, and what disappears when the manager is destroyed.
 * Copy brings a source file in and hands back its token, while InWork builds the absolute path
 * expected for a relative name. A token is mostly the file's path relative to the working folder,
 * so many checks compare the token with a name such as images/a.png and the resolved path with
 * InWork of that name. Web content and 3D models are the exceptions, with tokens that name a
 * folder or come from the caller.
 */
#include <gtest/gtest.h>

#include "WorkingFolderTestSupport.h"

using namespace WorkingFolderTest;

namespace {

class TempFileManagerTest : public WorkingFolderFixture
{
};

TEST_F(TempFileManagerTest, MakesItsFoldersAndDeletesTheWholeWorkingFolderWhenItDies)
{
    for (const char* name : {"images", "videos", "sounds", "playingvideos", "flash", "html", "scratch",
                             "annotationmetadata", "presentations", "submissions", "learningobjects", "fixupscratch",
                             "collada", "questions"})
        EXPECT_TRUE(QFileInfo(InWork(name)).isDir()) << name;
    // Leaves a managed picture behind, so that the deletion has to cope with a folder that is not
    // empty.
    Copy(Picture("a.png"), L"a");
    // Dropping the pointer destroys the manager here instead of at teardown, while the document is
    // still alive to be notified afterwards.
    manager.reset();
    EXPECT_FALSE(QFileInfo::exists(WorkPath()));
    // The page-change listener went with it.
    document.GetNotifier()->CurrentPageChanged(L"page0.svg", L"page1.svg");
}

TEST_F(TempFileManagerTest, FreeNamesFollowTheExtensionAndLoseAmpersands)
{
    // The extension picks the folder, with or without its leading point and whatever its case, yet
    // is written as given: L".MP3" leads to sounds/bell.MP3. A base name made only of ampersands
    // has nothing left and becomes temp.
    struct Case {
        const wchar_t* base;
        const wchar_t* extension;
        const char* expected;
    } const cases[] = {
        {L"a&b", L".png", "images/ab.png"},       {L"&&", L"png", "images/temp.png"},
        {L"bell", L".MP3", "sounds/bell.MP3"},    {L"clip", L"flv", "videos/clip.flv"},
        {L"side", L".xml", "annotationmetadata/side.xml"}, {L"item", L".galleryitem", "submissions/item.galleryitem"},
        {L"lesson", L".zip", "learningobjects/lesson.zip"}, {L"model", L".dae", "collada/model.dae"},
        {L"page", L".bmp", "images/page.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Q(manager->CreateWorkingFilePathName(c.base, c.extension).GetFilePathString()),
                  InWork(c.expected));

    // An empty file is enough to occupy a name. With ab.png and ab(1).png taken, a&b is first
    // reduced to ab and then counted up to ab(2), the first free number.
    QFile(InWork("images/ab.png")).open(QIODevice::WriteOnly);
    QFile(InWork("images/ab(1).png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(Q(manager->CreateWorkingFilePathName(L"a&b", L"png").GetFilePathString()), InWork("images/ab(2).png"));
}

TEST_F(TempFileManagerTest, NamesThatWouldBeHiddenLoseTheirLeadingPoints)
{
    // A file named "...png" outside: its base name is "..".
    struct Case {
        // Only the points at the front go: ".." is left empty and falls back to temp, while
        // "a..b." keeps its inner and trailing points and, with .png added, ends in two points.
        const wchar_t* base;
        const char* expected;
    } const cases[] = {
        {L"..", "images/temp.png"}, {L".hidden", "images/hidden.png"}, {L"a..b.", "images/a..b..png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Q(manager->CreateWorkingFilePathName(c.base, L".png").GetFilePathString()), InWork(c.expected));
}

TEST_F(TempFileManagerTest, CopiesRegisterTheFileAndAnIdenticalCopyReusesTheToken)
{
    const CAtlString first = Copy(Picture("one.png"), L"a&b");
    EXPECT_EQ(Q(first), QString("images/ab.png"));
    EXPECT_EQ(Q(manager->GetPathNameForToken(first).GetFilePathString()), InWork("images/ab.png"));

    // The same bytes under another name: the managed file is reused.
    EXPECT_EQ(Copy(Picture("again.png"), L"other"), first);
    EXPECT_FALSE(QFileInfo::exists(InWork("images/other.png")));

    // Other bytes under the same wish: no managed file matches, and ab.png is taken, so the copy
    // gets a number instead of replacing the first.
    const CAtlString different = Copy(Picture("blue.png", 40, 30, Qt::blue), L"a&b");
    EXPECT_EQ(Q(different), QString("images/ab(1).png"));
}

// A match on size and checksum has to be confirmed byte by byte. Were it trusted alone, the second
// picture would get the first one's token and its own content would be lost to the document.
TEST_F(TempFileManagerTest, EqualSizeAndChecksumAloneDoNotMakeTwoFilesOne)
{
    const QString fixtures = QString(FOLIOSET_TESTDATA_DIR) + "/workfolder/";
    const CAtlString a = Copy(COrvelFilePath(W(fixtures + "twin_a.png")), L"twin");
    const CAtlString b = Copy(COrvelFilePath(W(fixtures + "twin_b.png")), L"twin");
    EXPECT_NE(a, b);
    // Reads the managed copies back through their tokens, since two different tokens could still
    // lead to the same content.
    QFile first(Q(manager->GetPathNameForToken(a).GetFilePathString()));
    QFile second(Q(manager->GetPathNameForToken(b).GetFilePathString()));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_NE(first.readAll(), second.readAll());
}

// For XML the source's own file name counts as well as its bytes. sub/metadata.xml merges with
// metadata.xml although the caller asked for "another"; other.xml holds the same bytes but stays a
// file of its own. Pictures merge whatever they are called.
TEST_F(TempFileManagerTest, XmlTwinsMergeOnlyUnderEqualFileNames)
{
    const CAtlString first = Copy(Source("metadata.xml", "<a/>"), L"metadata");
    EXPECT_EQ(Q(first), QString("annotationmetadata/metadata.xml"));
    EXPECT_EQ(Copy(Source("sub/metadata.xml", "<a/>"), L"another"), first);
    EXPECT_EQ(Q(Copy(Source("other.xml", "<a/>"), L"other")), QString("annotationmetadata/other.xml"));
}

TEST_F(TempFileManagerTest, TheDocumentsOwnFilesAreRegisteredInPlaceAndNeverDeleted)
{
    QFile own(InWork("assessment.xml"));
    own.open(QIODevice::WriteOnly);
    own.write("<assessment/>");
    own.close();
    const COrvelFilePath path(W(InWork("assessment.xml")));
    // A file already in the working folder is not copied to annotationmetadata, where other XML
    // goes; its token is simply its path relative to the working folder.
    EXPECT_EQ(Copy(path, L"assessment"), CAtlString(L"assessment.xml"));
    // Registering it again finds itself as its twin; the file must stay.
    EXPECT_EQ(Copy(path, L"assessment"), CAtlString(L"assessment.xml"));
    EXPECT_TRUE(QFileInfo::exists(InWork("assessment.xml")));

    // The same base name with another extension lands in another folder, so it needs no number and
    // leaves the registered file alone.
    EXPECT_EQ(Q(Copy(Picture("assessment.png"), L"assessment")), QString("images/assessment.png"));
    EXPECT_TRUE(QFileInfo::exists(InWork("assessment.xml")));
}

TEST_F(TempFileManagerTest, BadSourcesAndFilesOfOtherKinds)
{
    CAtlString token = L"kept";
    // An empty path and a path where no file exists are refused with the same code.
    EXPECT_EQ(manager->CopyFileToWorkingSet(COrvelFilePath(), L"x", token), E_INVALIDARG);
    EXPECT_EQ(manager->CopyFileToWorkingSet(COrvelFilePath(W(root.path() + "/none.png")), L"x", token),
              E_INVALIDARG);
    // Files of other kinds are web content: each gets an html folder of
    // its own, which the token names.
    EXPECT_EQ(manager->CopyFileToWorkingSet(Source("notes.txt", "x"), L"notes", token), S_OK);
    EXPECT_EQ(Q(token), QString("html/html"));
    // Copying sends this .bmp to web content, although CreateWorkingFilePathName places that
    // extension under images. The folder html/html is taken by now, so the next one is html1.
    EXPECT_EQ(manager->CopyFileToWorkingSet(Source("old.bmp", "x"), L"old", token), S_OK);
    EXPECT_EQ(Q(token), QString("html/html1"));
    EXPECT_TRUE(QFileInfo::exists(InWork("html/html1/old.bmp")));
    EXPECT_FALSE(QFileInfo::exists(InWork("images/old.bmp")));

    // A 3D model stays where it is, under the caller's token.
    const COrvelFilePath model = Source("ship.dae", "<COLLADA/>");
    // For a model the token is an input: it must be filled in before the call, which registers the
    // source path under it and leaves it unchanged.
    token = L"collada/ship/ship.dae";
    EXPECT_EQ(manager->CopyFileToWorkingSet(model, L"ship", token), S_OK);
    EXPECT_EQ(token, CAtlString(L"collada/ship/ship.dae"));
    COrvelFilePath found;
    EXPECT_TRUE(manager->Query3DResourceFileByToken(token, found));
    EXPECT_EQ(found.GetFilePathString(), model.GetFilePathString());
    EXPECT_EQ(manager->GetPathNameForToken(token).GetFilePathString(), model.GetFilePathString());
    EXPECT_FALSE(QFileInfo::exists(InWork("collada/ship.dae")));
}

TEST_F(TempFileManagerTest, MovingTakesTheStagedFileAway)
{
    // Naming and registration follow the same pattern as for a copy; the difference is that the
    // source no longer exists afterwards.
    const COrvelFilePath staged = Picture("staged.png");
    CAtlString token;
    EXPECT_EQ(manager->MoveStagingAreaFileToWorkingSet(staged, L"staged", token), S_OK);
    EXPECT_EQ(Q(token), QString("images/staged.png"));
    EXPECT_FALSE(staged.FileExists());
}

TEST_F(TempFileManagerTest, TokensResolveOnlyInsideTheWorkingFolder)
{
    // The scheme and folder match in any case and come out in lower case. No report.pdf is created
    // here, so the path is built from the token's text alone.
    EXPECT_EQ(Q(manager->GetPathNameForToken(L"FILE://Attachments/report.pdf").GetFilePathString()),
              InWork("attachments/report.pdf"));
    // The form in which an object asks for its link's file.
    EXPECT_EQ(Q(manager->GetPathNameForToken(L"attachments/report.pdf").GetFilePathString()),
              InWork("attachments/report.pdf"));
    // Anything that climbs with "..", starts a new absolute path after the prefix, or names no
    // file gives an empty path, which callers must check for before opening it.
    for (const wchar_t* crafted : {L"file://attachments/../../secret.txt", L"file://attachments//etc/passwd",
                                   L"file://attachments/", L"file://attachments/..", L"attachments/../secret.txt",
                                   L"attachments/", L"attachments/.."})
        EXPECT_TRUE(manager->GetPathNameForToken(crafted).IsEmptyPath()) << Q(crafted).toStdString();

    EXPECT_EQ(Q(manager->CreateAbsoluteFilePathFromToken(L"images/ball.png").GetFilePathString()),
              InWork("images/ball.png"));
    // In images/../../outside.png the first ".." only cancels images; the second would leave the
    // working folder, so the whole token is refused.
    for (const wchar_t* crafted : {L"/etc/passwd", L"../outside.png", L"images/../../outside.png", L""})
        EXPECT_TRUE(manager->CreateAbsoluteFilePathFromToken(crafted).IsEmptyPath()) << Q(crafted).toStdString();
}

TEST_F(TempFileManagerTest, DecomposedSpellingsFindTheComposedToken)
{
    // The token keeps the single character U+00E9. Lookups with e followed by the combining accent
    // U+0301 must still reach it, both for the path and for the decoded image.
    const CAtlString token = Copy(Picture("cafe.png"), L"caf\u00e9");
    EXPECT_EQ(token, CAtlString(L"images/caf\u00e9.png"));
    EXPECT_FALSE(manager->GetPathNameForToken(L"images/cafe\u0301.png").IsEmptyPath());
    EXPECT_TRUE(manager->GetImage(L"images/cafe\u0301.png") != nullptr);
}

TEST_F(TempFileManagerTest, UnManagingForgetsTheTokenButKeepsTheFile)
{
    // An unknown token is no error; it yields an empty string.
    EXPECT_EQ(manager->UnManageFile(L"images/none.png"), CAtlString());
    const CAtlString token = Copy(Picture("a.png"), L"a");
    // Copying a picture in also leaves it decoded, which is why the count is already 1. Unmanaging
    // drops that image along with the token and returns the absolute path of the file left on
    // disk.
    EXPECT_EQ(manager->GetLoadedImageCount(), 1u);
    EXPECT_EQ(Q(manager->UnManageFile(token)), InWork("images/a.png"));
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);
    EXPECT_TRUE(manager->GetPathNameForToken(token).IsEmptyPath());
    EXPECT_TRUE(QFileInfo::exists(InWork("images/a.png")));
}

TEST_F(TempFileManagerTest, TheSizeOfTheWorkingSetCountsTopLevelFilesWithADot)
{
    EXPECT_EQ(manager->GetSizeOfWorkingSet(), 0);
    // The file is closed when the lambda returns, so its full size is on disk before the manager
    // measures the folder.
    auto write = [this](const QString& relative, int size) {
        QFile file(InWork(relative));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'x'));
    };
    write("page1.svg", 100);
    write("metadata.rdf", 20);
    write("README", 1000);
    write("images/big.png", 5000);
    // 100 + 20 = 120: README has no point in its name, and images/big.png lies one level down.
    EXPECT_EQ(manager->GetSizeOfWorkingSet(), 120);
}

TEST_F(TempFileManagerTest, FlagsAndTheStagingArea)
{
    EXPECT_FALSE(manager->hadRdf());
    EXPECT_FALSE(manager->isFromCompactGalleryItem());
    EXPECT_FALSE(manager->fromClone());
    manager->setHadRdf(true);
    manager->setIsFromCompactGalleryItem(true);
    EXPECT_TRUE(manager->hadRdf());
    EXPECT_TRUE(manager->isFromCompactGalleryItem());
    EXPECT_EQ(Q(manager->GetStagingAreaPath()), InWork("scratch"));
    EXPECT_EQ(Q(manager->GetImagesDirectoryPath().GetDirectoryPathString()), InWork("images"));
    // The interface's one body forwards to the copy.
    CAtlString token;
    ITempFileManager* asInterface = manager.get();
    EXPECT_EQ(asInterface->CopyFileToWorkingSetEx(Picture("x.png"), L"x", token), S_OK);
    EXPECT_EQ(Q(token), QString("images/x.png"));
}

} // namespace
