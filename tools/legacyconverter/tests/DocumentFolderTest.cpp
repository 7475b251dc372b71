// Converting an old lesson into a document folder or a document file: the
// user's folders are never emptied, and failures leave nothing behind.
#include "CVersion95Utility.h"
#include "DecompressedFileWrapper.h"

#include "LanguageTestSupport.h"
#include "LegacyTestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kLesson = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><qvk><Whiteboard/></qvk>";
// Its page refers to a file that the lesson does not hold.
const QByteArray kFailingLesson = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><qvk><Whiteboard>"
                                  "<svg><g><image managedfiletoken=\"none\"/></g></svg>"
                                  "</Whiteboard></qvk>";
const HRESULT kUnknownReference = static_cast<HRESULT>(0x80070057u);

} // namespace

TEST(DocumentFolder, UserFolderWithOtherFilesIsRefusedAndKept)
{
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("lesson.qvk"), kLesson);
    WriteTestFile(dir.filePath("Documents/thesis.odt"), "precious");
    WriteTestFile(dir.filePath("Documents/photos/a.jpg"), "jpeg");
    const QStringList before = Listing(dir.path());
    EXPECT_EQ(CVersion95Utility::Fill9XFolder(FileAt(dir.filePath("lesson.qvk")),
                                              FolderAt(dir.filePath("Documents")), eLegacyLesson),
              static_cast<HRESULT>(0x80070091u));
    EXPECT_EQ(Listing(dir.path()), before);
}

TEST(DocumentFolder, FailedConversionLeavesTheFolderAsItWas)
{
    struct Row { const char* label; QByteArray source; bool compress; bool earlierDocument;
                 HRESULT result; };
    // A readable lesson fails at a reference it does not hold; a document
    // that is no lesson fails in the reader.
    const Row rows[] = {
        {"into a missing folder", kFailingLesson, false, false, kUnknownReference},
        {"over an earlier document", kFailingLesson, false, true, kUnknownReference},
        {"compressed lesson", kFailingLesson, true, false, kUnknownReference},
        {"no XML", "garbage", false, false, E_INVALIDARG},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir dir;
        const QString source = dir.filePath("lesson.qvk");
        if (row.compress)
            ASSERT_EQ(compressBytesToFile(reinterpret_cast<const unsigned char*>(row.source.data()),
                                          static_cast<unsigned long>(row.source.size()),
                                          FileAt(source), 9),
                      0);
        else
            WriteTestFile(source, row.source);
        if (row.earlierDocument) {
            WriteTestFile(dir.filePath("out/doc/imsmanifest.xml"), "<manifest/>");
            WriteTestFile(dir.filePath("out/doc/page0.svg"), "<svg/>");
        }
        const QStringList before = Listing(dir.path());
        EXPECT_EQ(CVersion95Utility::Fill9XFolder(FileAt(source), FolderAt(dir.filePath("out/doc")),
                                                  eLegacyLesson),
                  row.result);
        QStringList after = Listing(dir.path());
        after.removeAll("out"); // the parent may have been made
        QStringList expected = before;
        expected.removeAll("out");
        EXPECT_EQ(after, expected);
    }
}

TEST(DocumentFolder, MissingSourceFailsWithInvalidArgument)
{
    QTemporaryDir dir;
    EXPECT_EQ(CVersion95Utility::Fill9XFolder(FileAt(dir.filePath("none.qvk")),
                                              FolderAt(dir.filePath("doc")), eLegacyLesson),
              E_INVALIDARG);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("doc")));
}

TEST(DocumentFolder, FailedPackingLeavesNoFileAndNoWorkingFolder)
{
    QTemporaryDir dir;
    QTemporaryDir temp;
    const QByteArray tempPath = temp.path().toUtf8();
    ScopedEnv scope("TMPDIR", &tempPath); // the user's temporary folder
    WriteTestFile(dir.filePath("lesson.qvk"), kFailingLesson);
    const QStringList before = Listing(temp.path());
    EXPECT_EQ(CVersion95Utility::Load9XQVKFile(FileAt(dir.filePath("lesson.qvk")),
                                               FileAt(dir.filePath("lesson.folioset")),
                                               eLegacyLesson),
              kUnknownReference);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("lesson.folioset")));
    EXPECT_EQ(Listing(temp.path()).filter("QVKconversion"), QStringList());
    EXPECT_EQ(Listing(dir.path()), QStringList{"lesson.qvk"});
}
