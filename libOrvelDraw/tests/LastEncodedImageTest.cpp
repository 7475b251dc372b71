#include <functional>
#include <vector>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "SDLastEncodedImage.h"
#include "TestApp.h"
#include "TestFiles.h"

namespace {

class LastEncodedImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        SDLastEncodedImage::Forget();
    }

    // The bytes QImage::save itself writes for the image.
    QByteArray Reference(const QImage& image)
    {
        const QString file = folder.Path("reference.png");
        EXPECT_TRUE(image.save(file, "png", -1));
        return folder.Read("reference.png");
    }

    QByteArray Saved(const QImage& image, const QString& name)
    {
        EXPECT_TRUE(SDLastEncodedImage::Save(image, folder.Path(name), "png", -1));
        return folder.Read(name);
    }

    static QImage Picture()
    {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(5, 5, 10, 10, Qt::red);
        return image;
    }

    TestFolder folder;
};

TEST_F(LastEncodedImage, SavingTheSamePixelsAgainWritesWhatQImageWrites)
{
    const QImage image = Picture();
    const QByteArray reference = Reference(image);
    ASSERT_FALSE(reference.isEmpty());

    EXPECT_EQ(Saved(image, "first.png"), reference);
    // An equal image that is not the same object is kept too.
    EXPECT_EQ(Saved(image.copy(), "second.png"), reference);
}

// Each change of what the file holds (pixels, resolution, text) is written
// anew, even on the image object saved before.
TEST_F(LastEncodedImage, AChangedImageIsEncodedAgain)
{
    QImage image = Picture();
    Saved(image, "before.png");

    const std::vector<std::function<void(QImage&)>> changes = {
        [](QImage& i) { i.setPixel(39, 29, qRgb(0, 0, 255)); },
        [](QImage& i) { i.setDotsPerMeterX(i.dotsPerMeterX() + 100); },
        [](QImage& i) { i.setText("Title", "changed"); },
        [](QImage& i) { i = i.convertToFormat(QImage::Format_RGB32); },
    };
    for (size_t n = 0; n < changes.size(); ++n) {
        changes[n](image);
        const QString name = QString("after%1.png").arg(n);
        EXPECT_EQ(Saved(image, name), Reference(image)) << n;
    }
}

// Pixels written through memory handed out before the save (as LockBits
// hands it out) must not change what is kept for the saved image.
TEST_F(LastEncodedImage, PixelsWrittenThroughEarlierMemoryAreSeen)
{
    QImage image = Picture();
    uchar* pixels = image.bits();
    Saved(image, "before.png");

    reinterpret_cast<QRgb*>(pixels)[0] = qRgb(0, 255, 0);
    const QByteArray after = Saved(image, "after.png");

    QImage read;
    ASSERT_TRUE(read.loadFromData(after, "png"));
    EXPECT_EQ(read.pixel(0, 0) | 0xFF000000u, qRgb(0, 255, 0));
    EXPECT_EQ(after, Reference(image));
}

TEST_F(LastEncodedImage, AFileThatCannotBeWrittenFailsAndANullImageWritesNothing)
{
    const QImage image = Picture();
    EXPECT_FALSE(SDLastEncodedImage::Save(image, folder.Path("missing/folder/x.png"), "png", -1));
    // Kept from the first try, the bytes still need a file.
    EXPECT_FALSE(SDLastEncodedImage::Save(image, folder.Path("missing/folder/x.png"), "png", -1));

    EXPECT_FALSE(SDLastEncodedImage::Save(QImage(), folder.Path("null.png"), "png", -1));
    EXPECT_FALSE(QFile::exists(folder.Path("null.png")));
}

// Other formats go to QImage::save as before.
TEST_F(LastEncodedImage, OtherFormatsAreWrittenAsQImageWritesThem)
{
    const QImage image = Picture();
    ASSERT_TRUE(SDLastEncodedImage::Save(image, folder.Path("picture.bmp"), "bmp", -1));
    ASSERT_TRUE(image.save(folder.Path("reference.bmp"), "bmp", -1));
    EXPECT_EQ(folder.Read("picture.bmp"), folder.Read("reference.bmp"));
}

} // namespace
