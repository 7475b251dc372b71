/*
 * Checks when the image manager of a working folder lets go of decoded pictures and when it
 * decodes them again. The tests add pictures, move a fake millisecond clock forward and start a
 * flush, either by a page change notice or by a direct call, and then count the images still
 * loaded. How long a picture may lie idle depends on how many are loaded: about a second with six,
 * two minutes with five.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FoliosetNotifier.h"
#include "SDImage.h"
#include "WorkingFolderTestSupport.h"

using namespace WorkingFolderTest;

namespace {

class ManagedImageCacheTest : public WorkingFolderFixture
{
protected:
    // Pictures added this way are loaded at once, as the first test confirms. Each gets its own
    // colour, so no two files have the same content.
    std::vector<CAtlString> AddPictures(int count)
    {
        std::vector<CAtlString> tokens;
        for (int i = 0; i < count; ++i) {
            const Qt::GlobalColor colour = static_cast<Qt::GlobalColor>(Qt::red + i);
            tokens.push_back(Copy(Picture(QString("p%1.png").arg(i), 40, 30, colour), CAtlString(L"p")));
        }
        return tokens;
    }

    void ChangePage() { document.GetNotifier()->CurrentPageChanged(L"page0.svg", L"page1.svg"); }
};

TEST_F(ManagedImageCacheTest, WithSixImagesAPageChangeDropsThoseIdleForOverASecond)
{
    std::vector<CAtlString> tokens = AddPictures(6);
    EXPECT_EQ(manager->GetLoadedImageCount(), 6u);
    // Five pictures are now idle for 1500 ms. Asking for the third one makes its idle time 0, so
    // it alone survives the page change.
    FakeNow() += 1500;
    manager->GetImage(tokens[2]);
    ChangePage();
    EXPECT_EQ(manager->GetLoadedImageCount(), 1u);
}

TEST_F(ManagedImageCacheTest, WithFiveImagesTheyStayForTwoMinutes)
{
    AddPictures(5);
    // The first check comes at 119 seconds and the second at 121, on either side of the limit. The
    // page change in between must not count as a use of the pictures.
    FakeNow() += 119000;
    ChangePage();
    EXPECT_EQ(manager->GetLoadedImageCount(), 5u);
    FakeNow() += 2000;
    ChangePage();
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);
}

TEST_F(ManagedImageCacheTest, TheIdleLimitIsChosenOnceBeforeThePass)
{
    // All six are idle for 5 seconds, too long for the strict limit but not for the two minutes.
    // Choosing the limit anew after the first drop would leave five.
    AddPictures(6);
    FakeNow() += 5000;
    // Once the count falls below six mid-pass, the strict limit still holds.
    manager->FlushFilesIfRequired();
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);
}

TEST_F(ManagedImageCacheTest, IdleTimeSurvivesTheClockWrapping)
{
    // In 32-bit unsigned arithmetic 0x00000100 - 0xFFFFFF00 gives 0x200, which is below a second,
    // so nothing is dropped. The idle time must be taken as such a difference and not by comparing
    // the two clock values.
    FakeNow() = 0xFFFFFF00u;
    AddPictures(6);
    FakeNow() = 0x00000100u; // 512 ms later
    manager->FlushFilesIfRequired();
    EXPECT_EQ(manager->GetLoadedImageCount(), 6u);
}

TEST_F(ManagedImageCacheTest, AFlushedImageIsDecodedAgainAndTheThumbnailStays)
{
    const CAtlString token = AddPictures(6)[0];
    FakeNow() += 2000;
    manager->FlushFilesIfRequired();
    ASSERT_EQ(manager->GetLoadedImageCount(), 0u);

    boost::shared_ptr<SDImage> thumbnail = manager->GetThumbnail(token);
    ASSERT_TRUE(thumbnail != nullptr);
    // The 40 by 30 picture is scaled up to 80 by 60 for its thumbnail, and the count below shows
    // that this does not load the picture again.
    EXPECT_EQ(thumbnail->GetWidth(), 80u);
    EXPECT_EQ(thumbnail->GetHeight(), 60u);
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);

    boost::shared_ptr<SDImage> image = manager->GetImage(token);
    ASSERT_TRUE(image != nullptr);
    EXPECT_EQ(image->GetWidth(), 40u);
    EXPECT_EQ(manager->GetLoadedImageCount(), 1u);
    // Asking again for a loaded picture must not count it twice.
    manager->GetImage(token);
    EXPECT_EQ(manager->GetLoadedImageCount(), 1u);
}

TEST_F(ManagedImageCacheTest, AnOpenedLessonsPicturesAreDecodedWhenFirstAskedFor)
{
    // The files of an opened lesson are registered where they lie.
    QDir().mkpath(InWork("images"));
    for (int i = 0; i < 7; ++i) {
        const QString name = QString("p%1.png").arg(i);
        ASSERT_TRUE(QFile::copy(Q(Picture(name).GetFilePathString()), InWork("images/" + name)));
    }
    manager->InitializeFrom95ZipFile();
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);

    // The thumbnail and the frames are read without keeping the picture.
    boost::shared_ptr<SDImage> thumbnail = manager->GetThumbnail(L"images/p0.png");
    ASSERT_TRUE(thumbnail != nullptr);
    EXPECT_EQ(thumbnail->GetWidth(), 80u);
    EXPECT_EQ(manager->GetNumberOfFrames(L"images/p1.png", nullptr), 1u);
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);

    boost::shared_ptr<SDImage> image = manager->GetImage(L"images/p2.png");
    ASSERT_TRUE(image != nullptr);
    EXPECT_EQ(image->GetWidth(), 40u);
    EXPECT_EQ(manager->GetLoadedImageCount(), 1u);
    ASSERT_TRUE(manager->GetThumbnail(L"images/p2.png") != nullptr);
    EXPECT_EQ(manager->GetThumbnail(L"images/p2.png")->GetHeight(), 60u);
}

TEST_F(ManagedImageCacheTest, FramesAndDelaysOfStillImagesAndUnknownTokens)
{
    const CAtlString token = AddPictures(1)[0];
    GUID dimension;
    // Fills the structure with a marker byte, so that the check below can tell that an unknown
    // token leaves it untouched.
    std::memset(&dimension, 0x5A, sizeof(dimension));
    EXPECT_EQ(manager->GetNumberOfFrames(L"images/none.png", &dimension), 0u);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&dimension)[0], 0x5A);
    EXPECT_EQ(manager->GetNumberOfFrames(token, &dimension), 1u);
    // A still image reports one frame but stores no delay: 0, not a crash.
    EXPECT_EQ(manager->GetFrameDelay(token, 0), 0);
    EXPECT_EQ(manager->GetFrameDelay(token, -1), 0);
    EXPECT_EQ(manager->GetFrameDelay(L"images/none.png", 0), 0);
    EXPECT_TRUE(manager->GetImage(L"images/none.png") == nullptr);
    EXPECT_TRUE(manager->GetThumbnail(L"images/none.png") == nullptr);
}

TEST_F(ManagedImageCacheTest, AFileThatIsNoImageNeverCountsAsLoaded)
{
    const CAtlString token = Copy(Source("bell.mp3", QByteArray(500, 'm')), L"bell");
    EXPECT_EQ(Q(token), QString("sounds/bell.mp3"));
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);
    EXPECT_TRUE(manager->GetImage(token) == nullptr);
    EXPECT_TRUE(manager->GetThumbnail(token) == nullptr);
    EXPECT_EQ(manager->GetLoadedImageCount(), 0u);
    // The frame count is no test for an image: this sound file reports one frame although it gives
    // neither picture nor thumbnail.
    EXPECT_EQ(manager->GetNumberOfFrames(token, nullptr), 1u);
}

} // namespace
