// The exporter's work folder: claimed under a fresh name, never shared with
// another run or with a file already there, and gone with the exporter.
#include "IAnnotationResource.h"
#include "ParseFSFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString PathOf(const COrvelDirectoryPath& folder)
{
    QString path = QString(folder.GetDirectoryPathString());
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

COrvelDirectoryPath FolderAt(const QString& path)
{
    return COrvelDirectoryPath(CAtlString(path));
}

} // namespace

TEST(ExportWorkFolder, SkipsEveryNameAlreadyTakenAndLeavesItAlone)
{
    QTemporaryDir parent;
    {
        QFile taken(parent.filePath("InterchangeconverterTemp1"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("a file of the user");
    }
    ASSERT_TRUE(QDir(parent.path()).mkpath("InterchangeconverterTemp2/inner"));

    const COrvelDirectoryPath first = ParseFSFile::ClaimWorkFolder(FolderAt(parent.path()));
    const COrvelDirectoryPath second = ParseFSFile::ClaimWorkFolder(FolderAt(parent.path()));
    EXPECT_EQ(PathOf(first), parent.filePath("InterchangeconverterTemp"));
    EXPECT_EQ(PathOf(second), parent.filePath("InterchangeconverterTemp3"));
    EXPECT_TRUE(QFileInfo(parent.filePath("InterchangeconverterTemp1")).isFile());
    EXPECT_TRUE(QFileInfo(parent.filePath("InterchangeconverterTemp2/inner")).isDir());
}

TEST(ExportWorkFolder, FailsWithoutAUsableParent)
{
    QTemporaryDir parent;
    EXPECT_TRUE(ParseFSFile::ClaimWorkFolder(FolderAt(parent.filePath("missing"))).IsEmptyPath());
    EXPECT_TRUE(ParseFSFile::ClaimWorkFolder(COrvelDirectoryPath()).IsEmptyPath());
}

TEST(ExportWorkFolder, TwoExportersAtOnceWorkApartAndCleanUp)
{
    QString work[2];
    {
        ParseFSFile one;
        ParseFSFile two;
        work[0] = PathOf(one.GetWorkFolder());
        work[1] = PathOf(two.GetWorkFolder());
        ASSERT_FALSE(work[0].isEmpty());
        ASSERT_FALSE(work[1].isEmpty());
        EXPECT_NE(work[0], work[1]);
        EXPECT_EQ(PathOf(one.GetPackageFolder()), work[0] + "/tozip");
        EXPECT_TRUE(QFileInfo(work[0] + "/tozip").isDir());
        EXPECT_TRUE(QFileInfo(work[1] + "/tozip").isDir());
        EXPECT_TRUE(pAnnotationResource_G);
        QFile left(work[1] + "/tozip/content.xml");
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(work[0]));
    EXPECT_FALSE(QFileInfo::exists(work[1]));
    EXPECT_FALSE(pAnnotationResource_G);
}
