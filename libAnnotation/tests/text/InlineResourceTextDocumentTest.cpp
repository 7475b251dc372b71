// HTML from the clipboard or a drop names files, devices and addresses: laying
// it out must open none of them, while images carried inline still show.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "AnnotationText.h"
#include "InlineResourceTextDocument.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"

namespace {

// Tells whether anything opened one file while it was watched.
class OpenWatch
{
public:
    // Without the non-blocking flag, opened() would hang whenever nothing had touched the file.
    explicit OpenWatch(const QString& path)
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, path.toLocal8Bit().constData(), IN_OPEN);
    }
    ~OpenWatch() { close(m_fd); }
    bool opened() const
    {
        char events[4096];
        // The read gives a positive byte count when an open was queued and -1 when the queue is
        // empty. It also removes what it returns, so a later call does not report the same open
        // again.
        return read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
};

QByteArray PngBytes()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class InlineResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        CoAnnotationText::RegisterWithFactory();
        ASSERT_TRUE(folder.isValid());
        picture = folder.filePath("picture.png");
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PngBytes());
        file.close();
        before = QDir::currentPath();
        // Relative names must lead to the real picture. From another directory they would fail to
        // resolve, and the test would pass without proving anything.
        QDir::setCurrent(folder.path());
    }
    // The current directory belongs to the whole process, so it is put back before the temporary
    // folder is removed.
    void TearDown() override { QDir::setCurrent(before); }

    QTemporaryDir folder;
    QString picture;
    QString before;
};

} // namespace

TEST_F(InlineResources, PastedHtmlOpensNoFileItNames)
{
    // Four spellings of one existing file: absolute path, bare name, dot-relative path and file
    // URL.
    const std::string names[] = {picture.toStdString(), "picture.png", "./picture.png",
                                 QUrl::fromLocalFile(picture).toString().toStdString()};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The watch starts after SetUp has written the picture, so the fixture's own open is not
        // counted.
        OpenWatch watch(picture);
        const QString html = QString("<p>before<img src=\"%1\" width=40 height=40>after</p>").arg(name.c_str());
        CComPtr<IAnnotation4Base> object = CTextHelper::CreateTextAnnotationFromRTF(CAtlString(html), 0, nullptr);
        EXPECT_TRUE(object);
        EXPECT_FALSE(watch.opened());
    }
}

TEST_F(InlineResources, AnEditorGivenTheDocumentLoadsNothingFromADevice)
{
    QTextEdit editor;
    // This has to come before the HTML goes in, because from then on the document may ask for its
    // images.
    CInlineResourceTextDocument::InstallOn(&editor);
    // The base loader would read this device until memory runs out.
    editor.insertHtml("<img src=\"/dev/zero\"><img src=\"file:///dev/zero\">words");
    editor.resize(300, 200);
    // Asking for the size forces a layout, and so the image requests, without the editor being
    // shown.
    editor.document()->size();
    const QVariant stand_in = editor.document()->resource(QTextDocument::ImageResource, QUrl("/dev/zero"));
    EXPECT_EQ(stand_in.value<QImage>().size(), QSize(1, 1));
    EXPECT_EQ(editor.toPlainText().right(5), "words");
}

TEST_F(InlineResources, ImagesCarriedInlineAreKept)
{
    CInlineResourceTextDocument document;
    const QUrl base64("data:image/png;base64," + PngBytes().toBase64());
    const QVariant image = document.resource(QTextDocument::ImageResource, base64);
    ASSERT_EQ(image.userType(), QMetaType::QImage);
    EXPECT_EQ(image.value<QImage>().size(), QSize(3, 2));
    // The percent codes stand for a space and the two braces, so decoding must give plain CSS
    // text.
    const QUrl percent("data:text/css,p%20%7Bcolor:red%7D");
    EXPECT_EQ(document.resource(QTextDocument::StyleSheetResource, percent).toByteArray(), "p {color:red}");
    // Broken inline pictures show blank; other inline kinds are only what they carry.
    EXPECT_EQ(document.resource(QTextDocument::ImageResource, QUrl("data:image/png;base64,AAAA")).value<QImage>().size(),
              QSize(1, 1));
    // With no comma there is no payload to decode, and the request is answered like a broken
    // picture.
    EXPECT_EQ(document.resource(QTextDocument::ImageResource, QUrl("data:nocomma")).value<QImage>().size(), QSize(1, 1));
    EXPECT_TRUE(document.resource(QTextDocument::StyleSheetResource, QUrl("/etc/hostname")).isNull());
}
