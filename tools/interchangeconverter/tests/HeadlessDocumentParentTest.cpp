// The parent of a document opened without a window: it keeps the page and
// aborts every question.
#include "CFSDocumentParent.h"

#include <gtest/gtest.h>

// Calls the windowless document parent directly, with no document behind it: first for the page it
// keeps between calls, then for its fixed answers to questions and requests for work.
TEST(HeadlessDocumentParent, KeepsTheCurrentPage)
{
    CFSDocumentParent parent;
    EXPECT_TRUE(parent.GetCurrentPage().IsEmpty());
    parent.SetCurrentPage(PAGE_ID(L"page3.svg"));
    EXPECT_EQ(QString(parent.GetCurrentPage()), "page3.svg");
}

TEST(HeadlessDocumentParent, AbortsQuestionsAndRefusesWork)
{
    CFSDocumentParent parent;
    const CAtlString name(L"setup.exe");
    // The file link's answer is cast to int so that it fits into one array with the others.
    const int answers[] = {parent.MessageBoxAttachEXE(name),
                           parent.MessageBoxDuplicateAttachment(name, true),
                           parent.MessageBoxCantOpenFileLink(), parent.MessageBoxCantOpenPageLink(),
                           parent.MessageBoxCrashRecovery(),
                           static_cast<int>(parent.OpenFSFileLink(CAtlString(L"attachments/a")))};
    for (int answer : answers)
        EXPECT_EQ(answer, 3);
    // Refusal takes two forms: false where the method returns a bool, E_NOTIMPL where it returns a
    // result code.
    EXPECT_FALSE(parent.ConvertFile(COrvelFilePath(L"/t/a.qvk"), COrvelFilePath(L"/t/a.folioset")));
    EXPECT_EQ(parent.HandleQVKFileDrop(COrvelFilePath(L"/t/a.qvk")), E_NOTIMPL);
    EXPECT_EQ(parent.HandleQVIFileDrop(CAtlArray<COrvelFilePath>()), E_NOTIMPL);
    EXPECT_FALSE(parent.ConfirmOpenLink(CAtlString(L"http://example.org/")));
}
