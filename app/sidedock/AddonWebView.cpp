#include "AddonWebView.h"

#include "DocumentUtils.h"
#include "FSSDKAddons.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "ITempFileManager.h"
#include "OrvelFeatureEnabler.h"
#include "QMimeDataAdaptor.h"
#include "QMimeDataUtils.h"
#include "applauncher.h"
#include "orvelfileutils.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace {

const char kAddonObjectScheme[] = "fssdk://";

CFoliosetNotifier* currentNotifier()
{
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    return document ? document->GetNotifier() : nullptr;
}

// What the add-on hears of a drag: the objects' XML and one path per
// address of the data (empty for an address that is not a local file).
void readDragData(const QMimeData* data, CAtlStringA& xml, COrvelFilePathArray& files)
{
    QMimeDataAdaptor adaptor(data, true);
    if (FAILED(adaptor.GetAnnotationXMLFromMyself(xml)))
        xml.Empty();
    for (const QUrl& url : data->urls())
        files.Add(COrvelFilePath(CAtlString(url.toLocalFile())));
}

// The letter of a shortcut as typed. With Control held the X server gives
// a control character as the text: the letter is then the key's, in the
// case the Shift key gives it.
QString shortcutText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).unicode() < 0x20 && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QString(QChar(event->key()));
    return text;
}

void markSelectedAddonWaiting()
{
    FSSDK::Addons::SetDropState(FSSDK::Addons::getSelectedAddonId(), AddonWebView::DropWaiting);
}

} // namespace

// The side dock's header pane is made with the dock and gets an address only
// when an add-on fills it: until then it has no browser.
AddonWebView::AddonWebView(QWidget* parent) : FSWebView(parent, BrowserStart::WithFirstAddress)
{
    setAcceptDrops(true);
    m_dropConnection = FSSDK::Addons::ListenOnDropStateChanged(
        [this](const CAtlString& addonId) { onDropStateChanged(addonId); });
}

AddonWebView::~AddonWebView()
{
    m_dropConnection.disconnect();
    m_pendingObjects.RemoveAll();
}

int AddonWebView::dropAction() const
{
    boost::mutex::scoped_lock hold(m_dropLock);
    return m_dropAction;
}

void AddonWebView::keyReleaseEvent(QKeyEvent* event)
{
    FSWebView::keyReleaseEvent(event);
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    if ((event->modifiers() & both) != both)
        return;
    const boost::shared_ptr<IAnnotationBrowserDelegate> delegate = getBrowserDelegate();
    const QString text = shortcutText(event);
    if (text == QLatin1String("R") && delegate)
        delegate->Action("refresh");
    if (!COrvelFeatureEnabler::Instance()->IsEnabled(L"extensionDeveloperMode"))
        return;
    if (text == QLatin1String("I") && delegate)
        delegate->Action("debug");
    else if (text == QLatin1String("O") && delegate)
        CAppLauncher::OpenDefaultBrowser(CAtlString(QString::fromUtf8(delegate->CurrentUrl().c_str())));
}

void AddonWebView::CreateImageAnnotation(const std::string& imageFile, const std::string& sourceUrl)
{
    // Pictures of ordinary web content are not turned into objects.
    if (sourceUrl.compare(0, sizeof kAddonObjectScheme - 1, kAddonObjectScheme) != 0) {
        m_dragSource.Empty();
        return;
    }
    m_dragSource = CAtlString(QString::fromUtf8(sourceUrl.c_str()));
    COrvelFilePathArray paths;
    paths.Add(COrvelFilePath(CAtlString(QString::fromUtf8(imageFile.c_str()))));
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    if (document && document->GetTempFileManager())
        document->GetTempFileManager()->CreateAnnotationsOnFiles(paths, m_pendingObjects);
}

void AddonWebView::StartDragAndDrop()
{
    if (m_pendingObjects.IsEmpty())
        return;
    // The page sees its press end before the drag takes over.
    QMouseEvent release(QEvent::MouseButtonRelease, lastMousePosition(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    FSWebView::mouseReleaseEvent(&release);
    auto* data = new QMimeData;
    MimeUtils::fillMimeDataWithAnnotationData(data, m_pendingObjects);
    if (!m_dragSource.IsEmpty())
        data->setUrls({QUrl(QString(m_dragSource))});
    runDrag(data);
    m_pendingObjects.RemoveAll();
    m_dragSource.Empty();
}

void AddonWebView::runDrag(QMimeData* data)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void AddonWebView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!MimeUtils::isSupportedMimeData(event->mimeData()))
        return;
    CAtlStringA xml;
    COrvelFilePathArray files;
    readDragData(event->mimeData(), xml, files);
    markSelectedAddonWaiting();
    {
        boost::mutex::scoped_lock hold(m_dropLock);
        if (CFoliosetNotifier* notifier = currentNotifier())
            notifier->DndAddonDragEnter(CPoint(event->pos().x(), event->pos().y()), xml, files,
                                        CAtlStringA(m_dragSource));
        // The add-on answers from its own thread; the page waits briefly.
        m_dropCondition.timed_wait(hold, boost::posix_time::microsec_clock::universal_time() +
                                             boost::posix_time::microseconds(50000));
        event->setDropAction(Qt::DropAction(m_dropAction));
    }
    event->acceptProposedAction();
}

void AddonWebView::dragMoveEvent(QDragMoveEvent* event)
{
    markSelectedAddonWaiting();
    {
        boost::mutex::scoped_lock hold(m_dropLock);
        if (CFoliosetNotifier* notifier = currentNotifier())
            notifier->DndAddonDragOver(CPoint(event->pos().x(), event->pos().y()));
    }
    update();
}

void AddonWebView::dragLeaveEvent(QDragLeaveEvent*)
{
    if (CFoliosetNotifier* notifier = currentNotifier())
        notifier->DndAddonDragLeave();
}

void AddonWebView::dropEvent(QDropEvent* event)
{
    CAtlStringA xml;
    COrvelFilePathArray files;
    readDragData(event->mimeData(), xml, files);
    if (CFoliosetNotifier* notifier = currentNotifier())
        notifier->DndAddonDrop(CPoint(event->pos().x(), event->pos().y()), xml, files, CAtlStringA(m_dragSource));
}

void AddonWebView::onDropStateChanged(const CAtlString& addonId)
{
    boost::mutex::scoped_lock hold(m_dropLock);
    int state = DropWaiting;
    FSSDK::Addons::GetDropState(addonId, state);
    if (state == DropNone || state == DropCopy || state == DropMove) {
        m_dropAction = state;
        m_dropCondition.notify_one();
    }
}
