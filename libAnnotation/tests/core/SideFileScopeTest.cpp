// The side-file scope answers as the file system does: a folder's listing
// answers for its files in the scope, a folder too large to list is asked
// file by file, and nothing is remembered past the scope.
#include "SideFileScope.h"

#include "orvelfileutils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

COrvelFilePath PathOf(const QString& path)
{
    return COrvelFilePath(CAtlString(path.toStdWString().c_str()));
}

void Touch(const QString& path)
{
    QFile file(path);
    // A failed ASSERT returns from this helper only. The test is marked as failed, but the caller
    // carries on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(SideFileScope, AnswersAsTheFileSystemInsideAndOutside)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/annotationmetadata";
    ASSERT_TRUE(QDir().mkpath(folder));
    Touch(folder + "/a.xml");
    Touch(folder + "/b.xml");
    // The first pass has no scope and the second has one. The same five answers must hold in both,
    // including those for a missing folder and an empty path.
    for (int scoped = 0; scoped < 2; ++scoped) {
        std::unique_ptr<CSideFileScope> scope(scoped ? new CSideFileScope : nullptr);
        EXPECT_TRUE(CSideFileScope::FileExists(PathOf(folder + "/a.xml"))) << scoped;
        EXPECT_TRUE(CSideFileScope::FileExists(PathOf(folder + "/b.xml"))) << scoped;
        EXPECT_FALSE(CSideFileScope::FileExists(PathOf(folder + "/c.xml"))) << scoped;
        EXPECT_FALSE(CSideFileScope::FileExists(PathOf(root.path() + "/missing/a.xml"))) << scoped;
        EXPECT_FALSE(CSideFileScope::FileExists(COrvelFilePath())) << scoped;
    }
}

TEST(SideFileScope, AMissingFolderIsRememberedOnlyWhileTheScopeLives)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/annotationmetadata";
    {
        CSideFileScope scope;
        // Asking before the folder exists makes the outer scope remember it as missing. The order
        // matters: the folder is created only after this answer.
        EXPECT_FALSE(CSideFileScope::FileExists(PathOf(folder + "/a.xml")));
        {
            CSideFileScope inner;
            ASSERT_TRUE(QDir().mkpath(folder));
            Touch(folder + "/a.xml");
            EXPECT_TRUE(CSideFileScope::FileExists(PathOf(folder + "/a.xml"))) << "an inner scope asks anew";
        }
        EXPECT_FALSE(CSideFileScope::FileExists(PathOf(folder + "/a.xml"))) << "the outer scope keeps its answer";
    }
    EXPECT_TRUE(CSideFileScope::FileExists(PathOf(folder + "/a.xml")));
    // A scope opened after the first has ended starts afresh and finds the file.
    CSideFileScope later;
    EXPECT_TRUE(CSideFileScope::FileExists(PathOf(folder + "/a.xml")));
}

TEST(SideFileScope, AFolderTooLargeToListIsAskedFileByFile)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/annotationmetadata";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Has to stay above the size at which the scope stops listing a folder. If that limit were
    // raised past 4200, this test would no longer reach the file-by-file questions.
    const int files = 4200;
    for (int i = 0; i < files; ++i)
        Touch(folder + QString("/f%1.xml").arg(i));
    CSideFileScope scope;
    int found = 0;
    for (int i = 0; i < files; ++i)
        found += CSideFileScope::FileExists(PathOf(folder + QString("/f%1.xml").arg(i))) ? 1 : 0;
    EXPECT_EQ(files, found);
    // Giving up on the listing must not turn into a yes for names that are not there.
    EXPECT_FALSE(CSideFileScope::FileExists(PathOf(folder + "/missing.xml")));
}

} // namespace
