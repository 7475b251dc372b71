// Drags out of the page: links become link objects, text and pictures text
// and picture objects, made by the view and dragged on; the renderer hears
// that the drag has been taken. Pictures pass through a folder of their own
// in the user's private temporary folder, gone once the view has its copy.
#include "DelegateTestSupport.h"

#include "ChannelTesting.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>

using ChannelTesting::waitFor;

namespace {

class DragOutTest : public DelegateTest
{
protected:
    // The calls the view got for one drag, once the renderer has heard
    // back.
    std::vector<std::string> drag(const char* kind)
    {
        const int finished = log.count("Message 24");
        window.calls.clear();
        delegate->NavigateTo(std::string("fake:drag:") + kind);
        EXPECT_TRUE(waitFor([&] { return log.count("Message 24") == finished + 1; })) << kind;
        return window.calls;
    }
};

std::string fontCall(const std::string& text)
{
    const QFont font = QApplication::font();
    return "CreateTextAnnotation '" + text + "' '" + font.family().toStdString() + "' " +
           std::to_string(int(float(font.pointSizeF()) * 10)) + " ''";
}

} // namespace

TEST_F(DragOutTest, EachKindOfDragBecomesItsObjectsAndIsThenDragged)
{
    startConnected();
    delegate->SetWindowInformation(&window);
    const std::vector<std::pair<const char*, std::vector<std::string>>> table = {
        // A web link: one link object, not the text that came with it.
        {"link", {"CreateTextAnnotationForLinks http://a.example/one", "StartDragAndDrop"}},
        // A local file first: the web address decides, and both are listed.
        {"files", {"CreateTextAnnotationForLinks file:///tmp/local.txt https://b.example/two", "StartDragAndDrop"}},
        // A linked picture: its link is not taken for a web link.
        {"image", {"CreateImageAnnotation 'http://c.example/three'", "StartDragAndDrop"}},
        {"text", {fontCall("selected words"), "StartDragAndDrop"}},
        {"empty", {"StartDragAndDrop"}},
        {"localfile", {"StartDragAndDrop"}},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.second, drag(row.first)) << row.first;
}

TEST_F(DragOutTest, APictureIsWrittenToAPrivateFolderOfItsOwnThatGoesOnceTheViewHasIt)
{
    startConnected();
    delegate->SetWindowInformation(&window);
    drag("image");
    drag("image");
    ASSERT_EQ(2u, window.images.size());
    const QString privateFolder = QDir::cleanPath(Message::StartDragAndDrop::dragImageFolder());
    for (const auto& image : window.images) {
        const QFileInfo file(QString::fromStdString(image.path));
        EXPECT_TRUE(image.fileExisted);
        EXPECT_EQ(QSize(12, 7), image.size);
        EXPECT_EQ("image.png", file.fileName());
        EXPECT_EQ(privateFolder, QDir::cleanPath(QFileInfo(file.absolutePath()).absolutePath()));
        EXPECT_FALSE(file.exists());
        EXPECT_FALSE(QFileInfo::exists(file.absolutePath()));
    }
    EXPECT_NE(window.images[0].path, window.images[1].path);
}

TEST_F(DragOutTest, WithoutWindowInformationADragIsDroppedAndNotAnswered)
{
    startConnected();
    delegate->NavigateTo("fake:drag:link");
    ASSERT_TRUE(log.waitFor("LoadUrl 'fake:drag:link' 0 '' 0"));
    mark(1000);
    PluginTesting::RendererLog::settle(200);
    EXPECT_FALSE(log.contains("Message 24"));
    EXPECT_TRUE(window.calls.empty());
}
