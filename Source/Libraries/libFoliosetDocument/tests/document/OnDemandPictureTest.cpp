// Pictures of an opened lesson are decoded when drawn, not when read, and
// those decoded for pages out of view are kept within a budget.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QBuffer>
#include <QPainter>
#include <QPixmap>

#include "AnnotationFactory.h"
#include "AnnotationRasterImage.h"
#include "AnnotationTypes.h"
#include "FoliosetNotifier.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "WorkingFolderTestSupport.h"

using namespace WorkingFolderTest;

namespace {

// A picture with something to compare in every part of it.
QImage Drawing(int width, int height, int seed)
{
    // This format takes four bytes a pixel, which the budget test relies on when it works out the
    // size of a picture.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    // The remainder keeps the hue within 0 to 359, the range fromHsv accepts. Seed 5 gives 265
    // here and, from 415, 55 for the other end.
    gradient.setColorAt(0, QColor::fromHsv((seed * 53) % 360, 200, 250));
    gradient.setColorAt(1, QColor::fromHsv((seed * 53 + 150) % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QRect(width / 5, height / 5, width / 2, height / 2));
    return image;
}

// Pictures enter through Open without being decoded, so Loaded and the decode counter show which
// later call caused the first decode.
class OnDemandPictureTest : public WorkingFolderFixture
{
protected:
    // Files written straight into the images folder, registered as an
    // opened lesson's are.
    void Open(const std::vector<std::pair<QString, QByteArray>>& files)
    {
        QDir().mkpath(InWork("images"));
        for (const auto& file : files) {
            // The file is closed at the end of each pass, so all bytes are on disk before the
            // folder is registered below.
            QFile out(InWork("images/" + file.first));
            // A failed assertion leaves only this function, not the test that called it.
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.second);
        }
        manager->InitializeFrom95ZipFile();
    }

    static QByteArray Encoded(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    // The picture object an "image" element of a page gives.
    CComPtr<IAnnotation4Base> Read(const QString& token, HRESULT& hr)
    {
        CoAnnotationRasterImage::RegisterWithFactory();
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_RASTERIMAGE, manager.get());
        // Set first, so that the caller sees a failure and not its own old value when the factory
        // gives no object.
        hr = E_UNEXPECTED;
        if (!object)
            return object;
        TiXmlElement element("image");
        element.SetAttribute("x", "0");
        element.SetAttribute("y", "0");
        element.SetAttribute("width", "64");
        element.SetAttribute("height", "48");
        element.SetAttribute("xlink:href", token.toStdString());
        hr = object->LoadFromXML(&element);
        return object;
    }

    // Draws onto a canvas that is thrown away: callers want the result code and the decode that
    // drawing causes.
    static HRESULT Draw(IAnnotation4Base* object)
    {
        boost::shared_ptr<SDImage> canvas(new SDBitmap(100, 100));
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(canvas);
        return object->DrawAnnotation(context, RectF(0, 0, 100, 100), false, 1.0f);
    }

    // Asks about the picture without loading it. The token must be a registered one, since the
    // entry is used directly.
    bool Loaded(const QString& token) { return manager->LookupToken(W(token))->IsImageLoaded(); }

    // Gives a null QImage when there is no picture, so callers check for that before they compare
    // pixels.
    static QImage Pixels(const boost::shared_ptr<SDImage>& image)
    {
        return image && image->GetRawImage() ? image->GetRawImage()->toImage() : QImage();
    }

    // After this notice the pictures used so far belong to a page out of view, and the budget may
    // claim them.
    void ChangePage() { document.GetNotifier()->CurrentPageChanged(L"page0.svg", L"page1.svg"); }
};

TEST_F(OnDemandPictureTest, APictureIsDecodedWhenItsPageIsDrawnNotWhenItIsRead)
{
    Open({{"photo.png", Encoded(Drawing(64, 48, 1), "PNG")}, {"photo.jpg", Encoded(Drawing(64, 48, 2), "JPEG")}});
    for (const char* token : {"images/photo.png", "images/photo.jpg"}) {
        // The counter is static and runs on across tests, so only its difference from this value
        // means anything.
        const unsigned long before = CManagedTempFile::DecodeCount();
        HRESULT hr = E_FAIL;
        CComPtr<IAnnotation4Base> read = Read(token, hr);
        EXPECT_EQ(hr, S_OK) << token;
        CoAnnotationRasterImage* object = dynamic_cast<CoAnnotationRasterImage*>(read.p);
        ASSERT_TRUE(object != nullptr) << token;
        EXPECT_EQ(CManagedTempFile::DecodeCount(), before) << token;
        EXPECT_FALSE(Loaded(token)) << token;
        // That the picture has no frame delays and is no animated GIF is settled by reading alone;
        // the decode count is checked again further down.
        EXPECT_EQ(object->GetFrameDelayCount(), 0u) << token;
        EXPECT_NE(object->GetImageKind(), LONG(CoAnnotationRasterImage::IMAGE_ANIMATED_GIF)) << token;

        // The thumbnail is decoded at its own size, the picture stays undecoded.
        boost::shared_ptr<SDImage> thumbnail = manager->GetThumbnail(W(token));
        ASSERT_TRUE(thumbnail != nullptr) << token;
        EXPECT_EQ(QSize(int(thumbnail->GetWidth()), int(thumbnail->GetHeight())), QSize(80, 60)) << token;
        EXPECT_EQ(CManagedTempFile::DecodeCount(), before) << token;

        EXPECT_EQ(Draw(object), S_OK) << token;
        EXPECT_EQ(CManagedTempFile::DecodeCount(), before + 1) << token;
        EXPECT_TRUE(Loaded(token)) << token;
        // The second draw uses the picture kept from the first, so the count stays at one decode.
        EXPECT_EQ(Draw(object), S_OK) << token;
        EXPECT_EQ(CManagedTempFile::DecodeCount(), before + 1) << token;
    }
}

TEST_F(OnDemandPictureTest, ADamagedPictureIsHandledAsADecodeOfItWouldHandleIt)
{
    const QByteArray png = Encoded(Drawing(64, 48, 3), "PNG");
    const QByteArray jpeg = Encoded(Drawing(64, 48, 4), "JPEG");
    struct Case {
        const char* name;
        QByteArray bytes;
    } const cases[] = {
        {"garbage.png", QByteArray("not a picture at all, only words")},
        {"cut.png", png.left(png.size() / 2)},
        {"cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"empty.jpg", QByteArray()},
    };
    std::vector<std::pair<QString, QByteArray>> files;
    for (const Case& c : cases)
        files.emplace_back(c.name, c.bytes);
    Open(files);
    // The expected result comes from a real decode of the same file and is not written down,
    // because it is up to the decoder whether half a JPEG still gives a picture.
    for (const Case& c : cases) {
        const QString token = QString("images/") + c.name;
        // What the object made of the file when it decoded it on reading.
        const bool decodes = SDImage::FromFile(W(InWork(token)))->GetWidth() > 0;
        HRESULT hr = S_OK;
        CComPtr<IAnnotation4Base> object = Read(token, hr);
        EXPECT_EQ(hr, decodes ? S_OK : E_FAIL) << c.name;
        if (!decodes) {
            // This is the value of E_UNEXPECTED: an object whose file was refused on reading also
            // refuses to draw.
            EXPECT_EQ(Draw(object), HRESULT(0x8000FFFF)) << c.name;
        }
    }
    // The half PNG and the words give no picture at all.
    HRESULT hr = S_OK;
    Read("images/garbage.png", hr);
    EXPECT_EQ(hr, E_FAIL);
    Read("images/cut.png", hr);
    EXPECT_EQ(hr, E_FAIL);
}

// Opening takes a still picture's whole header and end for a picture; when its
// data then gives none, the object shows where it is instead of lying on the
// page unseen.
TEST_F(OnDemandPictureTest, APictureWhoseDataGivesNoPictureShowsWhereItIs)
{
    QByteArray png = Encoded(Drawing(64, 48, 5), "PNG");
    // Changes 16 bytes in the middle. The XOR with a value other than zero alters each of them,
    // while the length, the header and the end of the file stay as they were.
    for (int i = png.size() / 2; i < png.size() / 2 + 16; ++i)
        png[i] = char(png[i] ^ 0x5A);
    Open({{"damaged.png", png}});
    // The test means something only if the data really fails to decode, so this is asserted before
    // the object is read.
    ASSERT_EQ(SDImage::FromFile(W(InWork("images/damaged.png")))->GetWidth(), 0u) << "the data must not decode";
    HRESULT hr = E_FAIL;
    CComPtr<IAnnotation4Base> object = Read("images/damaged.png", hr);
    ASSERT_EQ(hr, S_OK);

    for (bool thumbnail : {false, true}) {
        SCOPED_TRACE(thumbnail ? "thumbnail" : "page");
        boost::shared_ptr<SDImage> canvas(new SDBitmap(100, 100));
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(canvas);
        object->DrawAnnotation(context, RectF(0, 0, 100, 100), thumbnail, 1.0f);
        // Lets go of the drawing context before the canvas is read, so that drawing has ended by
        // then.
        context.reset();
        const QImage pixels = Pixels(canvas);
        // The object covers 64 by 48 from the corner, so (32, 24) is its centre and (90, 90) lies
        // outside, where the canvas must stay transparent.
        EXPECT_NE(qAlpha(pixels.pixel(32, 24)), 0) << "inside the object";
        EXPECT_EQ(qAlpha(pixels.pixel(90, 90)), 0) << "beside it";
    }
}

TEST_F(OnDemandPictureTest, PicturesOfPagesOutOfViewAreKeptWithinTheBudget)
{
    std::vector<std::pair<QString, QByteArray>> files;
    for (int i = 0; i < 12; ++i)
        files.emplace_back(QString("p%1.png").arg(i, 2, 10, QChar('0')), Encoded(Drawing(200, 100, i), "PNG"));
    Open(files);
    // One decoded picture takes 200 * 100 * 4 = 80000 bytes, and the budget of three is 240000.
    // The fourth picture would bring the sum to 320000, so an older one has to go.
    const size_t picture = 200u * 100u * 4u;
    manager->SetDecodedImageBudget(3 * picture);
    for (int i = 0; i < 12; ++i) {
        // Each picture is asked for on a new page, which puts the earlier ones out of view, and
        // 100 ms later than the last, which gives a clear order of use.
        ChangePage();
        FakeNow() += 100;
        ASSERT_TRUE(manager->GetImage(W("images/" + files[size_t(i)].first)) != nullptr);
        EXPECT_LE(manager->GetDecodedImageBytes(), 3 * picture) << i;
    }
    // The least recently drawn went first.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Loaded("images/" + files[size_t(i)].first), i >= 9) << i;
    // Pictures 9, 10 and 11 are left, which fill the budget exactly.
    EXPECT_EQ(manager->GetLoadedImageCount(), 3u);

    // What the page in view draws stays, even beyond the budget.
    ChangePage();
    for (int i = 0; i < 5; ++i) {
        FakeNow() += 100;
        manager->GetImage(W("images/" + files[size_t(i)].first));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Loaded("images/" + files[size_t(i)].first)) << i;
    // 400000 bytes against a budget of 240000. The sum is exact, so pictures 9 to 11 of the
    // earlier pages must have gone.
    EXPECT_EQ(manager->GetDecodedImageBytes(), 5 * picture);
}

TEST_F(OnDemandPictureTest, APictureDecodedAgainAfterBeingLetGoIsTheSame)
{
    Open({{"a.png", Encoded(Drawing(120, 90, 5), "PNG")},
          {"b.jpg", Encoded(Drawing(120, 90, 6), "JPEG")},
          {"c.png", Encoded(Drawing(120, 90, 7), "PNG")}});
    // No picture fits into one byte, so whatever is out of view goes as soon as another picture is
    // decoded.
    manager->SetDecodedImageBudget(1);
    for (const char* token : {"images/a.png", "images/b.jpg"}) {
        ChangePage();
        const QImage first = Pixels(manager->GetImage(W(token)));
        ASSERT_FALSE(first.isNull()) << token;
        // The new page puts the picture out of view and decoding c.png pushes it out. The
        // assertion makes sure of that, or the comparison would only look at the kept copy.
        ChangePage();
        manager->GetImage(L"images/c.png");
        ASSERT_FALSE(Loaded(token)) << token;
        ChangePage();
        // The JPEG is compared with its own first decode and not with the drawing, so losses from
        // encoding do not matter.
        EXPECT_EQ(Pixels(manager->GetImage(W(token))), first) << token;
    }
}

} // namespace
