// The hand-over of a finished capture to the main program: a PNG and a
// gallery item in the temp-file folder, a clipboard entry naming the
// gallery item, and the paste message or a start of the main program.
#include "CaptureController.h"

#include "CaptureAnnotationKinds.h"
#include "CaptureGalleryItemFileHelper.h"
#include "CaptureXMLAnnotationHelper.h"
#include "IAnnotation4Base.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace
{
const char* const kCaptureMarkerFormat = "application/marker-screen-capture";
const int kNotifyDelayMs = 1000;
} // namespace

CAtlStringA CCaptureController::ImageElementXML(const QString& pictureFile, QSize size)
{
    IORVELXMLWriter* writer = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return CAtlStringA();
    writer->startElement("image");
    writer->WriteTextAttribute("comment", CAtlStringA(QFileInfo(pictureFile).fileName()));
    writer->WriteLongAttribute("x", 0);
    writer->WriteLongAttribute("y", 0);
    writer->WriteLongAttribute("width", size.width());
    writer->WriteLongAttribute("height", size.height());
    writer->WriteTextAttribute("cachedfile", CAtlStringA(pictureFile));
    writer->endElement("image");
    const CAtlStringA xml = writer->get_output();
    writer->Release();
    return xml;
}

bool CCaptureController::handOverFiles()
{
    m_lastPicturePath.clear();
    m_lastGalleryItemPath.clear();
    const COrvelFilePath picturePath = COrvelFilePath::CreateTempFileName(L".png", L"FSKTemp");
    const QString pictureFile = picturePath.GetFilePathString();
    // A picture that was not written would be pasted as nothing.
    if (!m_picture.save(pictureFile, "PNG"))
        return false;
    m_lastPicturePath = pictureFile;
    const CAtlStringA xml = ImageElementXML(pictureFile, m_picture.size());
    if (xml.IsEmpty())
        return false;

    IAnnotation4Base* object = nullptr;
    // The capture tool's object kinds, known to the factory once: the
    // picture made here is the capture tool's own.
    static const bool kindsKnown = (capture::RegisterCaptureAnnotationKinds(), true);
    (void)kindsKnown;
    // The element names the picture written just above: read as this tool's
    // own, so that the object takes the picture in (outside XML never names a file).
    capture::CXMLAnnotationHelper::CreateCapturedImageFromXMLText(xml, nullptr, &object);
    const COrvelFilePath itemPath = COrvelFilePath::CreateTempFileName(L".galleryitem", L"CaptureTemp");
    bool itemSaved = false;
    if (object)
    {
        itemSaved = SUCCEEDED(capture::CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(object, itemPath)) &&
                    itemPath.FileExists();
        object->Release();
    }
    if (!itemSaved)
        return false;
    m_lastGalleryItemPath = itemPath.GetFilePathString();

    auto* entry = new QMimeData;
    entry->setUrls({QUrl::fromLocalFile(m_lastGalleryItemPath)});
    entry->setData(QString::fromLatin1(kCaptureMarkerFormat), QByteArray());
    QApplication::clipboard()->setMimeData(entry, QClipboard::Clipboard);
    return true;
}

void CCaptureController::outputCaptureToFolioset()
{
    const bool handedOver = handOverFiles();
    if (handedOver && isFoliosetInstalled())
    {
        if (isFoliosetRunning())
            QTimer::singleShot(kNotifyDelayMs, this, SLOT(NotifyFolioset()));
        else
            startFoliosetToPaste();
    }
    returnControl();
    // Nothing was handed over, so the main program will never answer.
    if (!handedOver)
        endCommandLineRun();
}
