/*
 * Checks the document's plain state, its ID counters and its assessment map, and beside them a
 * converter that declines what it is asked and a property that refers to an annotation array by
 * pointer. Each test builds its own objects, so no state passes from one test to the next. Most of
 * them work in memory; the converter test and the last document test write real files into a
 * temporary folder. Strings are wrapped in CAtlString before comparing, so that both sides are
 * compared as text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "IPageListModel.h"
#include "LibFoliosetDocumentEmptyFileConverter.h"
#include "stringbuffer.h"

namespace {

Tallix::StringBuffer U(const wchar_t* text)
{
    return Tallix::StringBuffer(CAtlString(text));
}

TEST(FoliosetDocument, ANewDocumentStartsWithEveryStateValueClear)
{
    // The test does not create this folder: only the path is stored and handed back.
    CFoliosetDocument document(COrvelDirectoryPath(L"/tmp/work"));
    EXPECT_FALSE(document.isOpenedOldFolioset());
    EXPECT_FALSE(document.LoadedFSK());
    EXPECT_FALSE(document.GetNeedsUserName());
    EXPECT_FALSE(document.GetThemeDesignMode());
    EXPECT_EQ(document.GetShouldSaveFormat(), XSAVE_NORMAL);
    // This getter gives null on a new document, so callers must expect it, while the notifier
    // checked below exists from construction on.
    EXPECT_EQ(document.GetFSTallixManager(), nullptr);
    EXPECT_TRUE(document.GetSuggestedSaveAsName().IsEmptyPath());
    EXPECT_TRUE(document.GetOrignalFileName().IsEmptyPath());
    EXPECT_EQ(CAtlString(document.GetWorkingDirectory().GetDirectoryPathString()), CAtlString(L"/tmp/work"));
    EXPECT_TRUE(document.GetAssessmentToPageMap().empty());
    EXPECT_NE(document.GetNotifier(), nullptr);
}

// The values stored here differ from the starting values checked above, so a setter that dropped
// its argument would fail.
TEST(FoliosetDocument, AccessorsStoreWhatTheyAreGiven)
{
    CFoliosetDocument document;
    document.setOpenedOldFolioset(true);
    document.SetNeedsUserName(true);
    document.SetThemeDesignMode(true);
    document.SetShouldSaveFormat(XSAVE_LEGACY_9);
    document.SetSuggestedSaveAsName(COrvelFilePath(L"/tmp/lesson.folioset"));
    document.SetOrignalFileName(COrvelFilePath(L"/tmp/old.qvk"));
    EXPECT_TRUE(document.isOpenedOldFolioset());
    EXPECT_TRUE(document.GetNeedsUserName());
    EXPECT_TRUE(document.GetThemeDesignMode());
    EXPECT_EQ(document.GetShouldSaveFormat(), XSAVE_LEGACY_9);
    EXPECT_EQ(document.GetSuggestedSaveAsName().GetFilePathString(), CAtlString(L"/tmp/lesson.folioset"));
    EXPECT_EQ(document.GetOrignalFileName().GetFilePathString(), CAtlString(L"/tmp/old.qvk"));
}

TEST(FoliosetDocument, ObjectIdsCountUpFromZero)
{
    CFoliosetDocument document;
    // The getter has a side effect: it hands out the current number and then moves on, so two
    // calls in a row give 0 and 1.
    EXPECT_EQ(document.GetNextUniqueObjectID(), 0);
    EXPECT_EQ(document.GetNextUniqueObjectID(), 1);
}

TEST(FoliosetDocument, TheAssessmentMapCopyIsIndependentAndPagesAreNotLookedUpInIt)
{
    CFoliosetDocument document;
    // Clearing a map that is already empty is allowed and leaves it empty.
    document.clearMapAssessmentId();
    EXPECT_TRUE(document.GetAssessmentToPageMap().empty());

    // Keyed by page GUIDs, valued by the GUIDs of their assessments.
    document.updateMapAssessmentId(U(L"page.b"), U(L"assessment.b"));
    // Added after page.b, yet expected first in the copy: the map is ordered by key, not by
    // insertion.
    document.updateMapAssessmentId(U(L"page.a"), U(L"assessment.a"));
    AssessmentToPageMap copy = document.GetAssessmentToPageMap();
    // An existing key gets its value replaced. The document now maps page.a to assessment.7, while
    // the copy taken one line earlier keeps assessment.a and, despite page.c, its size of 2.
    document.updateMapAssessmentId(U(L"page.a"), U(L"assessment.7"));
    document.updateMapAssessmentId(U(L"page.c"), U(L"assessment.c"));

    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(CAtlString(copy.begin()->first), CAtlString(L"page.a"));
    EXPECT_EQ(CAtlString(copy.begin()->second), CAtlString(L"assessment.a"));
    AssessmentToPageMap now = document.GetAssessmentToPageMap();
    EXPECT_EQ(CAtlString(now[Tallix::StringBuffer(U(L"page.a"))]), CAtlString(L"assessment.7"));
    // A page is found by walking the pages, never through the map: a GUID
    // the map holds, on either side, names no page of this empty document.
    for (const wchar_t* guid : {L"page.a", L"assessment.7", L"page.z"})
        EXPECT_TRUE(document.getPageID(U(guid)).IsEmpty()) << CAtlStringA(guid).GetString();
    // A page the document does not hold has no assessment (QuestionUpkeepTest
    // covers the page lookups).
    EXPECT_TRUE(document.getAssessmentGuid(L"page2.svg").IsEmpty());
    EXPECT_TRUE(document.getAssessmentGuid(L"page9.svg").IsEmpty());

    // Clearing reaches only the document's own map; the copy still holds its two entries
    // afterwards.
    document.clearMapAssessmentId();
    EXPECT_TRUE(document.GetAssessmentToPageMap().empty());
    EXPECT_EQ(copy.size(), 2u);
}

TEST(LibFoliosetDocumentEmptyFileConverter, ConvertsNothingAndShowsNothing)
{
    QTemporaryDir folder;
    const QString source = folder.path() + "/source.doc";
    const QString target = folder.path() + "/target.pdf";
    {
        // The inner block ends the file's life, which closes it and puts the data on disk before
        // the converter runs.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
    }
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The target has content beforehand so that a converter which merely opened it for
        // writing, and so truncated it, would be noticed when it is read back.
        file.write("kept");
    }
    LibFoliosetDocumentEmptyFileConverter converter;
    // Calls go through the interface, as a user of IFileConverter would make them, so the
    // overrides are what is tested.
    IFileConverter& asInterface = converter;
    EXPECT_FALSE(asInterface.ConvertFile(COrvelFilePath(CAtlString(source)), COrvelFilePath(CAtlString(target))));
    // An empty source path gives the same answer as a source that exists.
    EXPECT_FALSE(asInterface.ConvertFile(COrvelFilePath(), COrvelFilePath(CAtlString(target))));
    EXPECT_FALSE(asInterface.ShowUnsupportedConversionDialog());
    EXPECT_FALSE(asInterface.ShowUnableToDownloadDialog());
    // This form reports a number instead of a bool, and 0 is expected even with empty paths and a
    // null last argument.
    EXPECT_EQ(asInterface.ConvertFileWithProgress(COrvelFilePath(), COrvelFilePath(), CAtlString(), nullptr), 0);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

TEST(CAnnotationArrayPtrProp, ComparesTheArrayItPointsAtNotItsContents)
{
    CAnnotationArray first;
    CAnnotationArray second;
    CAnnotationArrayPtrProp a(60, &first);
    CAnnotationArrayPtrProp b(60, &second);
    // Both arrays are empty and both properties have ID 60, so a comparison by contents would call
    // them equal. Only the differing addresses make the result false.
    EXPECT_FALSE(a.IsEqual(b));

    // Clone returns a heap object that the caller must delete. It points at the same array as its
    // source, which is why the two compare equal.
    CAnnProp* clone = a.Clone();
    EXPECT_TRUE(clone->IsEqual(a));
    EXPECT_EQ(clone->m_propertyID, 60);
    delete clone;

    // Invalidating drops the difference between the two pointers: properties that were unequal
    // before now match.
    a.SetInvalidValue();
    b.SetInvalidValue();
    EXPECT_TRUE(a.IsEqual(b));
    // The temporary property is gone after this statement, but the copied pointer stays good
    // because the array is a local of the test.
    a.CopyFrom(CAnnotationArrayPtrProp(60, &second));
    EXPECT_EQ(a.m_value, &second);
}

}  // namespace

TEST(FoliosetDocument, ItHoldsItsPageListAndGroupsAndNamesNewPagesAndGroups)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The temporary wide string lives until the end of this full expression, long enough for
    // CAtlString to take its text from the pointer.
    const COrvelDirectoryPath path(CAtlString(folder.path().toStdWString().c_str()));
    CFoliosetDocument document(path);
    // These are assertions, not expectations, because the lines below dereference the pointers.
    ASSERT_TRUE(document.GetPageListModel() != nullptr);
    ASSERT_TRUE(document.GetGroupListModel() != nullptr);
    ASSERT_TRUE(document.GetGroupListController() != nullptr);
    EXPECT_EQ(0u, document.GetPageListModel()->GetNumberOfPages());
    EXPECT_EQ(0u, document.GetGroupListModel()->GetGroupCount());
    EXPECT_TRUE(document.GetGroupListModel()->GetAllGroups() != nullptr);
    // Asking for a name uses it up: the second call gives group1 although no group was added in
    // between.
    EXPECT_EQ(CAtlString(L"group0"), document.GetNextUniqueGroupID());
    EXPECT_EQ(CAtlString(L"group1"), document.GetNextUniqueGroupID());

    EXPECT_EQ(CAtlString(L"page0.svg"), document.GetNextUniquePageID());
    // The unnamed QFile is destroyed at the end of the statement, leaving an empty, closed
    // page0.svg in the working folder. The next name must then be page1.svg, and the lookup by
    // name below must find this file.
    QFile(folder.filePath("page0.svg")).open(QIODevice::WriteOnly);
    EXPECT_EQ(CAtlString(L"page1.svg"), document.GetNextUniquePageID());
    EXPECT_TRUE(document.GetNameOfPageFile(L"page0.svg").FileExists());
}
