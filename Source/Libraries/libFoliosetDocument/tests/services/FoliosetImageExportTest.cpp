#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "DocumentFixtures.h"
#include "FoliosetImageExport.h"
#include "INotePageModel.h"
#include "PageListModel.h"

namespace {

QString Q(const COrvelFilePath& path)
{
    return QString::fromStdWString(path.GetFilePathString().GetString());
}

class ImageExportTest : public TempRootFixture
{
protected:
    ImageExportTest()
    {
        document = CreateFoliosetDocument(L"Lesson", nullptr, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        tagGROUPID group;
        EXPECT_FALSE(document->InsertNewPageAfterCurrent(group).IsEmpty());
    }
    boost::shared_ptr<CFoliosetDocument> document;
};

} // namespace

TEST_F(ImageExportTest, EachPageBecomesOneNumberedImageOfTheScaledHeight)
{
    const QString out = root.path() + "/deep/er";
    COrvelFilePathArray files;
    bool exists = false;
    ASSERT_EQ(S_OK, CalcSaveFoliosetToImageFilesList(document, L".png", COrvelDirectoryPath(W(out)), files, exists,
                                                     CAtlString()));
    ASSERT_EQ(2u, files.GetCount());
    EXPECT_EQ(out + "/Lesson_1.png", Q(files[0]));
    EXPECT_EQ(out + "/Lesson_2.png", Q(files[1]));
    EXPECT_FALSE(exists);

    ASSERT_EQ(S_OK, DoSaveFoliosetToImageFiles(document, files, 400));
    const int pageHeight = document->GetPageListModel()->GetPageModel(0u)->GetPageHeight();
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const QImage image(Q(files[i]));
        EXPECT_EQ(400, image.width());
        EXPECT_EQ(400 * pageHeight / 800, image.height());
    }

    COrvelFilePathArray again;
    ASSERT_EQ(S_OK, CalcSaveFoliosetToImageFilesList(document, L".png", COrvelDirectoryPath(W(out)), again, exists,
                                                     CAtlString(L"Named")));
    EXPECT_EQ(out + "/Named_1.png", Q(again[0]));
    EXPECT_FALSE(exists);
    COrvelFilePathArray same;
    CalcSaveFoliosetToImageFilesList(document, L".png", COrvelDirectoryPath(W(out)), same, exists, CAtlString());
    EXPECT_TRUE(exists);
}

TEST_F(ImageExportTest, FewerNamesThanPagesOrAnUnusableFolderFail)
{
    COrvelFilePathArray one;
    one.Add(COrvelFilePath(W(root.path() + "/only.png")));
    EXPECT_TRUE(FAILED(DoSaveFoliosetToImageFiles(document, one, 100)));
    EXPECT_FALSE(QFile::exists(root.path() + "/only.png"));

    QFile blocker(root.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    COrvelFilePathArray files;
    bool exists = false;
    EXPECT_TRUE(FAILED(CalcSaveFoliosetToImageFilesList(document, L".png", COrvelDirectoryPath(W(root.path() + "/file/sub")),
                                                        files, exists, CAtlString())));
    EXPECT_EQ(0u, files.GetCount());
}
