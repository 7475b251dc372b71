#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "FlashObjectTestSupport.h"
#include "IFlashDropItemReader.h"
#include "SDBitmap.h"
#include "utf8utils.h"

using namespace flashobject;

namespace {

std::string Narrow(const CAtlString& text)
{
    return std::string(MakeUTF8StringFromUnicodeString(text).GetString());
}

COrvelFilePath PathOf(const QString& path)
{
    return COrvelFilePath(CAtlString(path.toStdWString().c_str()));
}

// Gives what a gallery item holds, from files it writes in its folder.
class CItemReader : public IFlashDropItemReader
{
public:
    explicit CItemReader(const QString& folder) : m_folder(folder) {}

    HRESULT ExtractImage(const COrvelFilePath&, COrvelFilePath& image, ITempFileManager*) override
    {
        if (!hasImage)
            return E_FAIL;
        QImage(4, 3, QImage::Format_ARGB32).save(m_folder + "/picture.png");
        image = PathOf(m_folder + "/picture.png");
        return S_OK;
    }
    boost::shared_ptr<SDImage> PreviewImage(const COrvelFilePath&) override
    {
        if (!hasPreview)
            return boost::shared_ptr<SDImage>();
        QPixmap pixmap(5, 5);
        pixmap.fill(Qt::yellow);
        return boost::shared_ptr<SDImage>(new SDBitmap(pixmap));
    }
    HRESULT ExtractInk(const COrvelFilePath&, CAnnotationArray&) override { return failing ? E_FAIL : S_OK; }
    HRESULT ExtractText(const COrvelFilePath&, CAtlString& text) override
    {
        text = L"a < b & c";
        return failing ? E_FAIL : S_OK;
    }
    HRESULT ExtractFont(const COrvelFilePath&, CAtlString& html) override
    {
        html = L"<font face=\"Arial\">x</font>";
        return failing ? E_FAIL : S_OK;
    }
    HRESULT ExtractSWF(const COrvelFilePath&, COrvelFilePath& movie, ITempFileManager*) override
    {
        return Media("clip.swf", movie);
    }
    HRESULT ExtractFLV(const COrvelFilePath&, COrvelFilePath& video, ITempFileManager*) override
    {
        return Media("clip.flv", video);
    }

    bool hasImage = true;
    bool hasPreview = true;
    bool failing = false;

private:
    HRESULT Media(const char* name, COrvelFilePath& path)
    {
        if (failing)
            return E_FAIL;
        QFile file(m_folder + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write("media");
        file.close();
        path = PathOf(file.fileName());
        return S_OK;
    }
    QString m_folder;
};

class FlashObjectDropTest : public ::testing::Test
{
protected:
    FlashObjectDropTest() : log(std::make_shared<std::vector<std::string>>()), reader(items.path())
    {
        EnsureGuiApplication();
        flash.Attach(new CTestedFlash(log));
        flash->realDescriptions = true;
        QDir().mkpath(work.path() + "/movie");
        flash->SetMovie(CAtlString((work.path() + "/movie/m.swf").toStdWString().c_str()), L"movie/m.swf");
        QFile item(items.path() + "/shapes.galleryitem");
        item.open(QIODevice::WriteOnly);
        item.write("item");
        item.close();
        dropped = PathOf(item.fileName());
        SetFlashDropItemReader(&reader);
    }
    ~FlashObjectDropTest() override { SetFlashDropItemReader(nullptr); }

    QString Resources() const { return work.path() + "/movie/resources"; }
    HRESULT Describe(const wchar_t* type, std::string& data, std::string& dataType)
    {
        flash->SetDrop(type, true);
        CAtlString text, word(dataType.c_str());
        const HRESULT hr = flash->createAnnInfoForFlash(dropped, text, word);
        if (SUCCEEDED(hr)) {
            data = Narrow(text);
            dataType = Narrow(word);
        }
        return hr;
    }

    QTemporaryDir work;
    QTemporaryDir items;
    std::shared_ptr<std::vector<std::string>> log;
    CComPtr<CTestedFlash> flash;
    CItemReader reader;
    COrvelFilePath dropped;
};

TEST_F(FlashObjectDropTest, EachDropTypeGetsItsDescription)
{
    struct {
        const wchar_t* type;
        std::string data;
        std::string dataType;
        const char* copy;
    } cases[] = {
        {L"text", "<dnddata>a &lt; b &amp; c</dnddata>", "text", nullptr},
        // Font text goes as the markup it is.
        {L"htmltext", "<dnddata><font face=\"Arial\">x</font></dnddata>", "text", nullptr},
        {L"Image", "<dnddata>resources/droppedImage.png</dnddata>", "image", "droppedImage.png"},
        {L"swf", "<dnddata>resources/droppedFlash.swf</dnddata>", "swf", "droppedFlash.swf"},
        {L"video", "<dnddata>resources/droppedVideo.flv</dnddata>", "video", "droppedVideo.flv"},
        {L"galleryitem",
         "<dnddata><thumbnail>resources/thumbnail.png</thumbnail>resources/shapes.galleryitem</dnddata>",
         "galleryitem", "shapes.galleryitem"},
    };
    for (const auto& c : cases) {
        std::string data, dataType = "before";
        ASSERT_EQ(S_OK, Describe(c.type, data, dataType)) << Narrow(c.type);
        EXPECT_EQ(c.data, data) << Narrow(c.type);
        EXPECT_EQ(c.dataType, dataType) << Narrow(c.type);
        if (c.copy) {
            EXPECT_TRUE(QFile::exists(Resources() + "/" + c.copy)) << c.copy;
        }
    }

    // A type the movie named but no description knows leaves the word alone.
    std::string data, dataType = "kept";
    ASSERT_EQ(S_OK, Describe(L"sound", data, dataType));
    EXPECT_EQ("kept", dataType);
    EXPECT_EQ(std::string::npos, data.find("resources"));
}

TEST_F(FlashObjectDropTest, APictureThatCannotBeExtractedIsTakenFromThePreview)
{
    reader.hasImage = false;
    std::string data, dataType;
    ASSERT_EQ(S_OK, Describe(L"image", data, dataType));
    EXPECT_EQ("<dnddata>resources/droppedImage.png</dnddata>", data);
    EXPECT_EQ(QSize(5, 5), QImage(Resources() + "/droppedImage.png").size());

    // A second drop gets a free name of its own.
    ASSERT_EQ(S_OK, Describe(L"image", data, dataType));
    EXPECT_NE("<dnddata>resources/droppedImage.png</dnddata>", data);
    EXPECT_EQ(2u, QDir(Resources()).entryList(QDir::Files).size());

    // Without a preview either, the description fails.
    reader.hasPreview = false;
    std::string kept = "untouched", keptType = "untouched";
    EXPECT_TRUE(FAILED(Describe(L"image", kept, keptType)));
    EXPECT_EQ("untouched", kept);
}

TEST_F(FlashObjectDropTest, AFailingExtractionLeavesDataAndTypeAsTheyWere)
{
    reader.failing = true;
    for (const wchar_t* type : {L"text", L"htmltext", L"path", L"swf", L"video"}) {
        flash->SetDrop(type, true);
        CAtlString data(L"old"), dataType(L"oldtype");
        EXPECT_EQ(E_FAIL, flash->createAnnInfoForFlash(dropped, data, dataType)) << Narrow(type);
        EXPECT_EQ("old", Narrow(data));
        EXPECT_EQ("oldtype", Narrow(dataType));
    }
    // Nor is anything described without a reader of gallery items.
    SetFlashDropItemReader(nullptr);
    reader.failing = false;
    flash->SetDrop(L"text", true);
    CAtlString data, dataType;
    EXPECT_EQ(E_FAIL, flash->createAnnInfoForFlash(dropped, data, dataType));
}

} // namespace
