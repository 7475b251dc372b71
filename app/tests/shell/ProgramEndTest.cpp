// The program's end: gallery downloads that are still registered are ended
// and the Download folder is emptied.
#include "AppTestEnvironment.h"
#include "FoliosetStartup.h"
#include "GalleryDownload.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A download its owner never started: only the end of the program removes it.
class IdleDownload : public CGalleryDownload
{
public:
    explicit IdleDownload(const CAtlString& url) : CGalleryDownload(url) {}

protected:
    void Progress(int) override {}
    void DetailProgress(unsigned long, unsigned long) override {}
    void Complete(long) override {}
};

} // namespace

TEST(ProgramEndTest, EndsRegisteredDownloadsAndEmptiesTheDownloadFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath("Download"));
    CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(CAtlString(folder.filePath("Download")));
    QFile partial(folder.filePath("Download/picture.png"));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("half of a picture");
    partial.close();
    auto* idle = new IdleDownload(CAtlString(L"http://127.0.0.1:9/picture.png"));
    const long id = idle->GetID();

    endGalleryDownloads();

    CAtlArray<CGalleryDownload*> all;
    CGalleryDownload::GetAllDownloads(all);
    EXPECT_EQ(0u, all.GetCount());
    EXPECT_TRUE(CGalleryDownload::GetUrl(id).IsEmpty());
    EXPECT_TRUE(QDir(folder.filePath("Download")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath();
}
