// Links, text and images dragged out of the page: the renderer hands over
// the drag's data, the view that shows the object makes ready text and
// image objects of it and drags those on.
#include "QtWebkitViewDelegate.h"

#include "BrowserMainProcess.h"
#include "IAppWindowInformation.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

std::vector<std::string> linkList(const QMimeData* data)
{
    std::vector<std::string> links;
    for (const QUrl& url : data->urls())
        links.push_back(url.toString().toStdString());
    return links;
}

std::string firstLink(const QMimeData* data)
{
    const std::vector<std::string> links = linkList(data);
    return links.empty() ? std::string() : links.front();
}

bool hasWebLink(const QMimeData* data)
{
    for (const QUrl& url : data->urls()) {
        if (url.scheme() == "http" || url.scheme() == "https")
            return true;
    }
    return false;
}

// Text of its own: Qt 5 reads a drag's addresses as its text when it has
// none, and a local file alone makes no object.
bool hasOwnText(const QMimeData* data)
{
    return data->hasFormat("text/plain") && !data->text().isEmpty();
}

void createPlainTextAnnotation(const QMimeData* data, IAppWindowInformation* info)
{
    if (!hasOwnText(data))
        return;
    const QFont font = QApplication::font();
    info->CreateTextAnnotation(data->text().toStdString(), font.family().toStdString(), float(font.pointSizeF()),
                               firstLink(data));
}

void createImageAnnotation(const QMimeData* data, IAppWindowInformation* info)
{
    if (!data->hasImage() || !data->imageData().canConvert<QImage>())
        return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // A folder of its own in the user's private temporary folder, gone once
    // the view has taken its copy: no other user can plant a link where the
    // picture is written or read it.
    const QString privateFolder = Message::StartDragAndDrop::dragImageFolder();
    if (privateFolder.isEmpty())
        return;
    QTemporaryDir folder(privateFolder + "/Folioset-dragout-XXXXXX");
    if (!folder.isValid())
        return;
    const QString path = folder.filePath("image.png");
    // A picture that cannot be written still goes to the view, which copes
    // with a missing file.
    image.save(path);
    info->CreateImageAnnotation(path.toStdString(), firstLink(data));
}

} // namespace

void CQtWebkitViewDelegate::handleStartDragAndDrop(const Message::StartDragAndDrop& message)
{
    // The decoded data is the handler's.
    const std::unique_ptr<QMimeData> data(message.mimeData);
    if (!m_windowInformation || !data)
        return;
    IAppWindowInformation* info = m_windowInformation;
    if (data->hasUrls() && !data->hasImage() && hasWebLink(data.get())) {
        info->CreateTextAnnotationForLinks(linkList(data.get()));
    } else {
        createPlainTextAnnotation(data.get(), info);
        createImageAnnotation(data.get(), info);
    }
    info->StartDragAndDrop();
    if (m_process && m_process->connection() && m_process->connection()->isConnected())
        m_process->connection()->send(Message::FinishDragAndDrop());
}
