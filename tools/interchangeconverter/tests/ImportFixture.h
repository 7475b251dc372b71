// The importer's test fixture: content files written beside a picture,
// imported as bare content files, and the saved lesson opened again.
#pragma once

#include "IAttachmentsModel.h"
#include "LessonFixture.h"
#include "ParseIWBFile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<iwb xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";
const char* kSvg = "<svg:svg viewbox=\"0 0 800 600\">\n";
const char* kFooter = "</svg:svg>\n</iwb>\n";

COrvelFilePath Path(const QString& path)
{
    return COrvelFilePath(CAtlString(path));
}

QString Document(const QString& body, const char* svg = kSvg)
{
    return QString::fromUtf8(kHeader) + QString::fromUtf8(svg) + body + QString::fromUtf8(kFooter);
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

void WritePicture(const QString& path)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// An image element for "pic.png" beside the content file.
inline QString Image(const char* id)
{
    return QString("<svg:image id=\"%1\" xlink:href=\"pic.png\" x=\"10\" y=\"20\" width=\"40\" height=\"30\"/>\n")
        .arg(id);
}

// A polyline element of that many points, no two alike, from the left
// edge at the height given.
inline QString Polyline(const char* id, size_t points, int y)
{
    QString text;
    text.reserve(int(points) * 10);
    for (size_t i = 0; i < points; ++i)
        text += QString("%1,%2.%3 ").arg(10 + i % 700).arg(y + int(i / 70000)).arg(i / 700 % 100, 2, 10, QChar('0'));
    return QString("<svg:polyline id=\"%1\" points=\"%2\"/>\n").arg(id, text);
}

// A saved lesson opened again.
struct SavedLesson
{
    explicit SavedLesson(const QString& path)
    {
        EnsureGuiApplication();
        document = CreateFoliosetDocument(CAtlString(L"untitled"), &parent, COrvelDirectoryPath(), COrvelFilePath(),
                                          COrvelFilePath(), -1);
        opened = document && SUCCEEDED(document->OpenFile(Path(path), nullptr, false));
    }
    unsigned Pages() { return document->GetGroupListModel()->GetAllGroups()->GetNumberOfPages(); }
    PAGE_ID Page(unsigned index) { return document->GetGroupListModel()->GetAllGroups()->GetIDFromIndex(index); }
    unsigned Objects(unsigned page)
    {
        return document->GetPageListModel()->GetPageModel(Page(page))->GetForegroundAnnotationCount();
    }
    CComPtr<IAnnotation4Base> Object(unsigned page, unsigned index)
    {
        return document->GetPageListModel()->GetPageModel(Page(page))->GetForegroundAnnotationByIndex(index);
    }
    QString Link(unsigned page, unsigned index)
    {
        CStringProp link(PROPID_LINK);
        CComPtr<IAnnotation4Base> object = Object(page, index);
        return object && SUCCEEDED(object->GetProperty(&link)) ? QString(link.m_value) : QString();
    }
    CFSDocumentParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    bool opened = false;
};

class ImportContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(folder.isValid());
        WritePicture(folder.filePath("pic.png"));
    }
    // Imports the body as a bare content file; the lesson's path.
    QString Import(const QString& body, int expected = 0, const char* svg = kSvg)
    {
        const QString xml = folder.filePath("content.xml");
        WriteFile(xml, Document(body, svg).toUtf8());
        const QString lesson = folder.filePath("lesson.folioset");
        QFile::remove(lesson);
        CParseIWBFile importer(Path(xml), Path(lesson));
        EXPECT_EQ(importer.Parse(Path(xml)), expected);
        scaleX = importer.GetHorizontalScale();
        scaleY = importer.GetVerticalScale();
        leftOut = importer.GetLeftOut();
        return lesson;
    }
    QTemporaryDir folder;
    float scaleX = 0, scaleY = 0;
    // What the pages of the last import refused, as the importer said it.
    std::vector<std::string> leftOut;
};

} // namespace
