// CoAnnotationFlash: the description a movie gets of a gallery item dropped
// on it, in the form of the data type the movie takes. Copies the movie is
// given go into the resource folder beside it, under free names.
#include "annotationflash.h"

#include <QDir>
#include <QFile>

#include "IFlashDropItemReader.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

namespace {

IFlashDropItemReader* g_dropItemReader = nullptr;

QString ToQString(const CAtlString& text)
{
    return QString::fromStdWString(std::wstring(text.GetString()));
}

CAtlStringA Utf8(const CAtlString& text)
{
    return MakeUTF8StringFromUnicodeString(text);
}

// Copies source onto target, replacing what is there when asked to.
bool CopyOnto(const COrvelFilePath& source, const COrvelFilePath& target, bool overwrite)
{
    const QString to = ToQString(target.GetFilePathString());
    if (overwrite)
        QFile::remove(to);
    return QFile::copy(ToQString(source.GetFilePathString()), to);
}

} // namespace

void SetFlashDropItemReader(IFlashDropItemReader* reader)
{
    g_dropItemReader = reader;
}

IFlashDropItemReader* GetFlashDropItemReader()
{
    return g_dropItemReader;
}

HRESULT CoAnnotationFlash::createAnnInfoForFlash(COrvelFilePath const& file, CAtlString& data, CAtlString& dataType)
{
    IFlashDropItemReader* reader = g_dropItemReader;
    if (reader == nullptr || m_moviePath.IsEmptyPath())
        return E_FAIL;
    const COrvelDirectoryPath resources = ResourceFolder();
    QDir().mkpath(ToQString(resources.GetDirectoryPathString()));
    CComPtr<IORVELXMLWriter> writer;
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (FAILED(hr) || !writer)
        return FAILED(hr) ? hr : E_FAIL;
    auto reference = [&](const COrvelFilePath& copy) {
        return Utf8(m_resourceFolderName + L"/" + copy.GetFileName());
    };

    CAtlString type = m_dropType;
    type.MakeLower();
    CAtlString word = dataType;
    writer->startElement("dnddata");
    if (type == L"image" || type == L"galleryitem") {
        const bool image = type == L"image";
        const COrvelFilePath target =
            resources.CreateTempFileNameInDirectory(CAtlString(image ? L"droppedImage" : L"thumbnail"), L".png");
        COrvelFilePath extracted;
        if (SUCCEEDED(reader->ExtractImage(file, extracted, m_pTempFileManager))) {
            CopyOnto(extracted, target, true);
        } else {
            boost::shared_ptr<SDImage> preview = reader->PreviewImage(file);
            _GUID encoder;
            hr = preview && OrvelDrawImageHelper::GetEncoderClsid(L"image/png", &encoder) >= 0
                     ? preview->Save(target.GetFilePathString(), &encoder)
                     : E_FAIL;
            if (FAILED(hr))
                return hr;
        }
        if (target.FileExists()) {
            if (image) {
                word = L"image";
                writer->WriteEscapedElementContents(reference(target));
            } else {
                writer->startElement("thumbnail");
                writer->WriteEscapedElementContents(reference(target));
                writer->endElement("thumbnail");
            }
        }
    }
    if (type == L"path") {
        word = L"path";
        CAnnotationArray ink;
        hr = reader->ExtractInk(file, ink);
        if (FAILED(hr))
            return hr;
        for (size_t i = 0; i < ink.GetCount(); ++i)
            if (ink[i])
                ink[i]->SaveToXML(XSAVE(0), writer, 0);
    } else if (type == L"text" || type == L"htmltext") {
        word = L"text";
        CAtlString text;
        hr = type == L"text" ? reader->ExtractText(file, text) : reader->ExtractFont(file, text);
        if (FAILED(hr))
            return hr;
        // The font text is markup the movie reads as such.
        if (type == L"text")
            writer->WriteEscapedElementContents(Utf8(text));
        else
            writer->WriteElementContents(Utf8(text));
    } else if (type == L"swf" || type == L"video") {
        const bool movie = type == L"swf";
        COrvelFilePath extracted;
        hr = movie ? reader->ExtractSWF(file, extracted, m_pTempFileManager)
                   : reader->ExtractFLV(file, extracted, m_pTempFileManager);
        if (FAILED(hr))
            return hr;
        const COrvelFilePath target = resources.CreateTempFileNameInDirectory(
            CAtlString(movie ? L"droppedFlash" : L"droppedVideo"), movie ? L".swf" : L".flv");
        CopyOnto(extracted, target, true);
        word = movie ? L"swf" : L"video";
        writer->WriteEscapedElementContents(reference(target));
    } else if (type == L"galleryitem") {
        word = L"galleryitem";
        const COrvelFilePath target = resources.CreateTempFileNameInDirectory(file.GetBaseFileName(), L".galleryitem");
        if (CopyOnto(file, target, false))
            writer->WriteEscapedElementContents(reference(target));
    }
    writer->endElement("dnddata");
    data = MakeWideStringFromUTF8String(writer->get_output());
    dataType = word;
    return S_OK;
}
