// The side-file scope answers as the file system does: a folder found
// missing answers for all its files in the scope, a folder that exists
// never stands in for its files, and nothing is remembered past the scope.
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
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(SideFileScope, AnswersAsTheFileSystemInsideAndOutside)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/annotationmetadata";
    ASSERT_TRUE(QDir().mkpath(folder));
    Touch(folder + "/a.xml");
    Touch(folder + "/b.xml");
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
    CSideFileScope later;
    EXPECT_TRUE(CSideFileScope::FileExists(PathOf(folder + "/a.xml")));
}

} // namespace
