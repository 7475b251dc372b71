#include "GalleryErrorMessage.h"

#include "Gallery.h"
#include "GalleryDisplayResources.h"
#include "UnixWinEmul.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <QThread>

namespace {

QString QtText(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

void ShowErrorMessage(const CAtlString& text)
{
    CAtlString title(L"Error");
    if (CGallery::DisplayResources)
        title = CGallery::DisplayResources->GetString(GS_ERROR);
    QMessageBox box(QMessageBox::Critical, QtText(title), QtText(text), QMessageBox::Ok, nullptr);
    box.setDefaultButton(static_cast<QPushButton*>(nullptr));
    RunMessageBox(box);
}

} // namespace

void GalleryErrorMessage(const CAtlString& text)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (QThread::currentThread() == application->thread()) {
        ShowErrorMessage(text);
        return;
    }
    // Widgets live on the user-interface thread only; the worker waits there.
    const CAtlString copy(text);
    QMetaObject::invokeMethod(application, [copy] { ShowErrorMessage(copy); }, Qt::BlockingQueuedConnection);
}

void PostGalleryErrorMessage(const CAtlString& text)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    const CAtlString copy(text);
    QMetaObject::invokeMethod(application, [copy] { ShowErrorMessage(copy); }, Qt::QueuedConnection);
}
