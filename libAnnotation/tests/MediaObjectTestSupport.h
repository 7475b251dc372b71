// Test doubles for the picture and learning objects: a working folder that
// files pictures under "images/" and packages under "learningobjects/" and
// decodes each picture once, pictures made in the test, elements as text,
// a private temporary-file folder, a redraw-counting page and a drawing
// context that records pictures and text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "AnnotationTestSupport.h"
#include "GeometryTestSupport.h"
#include "IAnnotation4ActiveContent.h"
#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"
#include "SDImage.h"
#include "xmlannotation.h"

namespace mediafakes {

// The working folder of a document as pictures see it.
class CPictureWorkingFolder : public CFakeTempFileManager
{
public:
    HRESULT CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                 CAtlString& token) override
    {
        ++copies;
        hints.push_back(ToQ(baseName));
        const QString from = ToQ(source.GetFilePathString());
        if (source.IsEmptyPath() || !QFileInfo::exists(from))
            return E_INVALIDARG;
        const QString extension = QFileInfo(from).suffix();
        const QString folder = extension.compare("zip", Qt::CaseInsensitive) == 0 ? "learningobjects" : "images";
        const QString name = baseName.IsEmpty() ? QString("temp") : ToQ(baseName);
        const QString relative = folder + "/" + name + "." + extension;
        QDir(Root()).mkpath(folder);
        QFile::remove(PathOf(relative));
        if (!QFile::copy(from, PathOf(relative)))
            return E_FAIL;
        token = FromQ(relative);
        lastSource = from;
        return S_OK;
    }

    // One decoded picture per token, shared by every object that shows it.
    boost::shared_ptr<SDImage> GetImage(const CAtlString& token) override
    {
        const COrvelFilePath path = GetPathNameForToken(token);
        if (path.IsEmptyPath())
            return boost::shared_ptr<SDImage>();
        boost::shared_ptr<SDImage>& image = images[ToQ(token).toStdString()];
        if (!image) {
            image = SDImage::FromFile(path.GetFilePathString());
            if (image->GetWidth() == 0)
                image.reset();
        }
        return image;
    }

    boost::shared_ptr<SDImage> GetThumbnail(const CAtlString& token) override
    {
        boost::shared_ptr<SDImage> image = GetImage(token);
        if (!image)
            return image;
        return OrvelDrawImageHelper::ScaleImage(80, 60, image);
    }

    bool isImageCompressible(const COrvelFilePath&) override { return compressible; }

    // Puts a file of the working folder in place under its token.
    void Put(const QString& token, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(PathOf(token)).path());
        QFile file(PathOf(token));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::vector<QString> hints;
    bool compressible = false;
    std::map<std::string, boost::shared_ptr<SDImage>> images;
};

// A picture file of one colour, in the format the extension names.
inline QByteArray PictureBytes(int width, int height, QRgb colour, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The fixture of three frames, red, green and blue.
inline QByteArray ThreeFrameGif()
{
    QFile file(QString(FOLIOSET_TESTDATA_DIR) + "/images/three-frames.gif");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::string DataReference(const QByteArray& bytes)
{
    return "data:;base64," + bytes.toBase64().toStdString();
}

// "<name a="1" b="2" />" with the values escaped.
inline std::string ElementText(const char* name, const std::vector<std::pair<std::string, std::string>>& attributes)
{
    TiXmlElement element(name);
    for (const auto& attribute : attributes)
        element.SetAttribute(attribute.first.c_str(), attribute.second.c_str());
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

inline CComPtr<IAnnotation4Base> Load(const std::string& text, ITempFileManager* manager, bool trusted = false,
                                      HRESULT* result = nullptr)
{
    IAnnotation4Base* made = nullptr;
    const HRESULT hr = CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.c_str(), manager, &made, trusted);
    if (result != nullptr)
        *result = hr;
    CComPtr<IAnnotation4Base> object;
    object.Attach(made);
    return object;
}

// The object's element in a save mode, parsed again.
inline std::unique_ptr<TiXmlDocument> Saved(IAnnotation4Base* object, XSAVE mode, HRESULT* result = nullptr)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    const HRESULT hr = object->SaveToXML(mode, writer, 0);
    if (result != nullptr)
        *result = hr;
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument());
    document->Parse(writer->get_output().GetString());
    return document;
}

inline std::string Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "<missing>";
}

inline std::string TextProperty(IAnnotation4Base* object, PROPERTYID id, HRESULT* result = nullptr)
{
    CStringProp value(id);
    const HRESULT hr = object->GetProperty(&value);
    if (result != nullptr)
        *result = hr;
    return ToQ(value.m_value).toStdString();
}

inline std::string RectText(const RectF& r)
{
    return QString("(%1,%2,%3,%4)").arg(r.X).arg(r.Y).arg(r.Width).arg(r.Height).toStdString();
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// New temporary files go into a private folder for the scope, so a test
// sees what was left behind.
class CTempFilesScope
{
public:
    CTempFilesScope() : m_saved(COrvelDirectoryPath::GetTempFileDirectoryPath())
    {
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(FromQ(m_dir.path())));
    }
    ~CTempFilesScope() { COrvelDirectoryPath::SetTempFileDirectoryPath(m_saved); }

    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files); }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    COrvelDirectoryPath m_saved;
};

// Files outside the working folder, where a user's own files lie.
class COutsideFiles
{
public:
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The page side of animated content: counts the redraws asked for and can
// let the object go during one, as a page that closes does.
class CCountingPage : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long id) override
    {
        ids.push_back(id);
        if (leaveDuringRedraw != nullptr)
            leaveDuringRedraw->RegisterAppRequest(nullptr);
    }
    void RequestRedraw(tagRECT) override {}

    std::vector<unsigned long> ids;
    IAnnotation4ActiveContent* leaveDuringRedraw = nullptr;
};

// One picture or text drawn, with the size of the picture handed over.
struct MediaDrawCall
{
    std::string op; // "image" or "text"
    RectF rect;
    QSize pixels;
    std::string text;
};

// Records pictures and text on top of the shapes the geometry context
// records.
class CMediaRecordingContext : public CRecordingContext
{
public:
    explicit CMediaRecordingContext(QImage* image) : CRecordingContext(image) {}

    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst) override
    {
        media.push_back(MediaDrawCall{"image", dst, Size(image), std::string()});
        return CRecordingContext::DrawImage(image, dst);
    }
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font, RectF const& rect,
                       SDStringFormat const* format, SDBrush const* brush) override
    {
        media.push_back(MediaDrawCall{"text", rect, QSize(), ToQ(text).toStdString()});
        return CRecordingContext::DrawString(text, length, font, rect, format, brush);
    }

    std::vector<MediaDrawCall> Media(const std::string& op) const
    {
        std::vector<MediaDrawCall> found;
        for (const MediaDrawCall& call : media)
            if (call.op == op)
                found.push_back(call);
        return found;
    }

    std::vector<MediaDrawCall> media;

private:
    static QSize Size(const boost::shared_ptr<SDImage>& image)
    {
        return image ? QSize(int(image->GetWidth()), int(image->GetHeight())) : QSize();
    }
};

struct MediaCanvas
{
    MediaCanvas() : image(400, 400, QImage::Format_ARGB32_Premultiplied), context(new CMediaRecordingContext(&image))
    {
        image.fill(0);
    }
    CMediaRecordingContext& Rec() { return *static_cast<CMediaRecordingContext*>(context.get()); }
    QRgb Pixel(int x, int y) const { return image.pixel(x, y); }

    QImage image;
    boost::shared_ptr<SDGraphicsContext> context;
};

} // namespace mediafakes

using namespace mediafakes;
